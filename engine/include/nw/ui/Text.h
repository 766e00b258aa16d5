#pragma once
// UTF-8 text (Chinese and English through the system font) placed inside its rectangle by horizontal
// and vertical alignment, with an optional outline or drop shadow and word wrap at the rectangle's width.
#include <span>
#include <string>
#include <string_view>

#include "nw/ui/Graphic.h"

namespace nw::ui {

/// Horizontal placement inside the rectangle.
enum class HAlign { Left, Center, Right };
/// Vertical placement inside the rectangle.
enum class VAlign { Top, Middle, Bottom };
/// Names for content files ("Left", "Center", "Right").
std::span<const EnumEntry<HAlign>> EnumEntries(HAlign);
/// Names for content files ("Top", "Middle", "Bottom").
std::span<const EnumEntry<VAlign>> EnumEntries(VAlign);

class Text : public Graphic {
 public:
  /// Serialized fields: the Graphic's, then _Text, _FontSize, _Alignment, _VerticalAlignment, _Wrap,
  /// _LineSpacing, _Outline, _OutlineColor, _Shadow, _ShadowColor, _ShadowOffset.
  static void DescribeFields(FieldTable<Text>& t);

  /// The text shown.
  const std::string& GetText() const { return _Text; }
  /// Replaces the text.
  void SetText(std::string text) { _Text = std::move(text); }
  /// Font size, canvas units.
  int FontSize() const { return _FontSize; }
  /// Sets the font size, canvas units.
  void SetFontSize(int size) { _FontSize = size; }
  /// Size the text needs at its font size, canvas units (unwrapped; 0 × 0 without a renderer).
  Vec2 PreferredSize() const;

  /// Draws the text aligned in the rectangle, at the font size scaled to the screen.
  void Draw(Renderer& renderer, Rect rect, Vec2 scale, float groupAlpha, float canvasScale) override;

  // serialized fields
  std::string _Text;
  int _FontSize = 24;  ///< canvas units
  HAlign _Alignment = HAlign::Left;
  VAlign _VerticalAlignment = VAlign::Top;
  bool _Wrap = false;  ///< break lines at the rectangle's width
  float _LineSpacing = 1;
  int _Outline = 0;  ///< outline thickness, canvas units (0 = none)
  Color _OutlineColor = Color::Black();
  bool _Shadow = false;
  Color _ShadowColor{0, 0, 0, 0.6f};
  Vec2 _ShadowOffset{2, 2};  ///< canvas units, right and down

 private:
  Vec2 lastScale_{-1, -1};  // the scale it was drawn at last; equal twice running means settled
};

}  // namespace nw::ui

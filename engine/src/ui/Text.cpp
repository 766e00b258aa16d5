/*
 * Measures a string and draws it into a rectangle, turning font size, outline and shadow from
 * canvas units into pixels. Draw picks the size to rasterise at and a zoom that makes up the rest,
 * and remembers the scale in lastScale_ for the comparison on the next call.
 */
#include "nw/ui/Text.h"

#include <array>
#include <cmath>

#include "nw/render/Renderer.h"

namespace nw::ui {

namespace {
constexpr std::array<EnumEntry<HAlign>, 3> kHAligns{
    {{"Left", HAlign::Left}, {"Center", HAlign::Center}, {"Right", HAlign::Right}}};
constexpr std::array<EnumEntry<VAlign>, 3> kVAligns{
    {{"Top", VAlign::Top}, {"Middle", VAlign::Middle}, {"Bottom", VAlign::Bottom}}};

int Px(float units, float scale) {
  return static_cast<int>(std::lround(units * scale));
}
}  // namespace

std::span<const EnumEntry<HAlign>> EnumEntries(HAlign) {
  return kHAligns;
}
std::span<const EnumEntry<VAlign>> EnumEntries(VAlign) {
  return kVAligns;
}

void Text::DescribeFields(FieldTable<Text>& t) {
  t.Field("_Text", &Text::_Text)
      .Field("_FontSize", &Text::_FontSize)
      .Field("_Alignment", &Text::_Alignment)
      .Field("_VerticalAlignment", &Text::_VerticalAlignment)
      .Field("_Wrap", &Text::_Wrap)
      .Field("_LineSpacing", &Text::_LineSpacing)
      .Field("_Outline", &Text::_Outline)
      .Field("_OutlineColor", &Text::_OutlineColor)
      .Field("_Shadow", &Text::_Shadow)
      .Field("_ShadowColor", &Text::_ShadowColor)
      .Field("_ShadowOffset", &Text::_ShadowOffset);
}

// Measures with unscaled font size and outline, so the result is in the units of _FontSize. No
// wrap width is passed on, whatever _Wrap says.
Vec2 Text::PreferredSize() const {
  Renderer* r = GetEngine().Get<Renderer>();
  if (!r || _Text.empty()) return {};
  TextStyle style;
  style.size = _FontSize;
  style.outline = _Outline;
  style.lineSpacing = _LineSpacing;
  return r->Text().Measure(_Text, style);
}

void Text::Draw(Renderer& renderer, Rect rect, Vec2 scale, float groupAlpha, float canvasScale) {
  // A scale that differs from the last frame's is animating (a screen popping in, a pulsing label).
  // Rasterising at every size it passes would open a font size and render every line anew each frame,
  // so until it settles the text keeps the canvas's size and is drawn scaled.
  const bool settled = scale.x == lastScale_.x && scale.y == lastScale_.y;
  // Stored after the comparison, which would otherwise always find equal scales, and before the
  // early returns, so that empty or transparent text keeps track of its scale too.
  if (!renderer.NotingItem()) lastScale_ = scale;
  // The negated test also rejects NaN, and it keeps zero out of the divisions by raster and zoom.
  if (_Text.empty() || !(scale.y > 0)) return;
  const Color c = DrawColor(groupAlpha);
  if (c.a <= 0) return;
  const float raster = settled || !(canvasScale > 0) ? scale.y : canvasScale;
  // With font size 10, canvas scale 2 and an animating scale of 3, raster is 2 and zoom 1.5:
  // glyphs of 20 pixels are drawn at 30. Once settled, raster is 3 and zoom 1.
  const float zoom = scale.y / raster;
  TextStyle style;
  style.zoom = zoom;
  style.size = std::max(1, Px(static_cast<float>(_FontSize), raster));
  style.color = c;
  style.align = _Alignment == HAlign::Left     ? TextAlign::Left
                : _Alignment == HAlign::Center ? TextAlign::Center
                                               : TextAlign::Right;
  style.valign = _VerticalAlignment == VAlign::Top      ? TextVAlign::Top
                 : _VerticalAlignment == VAlign::Middle ? TextVAlign::Middle
                                                        : TextVAlign::Bottom;
  style.lineSpacing = _LineSpacing;
  // A thin outline is kept at one pixel or more instead of rounding away at small scales.
  style.outline = _Outline > 0 ? std::max(1, Px(static_cast<float>(_Outline), raster)) : 0;
  style.outlineColor = _OutlineColor;
  style.outlineColor.a *= c.a;
  style.shadow = _Shadow;
  // Offsets and wrap width are given before zoom, so the zoom is divided out: a rectangle 300 wide
  // at zoom 1.5 wraps at 200.
  style.shadowOffset = {_ShadowOffset.x * scale.x / zoom, _ShadowOffset.y * scale.y / zoom};
  style.shadowColor = _ShadowColor;
  style.shadowColor.a *= c.a;
  // 0 stands for no wrapping, so a very narrow rectangle must still give at least 1.
  style.wrapWidth = _Wrap ? std::max(1, static_cast<int>(rect.w / zoom)) : 0;
  renderer.DrawTextInRect(_Text, rect, style);
}

}  // namespace nw::ui

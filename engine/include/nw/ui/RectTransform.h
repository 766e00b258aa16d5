#pragma once
// Placement of a UI object inside its parent's rectangle by the usual anchor model. UI layout space is
// in canvas units with y pointing up (anchor (0, 0) is the parent's lower-left corner); the object's
// local position is its anchored position and its local scale scales it about its pivot (tweens and
// animation clips that move or scale objects therefore move and scale UI too). Rotation is ignored.
#include <optional>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Math.h"

namespace nw {
class GameObject;
}

namespace nw::ui {

/// Where an object's rectangle lies on screen: its local space maps to y-up screen pixels by
/// `origin + scale * p`, and `rect` is its rectangle in local units (relative to the pivot).
struct RectFrame {
  Vec2 origin;               ///< screen pixels (y up, from the bottom-left) of the local point (0, 0)
  Vec2 scale{1, 1};          ///< screen pixels per local unit
  Rect rect;                 ///< local units, lower-left corner relative to the pivot
  float screenHeight = 640;  ///< pixels, to turn y-up positions into y-down ones

  /// The rectangle in y-up screen pixels (lower-left corner and size).
  Rect UpRect() const;
  /// The rectangle in designed-screen pixels, origin top-left, y down (for drawing and hit tests).
  Rect ScreenRect() const;
  /// A designed-screen point (y down) in local units relative to the pivot (y up).
  Vec2 ScreenToLocal(Vec2 screen) const;
};

class RectTransform : public Component {
 public:
  /// Serialized fields: _AnchorMin, _AnchorMax, _Pivot, _SizeDelta.
  static void DescribeFields(FieldTable<RectTransform>& t);

  /// Lower-left anchor, fractions (0..1) of the parent's rectangle.
  Vec2 AnchorMin() const { return _AnchorMin; }
  /// Upper-right anchor, fractions (0..1) of the parent's rectangle.
  Vec2 AnchorMax() const { return _AnchorMax; }
  /// Sets both anchors.
  void SetAnchors(Vec2 min, Vec2 max) {
    _AnchorMin = min;
    _AnchorMax = max;
  }
  /// The point of the rectangle that sits at the anchored position, fractions of its size.
  Vec2 Pivot() const { return _Pivot; }
  /// Sets the pivot (the rectangle moves; the anchored position stays).
  void SetPivot(Vec2 pivot) { _Pivot = pivot; }
  /// Size beyond the anchors' span, canvas units (the whole size for point anchors).
  Vec2 SizeDelta() const { return _SizeDelta; }
  /// Sets the size delta, canvas units.
  void SetSizeDelta(Vec2 size) { _SizeDelta = size; }
  /// Offset of the pivot from the anchors' reference point, canvas units, y up (the local position).
  Vec2 AnchoredPosition() const;
  /// Moves the pivot relative to the anchors (keeps the local z).
  void SetAnchoredPosition(Vec2 position);

  /// The frame through every parent up to the root canvas; nullopt when no canvas is above.
  std::optional<RectFrame> Frame() const;
  /// The rectangle on the designed screen (pixels, top-left origin, y down); empty without a canvas.
  Rect ScreenRect() const;
  /// The rectangle in its parent's size: size delta plus the anchors' span of `parentSize`.
  Vec2 SizeIn(Vec2 parentSize) const;

  /// Frame of `object` inside its parent's frame. An object without a RectTransform stretches over its
  /// parent (plus its own local position and scale).
  static RectFrame ChildFrame(const GameObject& object, const RectFrame& parent);
  /// Frame of any object under a canvas (nullopt when there is none above it).
  static std::optional<RectFrame> FrameOf(const GameObject& object);

  // serialized fields
  Vec2 _AnchorMin{0.5f, 0.5f};  ///< see AnchorMin
  Vec2 _AnchorMax{0.5f, 0.5f};  ///< see AnchorMax
  Vec2 _Pivot{0.5f, 0.5f};      ///< see Pivot
  Vec2 _SizeDelta{100, 100};    ///< see SizeDelta
};

}  // namespace nw::ui

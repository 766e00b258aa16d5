#pragma once
// A screen-space layout rectangle for the on-screen controls: anchored to a point of the designed
// screen (1136 x 640 pixels, origin top-left, y down), offset from it and sized in pixels. The object's
// local scale stretches it, so a template can enlarge a touch area without touching its numbers.
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Math.h"

namespace nightwick {

/// A rectangle in designed-screen pixels; see the file comment.
class GamePadRect : public nw::Component {
 public:
  /// The rectangle in designed-screen pixels (top-left corner and size).
  nw::Rect ScreenRect() const;
  /// Centre of the rectangle in designed-screen pixels.
  nw::Vec2 ScreenCenter() const;
  /// The designed screen size the anchor refers to (the renderer's, else 1136 x 640), pixels.
  nw::Vec2 ScreenSize() const;

  /// Serialized fields: "_Anchor", "_Offset", "_Size".
  static void DescribeFields(nw::FieldTable<GamePadRect>& t);

  nw::Vec2 _Anchor{0.5f, 0.5f};  ///< point of the screen, 0..1 from the top-left corner
  nw::Vec2 _Offset;              ///< centre's offset from the anchor, pixels (y down)
  nw::Vec2 _Size{96, 96};        ///< width and height at scale 1, pixels
};

}  // namespace nightwick

#pragma once
// The root of a UI tree, drawn in screen space over the world. Its rectangle is the whole designed
// screen, scaled so that the reference resolution fits it. Canvases draw in sort order (lower first; equal
// orders in the order they were enabled); a canvas below another canvas is drawn as part of that one.
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Math.h"
#include "nw/ui/RectTransform.h"

namespace nw::ui {

class Canvas : public Component {
 public:
  /// Serialized fields: _SortOrder, _ReferenceResolution.
  static void DescribeFields(FieldTable<Canvas>& t);

  /// Drawing and hit-testing order between canvases (higher is in front).
  int SortOrder() const { return _SortOrder; }
  /// Changes the order from the next frame on.
  void SetSortOrder(int order) { _SortOrder = order; }
  /// Screen pixels per canvas unit: the largest scale at which the reference resolution fits the screen.
  float ScaleFactor() const;
  /// Designed-screen size, pixels (the renderer's, or 1136 × 640 without one).
  Vec2 ScreenSize() const;
  /// The canvas's own frame: the whole screen in canvas units.
  RectFrame RootFrame() const;
  /// Whether another canvas lies above this one (it is then drawn as part of that one).
  bool IsNested() const;

  /// Joins the event system's drawing list.
  void OnEnable() override;
  /// Leaves the drawing list.
  void OnDisable() override;

  // serialized fields
  int _SortOrder = 0;                    ///< see SortOrder
  Vec2 _ReferenceResolution{1136, 640};  ///< canvas units across the designed screen
};

}  // namespace nw::ui

#pragma once
// The base of every drawn UI element: a colour with alpha and whether pointers can hit it. It is Tintable,
// so animator colour tracks and colour tweens fade widgets as they fade sprites.
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Math.h"
#include "nw/render/Tintable.h"

namespace nw {
class Renderer;
}

namespace nw::ui {

class Graphic : public Component, public Tintable {
 public:
  /// Serialized fields: _Color, _RaycastTarget.
  static void DescribeFields(FieldTable<Graphic>& t);

  /// The colour (alpha included).
  Color GetColor() const override { return _Color; }
  /// Replaces the colour.
  void SetColor(Color c) override { _Color = c; }
  /// Replaces only the alpha (0..1).
  void SetAlpha(float a) { _Color.a = a; }
  /// Whether pointers hit it (and stop at it).
  bool IsRaycastTarget() const { return _RaycastTarget; }
  /// Makes pointers hit it or pass through it.
  void SetRaycastTarget(bool on) { _RaycastTarget = on; }
  /// A multiplier set by a widget's colour transition, white when none.
  Color Tint() const { return tint_; }
  /// Sets the widget tint (kept apart from the colour so code and transitions do not fight).
  void SetTint(Color tint) { tint_ = tint; }
  /// The colour drawn: colour × tint, alpha also × `groupAlpha`.
  Color DrawColor(float groupAlpha) const;

  /// Draws into `rect` (designed-screen pixels, y down). `scale` is screen pixels per canvas unit here,
  /// `canvasScale` the same for the canvas itself (without the local scales of the objects above).
  virtual void Draw(Renderer& renderer, Rect rect, Vec2 scale, float groupAlpha, float canvasScale) = 0;

  // serialized fields
  Color _Color = Color::White();
  bool _RaycastTarget = true;

 private:
  Color tint_ = Color::White();
};

}  // namespace nw::ui

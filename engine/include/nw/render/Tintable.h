#pragma once
// Anything drawn with a colour that animation and tweens may drive: sprite renderers and UI graphics.
// It lives in render so that anim and tween can fade widgets without depending on the UI module. The first
// one on an object is `object.GetComponent<nw::Tintable>()`.
#include "nw/core/Component.h"
#include "nw/core/Math.h"

namespace nw {

/// A drawn component whose colour (alpha included, 0..1 per channel) can be read and replaced.
class Tintable {
 public:
  /// The colour, alpha included.
  virtual Color GetColor() const = 0;
  /// Replaces the colour, alpha included.
  virtual void SetColor(Color c) = 0;

 protected:
  Tintable() = default;
  Tintable(const Tintable&) = default;
  Tintable& operator=(const Tintable&) = default;
  ~Tintable() = default;
};

/// The component that is `tintable` (so callers can hold it by handle), or nullptr when it is not one.
inline Component* ComponentOf(Tintable& tintable) {
  return dynamic_cast<Component*>(&tintable);
}

}  // namespace nw

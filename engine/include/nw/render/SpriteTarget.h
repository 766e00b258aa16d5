#pragma once
// Anything that shows one sprite which animation may swap by name: sprite renderers and UI images. It
// lives in render so that anim can play sprite frames on widgets without depending on the UI module.
// The first one on an object is `object.GetComponent<nw::SpriteTarget>()`.
#include <string_view>

#include "nw/core/Component.h"

namespace nw {

struct Sprite;

/// A drawn component whose sprite can be replaced by its atlas name.
class SpriteTarget {
 public:
  /// Shows the atlas sprite of that name (none when unknown).
  virtual void SetSpriteByName(std::string_view name) = 0;
  /// The same for a caller that has already found `sprite` under `name` in the loaded atlases (an
  /// animator keeps the sprites its keys name), so the name need not be looked up again.
  virtual void SetFoundSprite(std::string_view name, const Sprite& /*sprite*/) { SetSpriteByName(name); }

 protected:
  SpriteTarget() = default;
  SpriteTarget(const SpriteTarget&) = default;
  SpriteTarget& operator=(const SpriteTarget&) = default;
  ~SpriteTarget() = default;
};

/// The component that is `target` (so callers can hold it by handle), or nullptr when it is not one.
inline Component* ComponentOf(SpriteTarget& target) {
  return dynamic_cast<Component*>(&target);
}

}  // namespace nw

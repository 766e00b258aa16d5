#pragma once
// What the hero looks like at one instant: the snapshot the shadows' recorders store and replay.
#include "nw/core/Math.h"

namespace nw {
struct Sprite;
}

namespace nightwick {

/// The hero's pose at one instant, copied by value.
struct HeroState {
  /// World position, world units.
  nw::Vec2 Position;
  /// Local scale; x is -1 or +1 by facing.
  nw::Vec2 Scale{1, 1};
  /// The sprite the body shows (owned by the renderer's atlases; may be null).
  const nw::Sprite* BodySprite = nullptr;
};

}  // namespace nightwick

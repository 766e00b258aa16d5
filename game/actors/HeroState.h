#pragma once
// What the hero looks like at one instant: the snapshot the shadows' recorders store and replay. The body
// sprite is kept as a catalogue id, never as an atlas pointer, so a recorded pose stays valid when the
// atlases are loaded again.
#include "nw/core/Math.h"
#include "stage/SpriteId.h"

namespace nightwick {

/// The hero's pose at one instant, copied by value.
struct HeroState {
  /// World position, world units.
  nw::Vec2 Position;
  /// Local scale; x is -1 or +1 by facing.
  nw::Vec2 Scale{1, 1};
  /// The sprite the body shows, as a sprite manager id (NO_SPRITE: none, or no sprite manager).
  SpriteId BodySprite = NO_SPRITE;
};

/// One recorded snapshot: the pose and the game time it was taken at (kept for reference; the replay
/// takes one record per physics step whatever its time).
struct HeroStateRecord {
  /// Game seconds when the snapshot was taken.
  float Time = 0;
  /// The pose.
  HeroState State;
};

}  // namespace nightwick

#pragma once
// A development key of a run, so the boss can be seen and tested without collecting coins until the
// timed spawner places a treasure: F4 places a treasure chest where the hero stands, which the hero takes
// as it comes alive, releasing the boss. The run adds this only when the game was started with
// --debug-keys; scripted input (--input) can press the key.
#include <SDL_scancode.h>

#include "nw/core/Component.h"

namespace nightwick {

class Actor;

/// The run's boss development key; see the file comment.
class DebugBossKeys : public nw::Component {
 public:
  /// Places a treasure at the hero.
  static constexpr SDL_Scancode PLACE_TREASURE_KEY = SDL_SCANCODE_F4;

  /// A treasure from the factory at the hero's position; nullptr without a hero or a treasure template.
  Actor* PlaceTreasure();

 protected:
  void OnUpdate() override;
};

}  // namespace nightwick

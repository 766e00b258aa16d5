#pragma once
// Development keys of a run, so shadows can be seen and tested before anything in the game places them:
// F5 places a shadow where the hero stands, as a coin will, F6 removes the newest one, as a shadow killer
// will, and F7 makes the hero ignore touches or feel them again (for watching or timing runs with many
// shadows). The run adds this only when the game was started with --debug-keys; scripted input
// (--input) can press the keys.
#include <SDL_scancode.h>

#include "nw/core/Component.h"

namespace nightwick {

class ShadowActor;

/// The run's development keys; see the file comment.
class DebugShadowKeys : public nw::Component {
 public:
  /// Places a shadow at the hero.
  static constexpr SDL_Scancode PLACE_SHADOW_KEY = SDL_SCANCODE_F5;
  /// Removes the newest shadow.
  static constexpr SDL_Scancode REMOVE_SHADOW_KEY = SDL_SCANCODE_F6;
  /// Switches the hero's invincibility.
  static constexpr SDL_Scancode INVINCIBLE_KEY = SDL_SCANCODE_F7;

  /// A shadow from the factory at the hero's position and facing, handed to the counter to follow; nullptr
  /// without a hero, counter or shadow template.
  ShadowActor* PlaceShadow();

 protected:
  void OnUpdate() override;
};

}  // namespace nightwick

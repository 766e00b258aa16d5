#pragma once
// The controller of the "Championship" scene: the run flow of the game scene under its own scene name.
#include <string>

#include "app/GameScene.h"

namespace nightwick {

/// Scene controller of "Championship".
class ChampionshipScene : public GameScene {
 public:
  /// The scene this controller runs.
  static constexpr const char* SceneName = "Championship";
  /// The scene name above.
  std::string SCENE_TYPE() const override;
};

}  // namespace nightwick

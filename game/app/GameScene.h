#pragma once
// The controller of the "Game" scene, one run. For now the common scene start; the run flow hooks
// in here.
#include <string>

#include "app/SceneControl.h"

namespace nightwick {

/// Scene controller of "Game".
class GameScene : public SceneControl {
 public:
  /// The scene this controller runs.
  static constexpr const char* SceneName = "Game";
  std::string SCENE_TYPE() const override { return SceneName; }
};

}  // namespace nightwick

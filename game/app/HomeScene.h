#pragma once
// The controller of the "Home" scene. For now the common scene start (home music); the menu
// screens hook in here.
#include <string>

#include "app/SceneControl.h"

namespace nightwick {

/// Scene controller of "Home".
class HomeScene : public SceneControl {
 public:
  /// The scene this controller runs.
  static constexpr const char* SceneName = "Home";
  std::string SCENE_TYPE() const override { return SceneName; }
};

}  // namespace nightwick

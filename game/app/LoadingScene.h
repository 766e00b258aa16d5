#pragma once
// The controller of the "Loading" scene: only the common scene start (music).
#include <string>

#include "app/SceneControl.h"

namespace nightwick {

/// Scene controller of "Loading".
class LoadingScene : public SceneControl {
 public:
  /// The scene this controller runs.
  static constexpr const char* SceneName = "Loading";
  std::string SCENE_TYPE() const override { return SceneName; }
};

}  // namespace nightwick

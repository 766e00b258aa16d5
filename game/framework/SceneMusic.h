#pragma once
// The scene's music as seen by what plays on the stage: the flying boss asks the running scene for its
// special (boss) music without knowing what a scene controller is. Scene controllers implement it.

namespace nightwick {

/// Implemented by the scene controller that owns the running scene's music list.
class SceneMusic {
 public:
  /// Plays the scene's special music (a boss is out), looping.
  virtual void PlaySpecialBGM() = 0;

 protected:
  ~SceneMusic() = default;
};

}  // namespace nightwick

#pragma once
// The animation module: advances every enabled animator once per frame, after the frame updates and
// routines (the Engine's AfterUpdate hook), and keeps the parsed controllers and clips by content path.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nw/anim/AnimatorController.h"
#include "nw/core/Engine.h"
#include "nw/core/Handle.h"

namespace nw {

class Animator;

/// The animation module (see the top of this file).
class Animation final : public Module {
 public:
  Animation() = default;
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  /// The module installed in `engine`, or nullptr.
  static Animation* Of(Engine& engine) { return engine.Get<Animation>(); }

  /// Ticks with the frame's scaled and unscaled lengths and the time scale.
  void AfterUpdate(Engine& engine) override;
  /// Advances the registered animators: game-time ones by `gameSeconds` unless `timeScale` is 0, unscaled
  /// ones by `realSeconds`.
  void Tick(float gameSeconds, float realSeconds, float timeScale);

  /// The controller at a content path (parsed once, then shared); nullptr with an error.
  std::shared_ptr<const AnimatorController> LoadController(Content& content, const std::string& path,
                                                           std::string* error = nullptr);
  /// The clip at a content path (parsed once, then shared); nullptr with an error.
  std::shared_ptr<const AnimationClip> LoadClip(Content& content, const std::string& path,
                                                std::string* error);
  /// Drops the parsed controllers and clips (animators keep what they hold).
  void ClearCache();

  /// Animators now registered (enabled, on active objects).
  size_t AnimatorCount() const;

  // ---- Used by Animator ----
  /// Starts advancing `animator` (from its OnEnable).
  void Register(Animator& animator);
  /// Stops advancing `animator` (from its OnDisable).
  void Unregister(Animator& animator);

 private:
  std::vector<Handle<Animator>> animators_;
  std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
  std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
  int ticking_ = 0;
  bool holes_ = false;
};

/// Registers the animation module's component types (Animator).
void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace nw

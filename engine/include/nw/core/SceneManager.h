#pragma once
// Scene loading. A load replaces the current scene (persistent objects stay) at the end of the frame in
// which it becomes ready; with activation held back the built scene waits until it is allowed.
#include <memory>
#include <string>
#include <vector>

namespace nw {

class World;
class ContentLoader;
class GameObject;

/// A scene load in progress.
class SceneLoadOperation {
 public:
  const std::string& SceneName() const { return scene_; }
  /// Whether the loaded scene may replace the current one as soon as it is built.
  bool AllowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  /// 0 while waiting, 0.9 once built and held back, 1 when done.
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  /// Failed loads are done, with a message; the current scene stays.
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  friend class SceneManager;
  std::string scene_;
  bool allowActivation_ = true;
  float progress_ = 0;
  bool done_ = false;
  bool built_ = false;
  std::string error_;
  std::vector<GameObject*> staged_;
};

class SceneManager {
 public:
  SceneManager(World& world, ContentLoader& loader) : world_(world), loader_(loader) {}

  /// Starts loading "scenes/<name>"; the scene is built and activated at the end of the frame.
  std::shared_ptr<SceneLoadOperation> LoadAsync(const std::string& name);
  /// Builds and activates at once (start-up, tests). Returns false with the error on failure.
  bool LoadNow(const std::string& name, std::string* error = nullptr);
  /// Name of the scene now running ("" before the first).
  const std::string& ActiveSceneName() const { return active_; }
  /// Advances pending loads; called by the Engine at the end of each frame.
  void Process() {
    if (!pending_.empty()) ProcessPending();
  }

 private:
  void ProcessPending();
  bool Build(SceneLoadOperation& op);
  void Activate(SceneLoadOperation& op);
  World& world_;
  ContentLoader& loader_;
  std::string active_;
  std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
};

}  // namespace nw

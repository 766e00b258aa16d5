/*
 * Loads scenes in two stages: Build makes the new objects beside the running scene, and Activate
 * swaps them in. LoadAsync queues a request for ProcessPending, while LoadNow does both stages at
 * once and bypasses the queue.
 */
#include "nw/core/SceneManager.h"

#include "nw/core/Content.h"
#include "nw/core/Log.h"
#include "nw/core/World.h"

namespace nw {

std::shared_ptr<SceneLoadOperation> SceneManager::LoadAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->scene_ = name;
  pending_.push_back(op);
  return op;
}

bool SceneManager::Build(SceneLoadOperation& op) {
  std::string error;
  std::vector<GameObject*> roots;
  if (!loader_.BuildScene("scenes/" + op.scene_, roots, error)) {
    op.error_ = error.empty() ? "scene '" + op.scene_ + "' failed to load" : error;
    op.done_ = true;
    op.progress_ = 1;
    Log::Error("Scene load failed: {0}", op.error_);
    return false;
  }
  op.staged_ = std::move(roots);
  op.built_ = true;
  // Built but waiting for activation; the last tenth comes with the switch.
  op.progress_ = 0.9f;
  return true;
}

void SceneManager::Activate(SceneLoadOperation& op) {
  // Reached after a successful build, so a failed load leaves the current scene running.
  world_.DestroySceneObjects();
  for (GameObject* r : op.staged_) world_.Adopt(r);
  op.staged_.clear();
  active_ = op.scene_;
  op.progress_ = 1;
  op.done_ = true;
}

bool SceneManager::LoadNow(const std::string& name, std::string* error) {
  SceneLoadOperation op;
  op.scene_ = name;
  if (!Build(op)) {
    if (error) *error = op.error_;
    return false;
  }
  Activate(op);
  return true;
}

void SceneManager::ProcessPending() {
  // One load at a time, in request order; a held-back load blocks the ones after it.
  while (!pending_.empty()) {
    auto op = pending_.front();
    // A held-back load comes by here again on later calls, and built_ keeps it from being built
    // twice. A failed one is dropped and the next is tried at once.
    if (!op->built_ && !op->done_ && !Build(*op)) {
      pending_.erase(pending_.begin());
      continue;
    }
    if (!op->allowActivation_) return;
    Activate(*op);
    pending_.erase(pending_.begin());
    return;  // the new scene starts next frame; later requests wait a frame
  }
}

}  // namespace nw

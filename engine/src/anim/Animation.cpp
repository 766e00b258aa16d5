/*
 * Advances registered animators and caches parsed clips and controllers by path. Register and
 * Unregister keep a slot list in which every animator remembers its own index; Tick walks that
 * list and later closes the gaps. Loading a controller pulls its clips through the same clip
 * cache, so controllers naming one path share one clip.
 */
#include "nw/anim/Animation.h"

#include "nw/anim/Animator.h"
#include "nw/core/ComponentRegistry.h"

namespace nw {

void Animation::AfterUpdate(Engine& engine) {
  const Time& time = engine.GetTime();
  Tick(time.DeltaTime(), time.UnscaledDeltaTime(), time.TimeScale());
}

void Animation::Tick(float gameSeconds, float realSeconds, float timeScale) {
  ++ticking_;
  // Fixed before the loop: an animator registered during an Advance is appended and waits for the
  // next tick.
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i].Get();
    if (!a) continue;
    if (a->UpdateMode() == AnimatorUpdateMode::UnscaledTime)
      a->Advance(realSeconds);
    else if (timeScale > 0)
      a->Advance(gameSeconds);
  }
  --ticking_;
  // Slots move only once the outermost Tick has finished, since a running loop relies on its
  // indices. With slots A, empty, C, the animator C goes from index 2 to 1 and the list shrinks to
  // two.
  if (ticking_ == 0 && holes_) {
    size_t out = 0;
    for (size_t i = 0; i < animators_.size(); ++i) {
      Animator* a = animators_[i].Get();
      if (!a || a->moduleIndex_ != i) continue;
      a->moduleIndex_ = out;
      animators_[out++] = animators_[i];
    }
    animators_.resize(out);
    holes_ = false;
  }
}

void Animation::Register(Animator& animator) {
  if (animator.module_ == this && animator.moduleIndex_ != SIZE_MAX) return;
  animator.module_ = this;
  animator.moduleIndex_ = animators_.size();
  animators_.emplace_back(&animator);
}

void Animation::Unregister(Animator& animator) {
  if (animator.module_ == this && animator.moduleIndex_ < animators_.size()) {
    // Emptied rather than erased, so the other animators' stored indices stay valid.
    animators_[animator.moduleIndex_].Reset();
    holes_ = true;
  }
  // SIZE_MAX marks it as unregistered: a repeated call fails the range test above, and Register
  // accepts it again.
  animator.moduleIndex_ = SIZE_MAX;
}

size_t Animation::AnimatorCount() const {
  size_t n = 0;
  for (const auto& h : animators_)
    if (h) ++n;
  return n;
}

std::shared_ptr<const AnimationClip> Animation::LoadClip(Content& content, const std::string& path,
                                                         std::string* error) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  std::string e;
  const Json* json = content.ReadJson(path, &e);
  if (!json) {
    if (error) *error = e.empty() ? "no clip file '" + path + "'" : e;
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>();
  if (!ParseAnimationClip(*json, path, *clip, e)) {
    if (error) *error = e;
    return nullptr;
  }
  // Only successes are stored, so a failed path is tried again on the next call.
  clips_[path] = clip;
  return clip;
}

std::shared_ptr<const AnimatorController> Animation::LoadController(Content& content, const std::string& path,
                                                                    std::string* error) {
  if (auto it = controllers_.find(path); it != controllers_.end()) return it->second;
  std::string e;
  const Json* json = content.ReadJson(path, &e);
  if (!json) {
    if (error) *error = e.empty() ? "no controller file '" + path + "'" : e;
    return nullptr;
  }
  ClipSource clips = [this, &content](const std::string& clipPath, std::string& clipError) {
    return LoadClip(content, clipPath, &clipError);
  };
  auto controller = ParseAnimatorController(*json, path, clips, e);
  if (!controller) {
    if (error) *error = e;
    return nullptr;
  }
  controllers_[path] = controller;
  return controller;
}

void Animation::ClearCache() {
  // Clips and controllers still held elsewhere live on through their shared pointers.
  controllers_.clear();
  clips_.clear();
}

void RegisterAnimComponents(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator");
}

}  // namespace nw

#pragma once
// Helpers every component shares: a callback after a delay as a timed routine of the component, playing
// an animator state and hearing when it has played through, and finding a component among an object's
// children by the child's name.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/GameObject.h"

namespace nw {
class Animator;
}

namespace nightwick::ComponentExtension {

/// Told the state name and whether the state played through (false when another state took over).
using AnimationEndAction = std::function<void(const std::string& stateName, bool finished)>;

/// Calls `callback` once after `delay` seconds (real time with `realtime`, else game time, which stands
/// still at time scale 0) as a routine of `component`; 0 means the end of the current frame, a negative
/// delay calls it at once. The routine ends, without calling back, when `component` stops being active
/// and enabled. Nothing runs for a null component unless the delay is negative.
nw::RoutineId RunDelayed(nw::Component* component, std::function<void()> callback, float delay,
                         bool realtime = false);

/// Plays `stateName` on `animator` from its start; with `actionOnEnd`, a routine of `component` calls it
/// once the state has played through on layer 0 (holding its last frame) or has been left.
void PlayAnimation(nw::Component* component, nw::Animator* animator, const std::string& stateName,
                   AnimationEndAction actionOnEnd);
/// The same, calling `actionOnEnd` only when the state played through.
void PlayAnimation(nw::Component* component, nw::Animator* animator, const std::string& stateName,
                   std::function<void()> actionOnEnd);
/// The waiting behind PlayAnimation, as a routine of `owner`: from the end of this frame, waits while
/// layer 0 plays `stateName` below normalized time 1, then reports (a destroyed animator counts as left).
nw::RoutineId TestAnimationEnd(nw::Component& owner, nw::Animator* animator, const std::string& stateName,
                               AnimationEndAction actionOnEnd);

/// The first T on `component`'s object or its active children (depth first) whose object is named
/// `childName`, or nullptr.
template <class T>
T* GetComponentInChildrenByName(const nw::Component* component, std::string_view childName) {
  if (!component) return nullptr;
  std::vector<T*> found;
  component->Object().GetComponentsInChildren<T>(found, false);
  for (T* t : found)
    if (t->Object().Name() == childName) return t;
  return nullptr;
}

}  // namespace nightwick::ComponentExtension

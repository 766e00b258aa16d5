#pragma once
// Helpers every component shares: a callback after a delay as a timed routine of the component, and
// finding a component among an object's children by the child's name.
#include <functional>
#include <string_view>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/GameObject.h"

namespace nightwick::ComponentExtension {

/// Calls `callback` once after `delay` seconds (real time with `realtime`, else game time, which stands
/// still at time scale 0) as a routine of `component`; 0 means the end of the current frame, a negative
/// delay calls it at once. The routine ends, without calling back, when `component` stops being active
/// and enabled. Nothing runs for a null component unless the delay is negative.
nw::RoutineId RunDelayed(nw::Component* component, std::function<void()> callback, float delay,
                         bool realtime = false);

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

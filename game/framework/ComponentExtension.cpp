#include "framework/ComponentExtension.h"

namespace nightwick::ComponentExtension {

nw::RoutineId RunDelayed(nw::Component* component, std::function<void()> callback, float delay,
                         bool realtime) {
  if (delay < 0) {
    if (callback) callback();
    return {};
  }
  if (!component) return {};
  return component->RunDelayed(delay, realtime, [cb = std::move(callback)] {
    if (cb) cb();
  });
}

}  // namespace nightwick::ComponentExtension

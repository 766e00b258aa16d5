/*
 * Runs callbacks after a delay and reports when an animator state ends. PlayAnimation starts the
 * state and hands over to TestAnimationEnd, which waits in two steps: a zero-delay routine, then
 * one that waits for the state to be over. The waiting lambdas hold handles instead of raw
 * pointers and test them before use, because the component or the animator may be gone by then.
 */
#include "framework/ComponentExtension.h"

#include <memory>

#include "nw/anim/Animator.h"
#include "nw/core/Log.h"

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

void PlayAnimation(nw::Component* component, nw::Animator* animator, const std::string& stateName,
                   AnimationEndAction actionOnEnd) {
  if (!animator) return;
  animator->Play(stateName, 0, 0);
  if (actionOnEnd && component) TestAnimationEnd(*component, animator, stateName, std::move(actionOnEnd));
}

void PlayAnimation(nw::Component* component, nw::Animator* animator, const std::string& stateName,
                   std::function<void()> actionOnEnd) {
  if (!actionOnEnd) {
    // The typed empty action selects the overload above, which then only plays the state and
    // starts no waiting routine.
    PlayAnimation(component, animator, stateName, AnimationEndAction());
    return;
  }
  nw::Handle<nw::Component> owner(component);
  PlayAnimation(component, animator, stateName,
                [owner, done = std::move(actionOnEnd)](const std::string& name, bool finished) {
                  const std::string objectName = owner ? owner->Object().Name() : std::string();
                  nw::Log::Info("[{2}].[{0}] done : {1}", name, finished, objectName);
                  if (finished) done();
                });
}

nw::RoutineId TestAnimationEnd(nw::Component& owner, nw::Animator* animator, const std::string& stateName,
                               AnimationEndAction actionOnEnd) {
  nw::Handle<nw::Animator> anim(animator);
  nw::Handle<nw::Component> self(&owner);
  return owner.RunDelayed(0, false, [self, anim, stateName, action = std::move(actionOnEnd)]() mutable {
    if (!self) return;
    auto playing = [anim, stateName] {
      if (!anim) return false;
      const nw::StateInfo info = anim->GetCurrentStateInfo(0);
      return info.IsName(stateName) && info.normalizedTime < 1;
    };
    self->RunWhen([playing] { return !playing(); },
                  [anim, stateName, action = std::move(action)] {
                    nw::Animator* a = anim.Get();
                    const nw::StateInfo info = a ? a->GetCurrentStateInfo(0) : nw::StateInfo{};
                    nw::Log::Info("{0} time: {1}", stateName, info.normalizedTime);
                    // The wait ends either at normalized time 1 or when another state has taken
                    // over; the name tells the two apart, as a layer still on this state has
                    // played it through.
                    const bool finished = a && info.IsName(stateName);
                    // Pins the state at its end before the action runs, so that a state started by
                    // the action isn't overridden.
                    if (finished) a->Play(stateName, 0, 1);
                    if (action) action(stateName, finished);
                  });
  });
}

}  // namespace nightwick::ComponentExtension

/*
 * Enabling registers this component with an animator under one state name, and disabling removes
 * it from that same animator. Notifications in between pass three gates before they reach the
 * actor: the matching fire flag, an actor supplied by bindOwner, and a state name equal to
 * _StateName.
 */
#include "actors/ActorAnimationState.h"

#include "actors/Actor.h"
#include "nw/anim/Animator.h"
#include "nw/core/GameObject.h"

namespace nightwick {

void ActorAnimationState::DescribeFields(nw::FieldTable<ActorAnimationState>& t) {
  t.Field("_StateName", &ActorAnimationState::_StateName)
      .Field("_owner", &ActorAnimationState::_owner)
      .Field("_ActorInParent", &ActorAnimationState::_ActorInParent)
      .Field("_FireEnterEvent", &ActorAnimationState::_FireEnterEvent)
      .Field("_FireExitEvent", &ActorAnimationState::_FireExitEvent)
      .Field("_Animator", &ActorAnimationState::_Animator);
}

void ActorAnimationState::OnEnable() {
  nw::Animator* animator = _Animator ? _Animator.Get() : Object().GetComponent<nw::Animator>();
  if (!animator) return;
  animator->AddBehaviour(_StateName, this);
  // Remembers the animator that was really used, so OnDisable unregisters from it even if
  // _Animator is changed in the meantime.
  _linked = animator;
}

void ActorAnimationState::OnDisable() {
  if (nw::Animator* animator = _linked.Get()) animator->RemoveBehaviour(this);
  _linked.Reset();
}

Actor* ActorAnimationState::bindOwner(nw::Animator& animator) {
  if (!_owner) {
    // The search starts at the notifying animator's object, which need not be this component's own
    // when _Animator points elsewhere. An _owner that is already set skips it.
    nw::GameObject* holder = &animator.Object();
    if (_ActorInParent) holder = holder->Parent();
    // Nothing found is not remembered: the next notification looks again.
    if (holder) _owner = holder->GetComponent<Actor>();
  }
  return _owner.Get();
}

void ActorAnimationState::OnStateEnter(nw::Animator& animator, const nw::StateInfo& info, int) {
  if (!_FireEnterEvent) return;
  Actor* owner = bindOwner(animator);
  if (owner && info.name == _StateName) owner->OnEnterAnimationState(&animator, _StateName);
}

void ActorAnimationState::OnStateExit(nw::Animator& animator, const nw::StateInfo& info, int) {
  if (!_FireExitEvent) return;
  Actor* owner = bindOwner(animator);
  if (owner && info.name == _StateName) owner->OnExitAnimationState(&animator, _StateName);
}

}  // namespace nightwick

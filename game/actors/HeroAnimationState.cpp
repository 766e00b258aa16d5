/*
 * While enabled, hooks itself to one named state of an animator and passes that state's entry and
 * exit on to the event center, each only if its flag is set.
 */
#include "actors/HeroAnimationState.h"

#include "framework/LumControlCenter.h"
#include "nw/anim/Animator.h"
#include "nw/core/GameObject.h"

namespace nightwick {

void HeroAnimationState::DescribeFields(nw::FieldTable<HeroAnimationState>& t) {
  t.Field("_StateName", &HeroAnimationState::_StateName)
      .Field("_FireEnterEvent", &HeroAnimationState::_FireEnterEvent)
      .Field("_FireExitEvent", &HeroAnimationState::_FireExitEvent)
      .Field("_Animator", &HeroAnimationState::_Animator);
}

void HeroAnimationState::OnEnable() {
  nw::Animator* animator = _Animator ? _Animator.Get() : Object().GetComponent<nw::Animator>();
  // With no animator nothing is linked, and OnDisable then has nothing to undo.
  if (!animator) return;
  animator->AddBehaviour(_StateName, this);
  // Remembers the animator actually hooked, so OnDisable detaches from that one even if _Animator
  // has been changed since.
  _linked = animator;
}

void HeroAnimationState::OnDisable() {
  if (nw::Animator* animator = _linked.Get()) animator->RemoveBehaviour(this);
  _linked.Reset();
}

void HeroAnimationState::OnStateEnter(nw::Animator&, const nw::StateInfo&, int) {
  if (_FireEnterEvent) LumControlCenter::Instance().FireEvent(HERO_ANIMATION_ENTER_EVENT, LumBox(_StateName));
}

void HeroAnimationState::OnStateExit(nw::Animator&, const nw::StateInfo&, int) {
  if (_FireExitEvent) LumControlCenter::Instance().FireEvent(HERO_ANIMATION_EXIT_EVENT, LumBox(_StateName));
}

}  // namespace nightwick

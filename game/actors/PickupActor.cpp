/*
 * Couples a coin's pick to a new shadow, and its death to a short float upwards.
 */
#include "actors/PickupActor.h"

#include "actors/ActorFactory.h"
#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "actors/ShadowActor.h"
#include "nw/anim/Animator.h"
#include "nw/core/GameObject.h"
#include "nw/core/World.h"

namespace nightwick {

void PickupActor::spawnActorOnPickup(HeroActor* hero) {
  GameCounter* c = counter();
  ActorFactory* factory = ActorFactory::Instance(GetWorld());
  // Checked before anything is created, so a missing counter cannot leave a shadow without an
  // owner.
  if (!hero || !c || !factory) return;
  Actor* actor = factory->CreateActor(ActorType::SHADOW);  // the factory logs a missing kind
  // The cast also yields null for a null actor, so one test covers both failures.
  auto* shadow = dynamic_cast<ShadowActor*>(actor);
  if (!shadow) {
    // Nothing would ever start or remove it.
    if (actor) GetWorld().Destroy(&actor->Object());
    return;
  }
  shadow->Object().SetPosition(hero->Object().Position());
  shadow->Object().SetLocalScale(hero->Object().LocalScale());
  c->AddShadow(shadow);
}

void PickupActor::OnEnterDeadState() {
  BasePickupActor::OnEnterDeadState();
  // A coin that dies untaken skips the float.
  if (_bodyAnimator && _isKilledByHero) playDeadAction();
}

void PickupActor::playDeadAction() {
  rise(DEAD_RISE, DEAD_RISE_DURATION);
}

}  // namespace nightwick

/*
 * Solid and trigger contacts both end in InteractWithAnotherActor, which lets only a hero through
 * to onInteractWithHero. That step marks the pickup as taken, runs killedByHero for score, sound
 * and spawn, and then calls Dead(). Animator notifications drive the rest of the life cycle, from
 * born to alive and from dead to destroyed. The contact handlers also maintain _touchingHero,
 * which GoAlive reads for a hero who arrived during the birth.
 */
#include "actors/BasePickupActor.h"

#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "audio/AudioController.h"
#include "nw/anim/Animator.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/World.h"
#include "nw/physics/Collider.h"
#include "nw/physics/Contact.h"
#include "nw/physics/Rigidbody2D.h"
#include "nw/tween/Tweens.h"

namespace nightwick {

void BasePickupActor::DescribeFields(nw::FieldTable<BasePickupActor>& t) {
  t.Field("_PickupSound", &BasePickupActor::_PickupSound)
      .Field("_collider", &BasePickupActor::_collider)
      .Field("_score", &BasePickupActor::_score)
      .Field("_bodyAnimator", &BasePickupActor::_bodyAnimator)
      .Field("_SpawnActorOnPickup", &BasePickupActor::_SpawnActorOnPickup)
      .Field("_ActorToSpawn", &BasePickupActor::_ActorToSpawn)
      .Field("_SpawnPerPicks", &BasePickupActor::_SpawnPerPicks);
}

bool BasePickupActor::SpawnRule(int32_t pickups, int32_t perPicks) {
  if (pickups <= 0 || perPicks <= 0) return false;
  // A period of 5 spawns on counts 2, 7 and 12, so the first spawn comes early; a period of 2
  // falls through to the next line and spawns on 2, 4 and 6.
  if (perPicks >= 3) return pickups % perPicks == 2;
  return pickups % perPicks == 0;
}

GameCounter* BasePickupActor::counter() const {
  return GameCounter::CurrentGame(GetWorld());
}

void BasePickupActor::OnEnterBornState() {
  Actor::OnEnterBornState();
  if (!_collider) _collider = nw::Handle<nw::Collider>(Object().GetComponent<nw::Collider>());
  // The collider is on during the birth already, so that an early touch reaches noteHeroTouch and
  // is there for GoAlive to use.
  if (nw::Collider* c = _collider.Get()) c->SetEnabled(true);
}

void BasePickupActor::OnEnterAliveState() {
  Actor::OnEnterAliveState();
  if (nw::Collider* c = _collider.Get()) c->SetEnabled(true);
}

void BasePickupActor::noteHeroTouch(nw::GameObject* other, bool touching) {
  HeroActor* hero = other ? other->GetComponent<HeroActor>() : nullptr;
  // Both the class and the kind must match, so a HeroActor configured with another type is not
  // remembered.
  if (!hero || hero->Type() != ActorType::HERO) return;
  // The end of a touch clears the handle only for the hero it holds; another hero leaving does not
  // erase it.
  if (touching)
    _touchingHero = nw::Handle<HeroActor>(hero);
  else if (_touchingHero.Get() == hero)
    _touchingHero = {};
}

void BasePickupActor::OnContactBegin(const nw::Contact& contact) {
  nw::Rigidbody2D* body = contact.otherBody.Get();
  // Noted before the base routing, because a state that is not ready drops the contact and the
  // remembered touch is then what GoAlive has left.
  noteHeroTouch(body ? &body->Object() : nullptr, true);
  Actor::OnContactBegin(contact);
}

void BasePickupActor::OnContactEnd(const nw::Contact& contact) {
  nw::Rigidbody2D* body = contact.otherBody.Get();
  noteHeroTouch(body ? &body->Object() : nullptr, false);
}

void BasePickupActor::OnTriggerBegin(nw::Collider& other) {
  noteHeroTouch(&other.Object(), true);
  Actor::OnTriggerBegin(other);
}

void BasePickupActor::OnTriggerEnd(nw::Collider& other) {
  noteHeroTouch(&other.Object(), false);
}

void BasePickupActor::GoAlive() {
  Actor::GoAlive();
  HeroActor* hero = _touchingHero.Get();
  const ActorState* state = CurrentState();
  // This call goes round ActorState and its ready check, so both the state and its flag are tested
  // here, after the base call has had its chance to switch.
  if (hero && state && state->IsState(STATE_ALIVE) && state->IsReady()) InteractWithAnotherActor(hero);
}

void BasePickupActor::CollideWithAnotherActor(Actor* anotherActor, const nw::Contact&) {
  InteractWithAnotherActor(anotherActor);
}

void BasePickupActor::InteractWithAnotherActor(Actor* anotherActor) {
  if (!anotherActor || anotherActor->Type() != ActorType::HERO) return;
  if (auto* hero = dynamic_cast<HeroActor*>(anotherActor)) onInteractWithHero(hero);
}

void BasePickupActor::onInteractWithHero(HeroActor* hero) {
  // Set before Dead(), so that code run by the death already gets the right answer from
  // IsKilledByHero().
  _isKilledByHero = true;
  killedByHero(hero);
  Dead();
}

void BasePickupActor::playPickSound() {
  if (_PickupSound == SoundEnum::NONE) return;
  if (AudioController* audio = AudioController::Instance(GetWorld())) audio->PlaySound(_PickupSound);
}

void BasePickupActor::killedByHero(HeroActor* hero) {
  // The counter is told first because shouldSpawn reads its coin count afterwards. For a coin that
  // takes the count from 1 to 2, a period of 2 spawns now; in the reverse order it would be judged
  // on 1.
  if (GameCounter* c = counter()) c->PickPickup(Type(), _score);
  playPickSound();
  if (shouldSpawn()) spawnActorOnPickup(hero);
}

bool BasePickupActor::shouldSpawn() {
  if (!_SpawnActorOnPickup) return false;
  const GameCounter* c = counter();
  // Without a running counter there is no count to judge, so nothing spawns.
  return c && SpawnRule(c->PickupPicked(), _SpawnPerPicks);
}

void BasePickupActor::spawnActorOnPickup(HeroActor*) {}

void BasePickupActor::OnEnterDeadState() {
  Actor::OnEnterDeadState();
  // With an animator the object stays in the world until onEnterAnimationDeadDoneState runs, so
  // the controller has to reach that state for the pickup to go.
  if (nw::Animator* body = _bodyAnimator.Get())
    body->Play(ANIMATION_STATE_DEAD);
  else
    GetWorld().DestroyAtEndOfFrame(&Object());
}

void BasePickupActor::onEnterAnimationAliveState() {
  const ActorState* state = CurrentState();
  if (!state || !state->IsState(STATE_BORN)) return;
  _currentState->SetReady(true);
  GoAlive();
}

void BasePickupActor::onEnterAnimationDeadDoneState() {
  GetWorld().DestroyAtEndOfFrame(&Object());
}

void BasePickupActor::rise(float height, float duration, bool realtime) {
  nw::Tweens* tweens = nw::Tweens::Of(GetEngine());
  if (!tweens) return;
  // The target is fixed at the time of the call: from y = 2, a height of 1.5 ends at 3.5. A second
  // call during a rise measures from the height reached so far.
  nw::Tween t = tweens->MoveY(Object(), Object().Position().y + height, duration);
  t.SetLink(this);
  if (realtime) t.SetUnscaled();
}

void BasePickupActor::settle() {
  if (auto* body = Object().GetComponent<nw::Rigidbody2D>()) {
    // A kinematic body still moves by its own velocity, so the type change alone would not stop it
    // and both velocities are zeroed as well.
    body->SetBodyType(nw::BodyType::Kinematic);
    body->SetLinearVelocity({0, 0});
    body->SetAngularVelocity(0);
  }
  // Later touches arrive through OnTriggerBegin instead of OnContactBegin. An unset _collider is
  // looked up in OnEnterBornState, so before that this step does nothing.
  if (nw::Collider* c = _collider.Get()) c->SetTrigger(true);
}

}  // namespace nightwick

/*
 * Drives an enemy through its states: animator callbacks and the hero's events decide when it
 * switches, and the states' enter and exit callbacks lead to virtual hooks that subclasses fill
 * in. move() is called from the alive update, so it is no longer called while the mob waits in one
 * of the hero states. The way back from those is GoAlive(), the same call that ends the born
 * animation, which is why first-time work is guarded by an entry counter.
 */
#include "actors/MobActor.h"

#include <cmath>

#include "actors/ActorFactory.h"
#include "actors/HeroActor.h"
#include "framework/LumControlCenter.h"
#include "nw/anim/Animator.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/physics/Rigidbody2D.h"

namespace nightwick {

void MobActor::DescribeFields(nw::FieldTable<MobActor>& t) {
  t.Field("_delayMove", &MobActor::_delayMove).Field("_bodyAnimator", &MobActor::_bodyAnimator);
}

void MobActor::OnEnable() {
  Actor::OnEnable();
  LumControlCenter::Instance().RegisterEventObserverEx(*this);
}

void MobActor::OnDisable() {
  // Reverse order of OnEnable(): the mob stops observing before the base is disabled, so the base
  // part is enabled for as long as events can arrive.
  LumControlCenter::Instance().UnregisterEventObserverEx(*this);
  Actor::OnDisable();
}

bool MobActor::inState(const char* name) const {
  const ActorState* state = CurrentState();
  // Having no current state counts as not matching, so IsLive() and OnEvent() need no null test of
  // their own.
  return state && state->IsState(name);
}

bool MobActor::IsLive() const {
  return inState(STATE_ALIVE);
}

HeroActor* MobActor::TargetHero() const {
  return _targetHero.Get();
}

void MobActor::StartFollowHero(HeroActor* hero, float) {
  _targetHero = nw::Handle<HeroActor>(hero);
}

void MobActor::UpdateBornState(float) {}

void MobActor::OnEnterAliveState() {
  Actor::OnEnterAliveState();
  // Raised before the test, so the first entry reads 1 and the first-time hook already sees
  // AliveCount() as 1.
  ++_aliveCounter;
  // Coming back after a hero's revive or transform is not a first time.
  if (_aliveCounter == 1) onEnterAliveStateFirstTime();
}

void MobActor::UpdateAliveState(float deltaTime) {
  Actor::UpdateAliveState(deltaTime);
  move(deltaTime);
}

void MobActor::move(float) {}

void MobActor::Dead() {
  Actor::Dead();
}

void MobActor::OnEnterDeadState() {
  Actor::OnEnterDeadState();
  // The object has to stay for the animation to play; onEnterAnimationDeadDoneState() removes it
  // afterwards. Without a body animator there is nothing to wait for.
  if (nw::Animator* body = _bodyAnimator.Get())
    body->Play(ANIMATION_STATE_DEAD);
  else
    GetWorld().DestroyAtEndOfFrame(&Object());
}

void MobActor::onEnterAnimationAliveState() {
  GoAlive();
}

void MobActor::onEnterAnimationDeadDoneState() {
  GetWorld().DestroyAtEndOfFrame(&Object());
}

std::shared_ptr<ActorState> MobActor::createPrepareToDeadState() {
  auto state = createActorState(STATE_PREPARE_TO_DEAD);
  // The callbacks capture the mob itself and call virtual hooks, so a subclass can override a hook
  // without building its own state. The state must not run once the mob is gone.
  state->OnEnter = [this] { OnEnterPrepareToDeadState(); };
  state->OnExit = [this] { OnExitPrepareToDeadState(); };
  return state;
}

void MobActor::OnEnterPrepareToDeadState() {
  // Nothing in this class clears the flag, so IsDying() stays true after the mob leaves this
  // state.
  _isDying = true;
}

std::shared_ptr<ActorState> MobActor::createHeroDeadState() {
  auto state = createActorState(STATE_HERO_DEAD);
  state->OnEnter = [this] { OnEnterHeroDeadState(); };
  return state;
}

std::shared_ptr<ActorState> MobActor::createHeroReviveState() {
  auto state = createActorState(STATE_HERO_REVIVE);
  state->OnEnter = [this] { OnEnterHeroReviveState(); };
  state->OnExit = [this] { OnExitHeroReviveState(); };
  return state;
}

std::shared_ptr<ActorState> MobActor::createHeroTransformState() {
  auto state = createActorState(STATE_HERO_TRANSFORM);
  state->OnEnter = [this] { OnEnterHeroTransformState(); };
  state->OnExit = [this] { OnExitHeroTransformState(); };
  return state;
}

std::vector<std::string> MobActor::InterestedEvents() const {
  return {HeroActor::EVENT_DEAD,           HeroActor::EVENT_REVIVE,    HeroActor::EVENT_REVIVE_DONE,
          HeroActor::EVENT_REVIVE_READY,   HeroActor::EVENT_TRANSFORM, HeroActor::EVENT_TRANSFORM_DONE,
          HeroActor::EVENT_TRANSFORM_READY};
}

bool MobActor::OnEvent(ILumEvent& event) {
  // Each event moves the mob on only from the state it fits; a mob that is born, dying or dead, or an
  // event that arrives out of turn, changes nothing.
  const std::string& name = event.Name();
  // A full round is alive, hero dead, hero revive, alive. A revive-done event that comes while the
  // mob is still in "ON_HERO_DEAD" is ignored, because the revive event has to come first.
  if (name == HeroActor::EVENT_DEAD) {
    if (inState(STATE_ALIVE)) switchState(createHeroDeadState());
  } else if (name == HeroActor::EVENT_REVIVE) {
    if (inState(STATE_HERO_DEAD)) switchState(createHeroReviveState());
  } else if (name == HeroActor::EVENT_REVIVE_DONE) {
    if (inState(STATE_HERO_REVIVE)) GoAlive();
  } else if (name == HeroActor::EVENT_TRANSFORM) {
    if (inState(STATE_ALIVE)) switchState(createHeroTransformState());
  } else if (name == HeroActor::EVENT_TRANSFORM_DONE) {
    if (inState(STATE_HERO_TRANSFORM)) GoAlive();
  }
  return true;
}

Actor* MobActor::spawnBonusAtPosition(ActorType pickupType, nw::Vec3 position, float angle, float forceScale,
                                      bool randomAngle) {
  ActorFactory* factory = ActorFactory::Instance(GetWorld());
  Actor* bonus = factory ? factory->CreateActor(pickupType) : nullptr;  // the factory logs a missing kind
  if (!bonus) return nullptr;
  bonus->Object().SetPosition(position);
  // Activated after being positioned, so code that runs on activation already finds the bonus in
  // its place.
  bonus->Object().SetActive(true);
  // Replaces the caller's angle: a draw of 0.5 gives 30 degrees, and -1 gives -60.
  if (randomAngle) angle = GetEngine().Rng().Range(-1.0f, 1.0f) * BONUS_RANDOM_ANGLE;
  // Up turned about the axis out of the screen: positive angles lean towards negative x.
  constexpr float kDegrees = 3.14159265358979f / 180.0f;
  // With angle 30 and forceScale 2 this is about (-1, 1.73), which BONUS_PUSH then reduces to
  // (-0.1, 0.173).
  const nw::Vec2 push{-std::sin(angle * kDegrees) * forceScale, std::cos(angle * kDegrees) * forceScale};
  // A bonus without a rigidbody is still returned, only unpushed. The push follows the body's own
  // axes, so a rotated bonus turns the direction with it.
  if (auto* body = bonus->Object().GetComponent<nw::Rigidbody2D>())
    body->AddForce(push * BONUS_PUSH, nw::ForceMode::Force, nw::Space::Self);
  return bonus;
}

}  // namespace nightwick

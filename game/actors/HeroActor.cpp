/*
 * Runs the hero as a state machine. While alive, each step turns ground contact and pad input into
 * movement, jumps and animator parameters; touches, power-ups and retries switch it to the dead,
 * transform or revive state. Revive returns to alive when its animation ends, transform when a 0.1
 * s timer fires, and both exits start the timed invincibility. The start and current skin ids are
 * shared by these paths: when they differ, a touch that leaves a life also brings the start skin
 * back. InitActor has to run before the rest, as it finds the body and mover and sets both ids.
 */
#include "actors/HeroActor.h"

#include <cmath>
#include <optional>

#include "actors/Foot.h"
#include "actors/GameCounter.h"
#include "actors/GamePad.h"
#include "actors/MobActor.h"
#include "actors/MoveBehaviour.h"
#include "data/DataConfig.h"
#include "framework/ComponentExtension.h"
#include "framework/LumControlCenter.h"
#include "framework/Singleton.h"
#include "nw/anim/Animator.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/physics/Rigidbody2D.h"
#include "nw/render/SpriteRenderer.h"
#include "stage/SpriteManager.h"

namespace nightwick {

void HeroActor::DescribeFields(nw::FieldTable<HeroActor>& t) {
  t.Field("_bodyRenderer", &HeroActor::_bodyRenderer)
      .Field("_bodyAnimator", &HeroActor::_bodyAnimator)
      .Field("_tranformEffectAnimator", &HeroActor::_tranformEffectAnimator)
      .Field("_foot", &HeroActor::_foot)
      .Field("_CursePosition", &HeroActor::_CursePosition);
}

HeroActor* HeroActor::ActiveHero(nw::World& world) {
  return SingletonComponent<HeroActor>::Instance(world);
}

bool HeroActor::IsAlive() const {
  const ActorState* state = Actor::CurrentState();
  // The state must also report ready, so a hero whose state is merely named "ALIVE" does not count
  // yet.
  return state && state->IsReady() && state->IsState(STATE_ALIVE);
}

HeroState HeroActor::CurrentState() const {
  HeroState s;
  s.Position = Object().Position().xy();
  s.Scale = Object().LocalScale().xy();
  const nw::SpriteRenderer* body = _bodyRenderer.Get();
  const nw::Sprite* shown = body ? body->GetSprite() : nullptr;
  SpriteManager* sprites = shown ? SpriteManager::Instance(GetWorld()) : nullptr;
  if (!sprites) return s;
  // The catalogue version is compared as well as the pointer, because an unchanged pointer does
  // not prove that the cached id still belongs to the current catalogue.
  if (shown != _idSprite || sprites->CatalogueVersion() != _idCatalogue) {
    _idSprite = shown;
    _idCatalogue = sprites->CatalogueVersion();
    _bodySpriteId = sprites->IdOf(shown);
  }
  s.BodySprite = _bodySpriteId;
  return s;
}

void HeroActor::SetSpeedScale(float scale) {
  if (MoveBehaviour* move = _moveBehaviour.Get()) move->SetSpeedScale(scale);
  // The animation speed has three steps and does not follow the scale: 1.3 plays at 2, 0.9 at 0.5,
  // and exactly 1 at normal speed.
  if (nw::Animator* body = _bodyAnimator.Get()) body->SetSpeed(scale > 1 ? 2.0f : (scale < 1 ? 0.5f : 1.0f));
}

void HeroActor::InitActor() {
  Actor::InitActor();
  _life = 1;
  _isInvincible = false;
  _rigidbody = Object().GetComponent<nw::Rigidbody2D>();
  _moveBehaviour = Object().GetComponent<MoveBehaviour>();
  const int32_t inBattle = _heroInBattle;
  // Without a catalogue the battle number itself serves as the skin id; with one, the entry's own
  // HeroId replaces it.
  int32_t heroId = inBattle;
  if (const DataConfig* catalogue = DataConfig::Instance(GetWorld()))
    heroId = catalogue->GetHeroData(inBattle).HeroId;
  // Both ids start equal, which is how PowerUp and enemyTouch recognise a hero without a power-up.
  _startHeroId = heroId;
  _currentHeroId = heroId;
  // The controller arrives at the end of the frame, so the animator starts from "Born" only then.
  if (nw::Animator* body = _bodyAnimator.Get()) body->SetController(nullptr);
  // The id is read when the callback runs, so a skin change made before then is the one applied.
  ComponentExtension::RunDelayed(
      this, [this] { applyHeroAnimator(_currentHeroId); }, 0);
}

void HeroActor::applyHeroAnimator(int32_t heroId) {
  nw::Animator* body = _bodyAnimator.Get();
  if (!body) return;
  std::optional<nw::AssetRef> controller;
  // When a sprite manager exists its answer is final: the catalogue is not asked even if the
  // manager has no controller for this skin.
  if (const SpriteManager* sprites = SpriteManager::Instance(GetWorld()))
    controller = sprites->GetHeroAnimator(heroId);
  else if (const DataConfig* catalogue = DataConfig::Instance(GetWorld()))
    // Scenes without a sprite manager (tools, tests) still find the skin in the hero catalogue.
    controller = catalogue->GetHeroData(heroId).AnimatorController;
  body->SetController(controller ? *controller : nw::AssetRef{});
}

void HeroActor::OnEnterBornState() {
  Actor::OnEnterBornState();
  playSound(SoundEnum::GAMEPLAY_HERO_BORN_14);
}

void HeroActor::onExitAnimationBornState() {
  // A controller swapped in later starts from "Born" again; only the first one brings the hero to life.
  if (const ActorState* state = Actor::CurrentState(); state && state->IsState(STATE_BORN)) GoAlive();
}

void HeroActor::UpdateAliveState(float deltaTime) {
  nw::Rigidbody2D* body = _rigidbody.Get();
  const nw::Vec2 velocity = body ? body->LinearVelocity() : nw::Vec2{};

  const Foot* foot = _foot.Get();
  const bool onGround = foot && foot->OnGround();
  if (!onGround) {
    // Only the descent is timed. Rising at 0.01 or faster clears the timer, so a jump that climbs
    // for 0.4 s and falls for 0.6 s lands with a drop time of about 0.6.
    if (velocity.y < 0.01f)
      _dropTime += deltaTime;
    else
      _dropTime = 0;
  } else if (!_onGround) {
    // The landing needs the drop time before it is cleared. _onGround starts false, so a hero that
    // is first seen standing also lands here, with a drop time of 0: the sound plays but the
    // camera stays still.
    landing(_dropTime);
    _dropTime = 0;
    _jumpCounter = 0;
  }
  _onGround = onGround;

  GamePad* pad = GamePad::Instance(GetWorld());
  MoveBehaviour* mover = _moveBehaviour.Get();
  // Read once: nothing in this step's work destroys the body's animator.
  nw::Animator* anim = _bodyAnimator.Get();
  const float move = pad ? pad->GetCommand(GamePad::COMMAND_TYPE::MOVE) : 0.0f;
  // A zero command reaches the mover only on the ground. In the air without input no call is made,
  // so this line leaves the airborne motion as it is.
  if (mover && (move != 0 || _onGround)) mover->Move(move);
  if (move != 0) flip(move < 0);

  if (pad && pad->GetCommand(GamePad::COMMAND_TYPE::JUMP) > 0) {
    if (_onGround) {
      _jumpCounter = 1;
      if (mover) mover->Jump();
      // Consuming the command keeps one press from also spending the air jump on a following step.
      pad->ConsumeJumpCmd();
    } else if (_jumpCounter == 0 || _jumpCounter == 1) {
      _jumpCounter = 2;
      if (mover) mover->Jump();
      pad->ConsumeJumpCmd();
      if (anim) anim->SetTrigger(TRIGGER_DOUBLE_JUMP);
    }
    // Otherwise the press stays pending and fires on landing while still held.
  }

  if (anim && anim->IsInitialized()) {
    anim->SetBool(_inAirParam, !_onGround);
    // The velocity is read again because Move and Jump may have changed it since the start of the
    // step.
    anim->SetFloat(_xSpeedParam, std::fabs(body ? body->LinearVelocity().x : 0.0f));
  }
}

void HeroActor::landing(float dropTime) {
  nw::Log::Info("Drop time: {0}", dropTime);
  // A fall of 0.6 s gives a strength of 0.15.
  _lastLandingShake = dropTime * LANDING_SHAKE_PER_SECOND;
  shakeCamera(_lastLandingShake);
  playSound(SoundEnum::GAMEPLAY_HERO_LAND_15);
}

void HeroActor::InteractWithAnotherActor(Actor* anotherActor) {
  if (!anotherActor) return;
  switch (anotherActor->Type()) {
    case ActorType::SHADOW:
    case ActorType::FLY_MOB:
    case ActorType::MOB_MINION:
    case ActorType::MOB:
      enemyTouch(anotherActor);
      break;
    default:
      break;  // pickups act on their own side
  }
}

void HeroActor::enemyTouch(Actor* enemy) {
  // Mobs answer whether they are live; any other harmful actor is live while in "ALIVE".
  const auto* mob = dynamic_cast<const MobActor*>(enemy);
  const ActorState* enemyState = enemy->CurrentState();
  if (mob ? !mob->IsLive() : (!enemyState || !enemyState->IsState(STATE_ALIVE))) return;
  if (!IsAlive() || _isInvincible) return;
  // With two lives the count drops to 1 and a powered-up hero transforms back; with one it reaches
  // 0 and the hero dies whatever skin it wears.
  SetLife(_life - 1);
  nw::Log::Warning("[{1:F4}] LIFE: {0}", _life, GetTime().RealtimeSinceStartup());
  if (_life <= 0) {
    Dead();
  } else if (_currentHeroId != _startHeroId) {
    // A powered-up hero loses the power-up instead of its life.
    _currentHeroId = _startHeroId;
    switchState(createTransformState());
  }
}

void HeroActor::OnEnterDeadState() {
  Actor::OnEnterDeadState();
  if (nw::Animator* anim = _bodyAnimator.Get()) {
    // Game time stops while the hero is dead; the death still plays out.
    anim->SetUpdateMode(nw::AnimatorUpdateMode::UnscaledTime);
    // A double jump asked for in the same step would spin out of the death and never reach its end.
    anim->ResetTrigger(TRIGGER_DOUBLE_JUMP);
    anim->SetTrigger(TRIGGER_DEAD);
  }
  playSound(SoundEnum::GAMEPLAY_HERO_DIE_05);
  if (GameCounter* counter = GameCounter::CurrentGame(GetWorld())) counter->AddHeroKilled(this);
}

void HeroActor::onEnterAnimationDeadDoneState() {
  // The update mode is restored before the event, so a mode set by a listener is not overwritten
  // afterwards.
  if (nw::Animator* anim = _bodyAnimator.Get()) anim->SetUpdateMode(nw::AnimatorUpdateMode::Normal);
  LumControlCenter::Instance().FireEvent(EVENT_DEAD_DONE, LumBox(this));
}

void HeroActor::Revive() {
  // A hero that died at 0 lives comes back with 1. The current skin is left alone.
  SetLife(_life + 1);
  switchState(createReviveState());
}

std::shared_ptr<ActorState> HeroActor::createReviveState() {
  auto state = createActorState(STATE_REVIVE);
  state->OnEnter = [this] { OnEnterReviveState(); };
  state->OnExit = [this] { OnExitReviveState(); };
  return state;
}

void HeroActor::OnEnterReviveState() {
  if (nw::Animator* anim = _bodyAnimator.Get()) {
    anim->SetUpdateMode(nw::AnimatorUpdateMode::UnscaledTime);
    anim->SetTrigger(TRIGGER_REVIVE);
  }
  playSound(SoundEnum::GAMEPLAY_HERO_BORN_14);
  LumControlCenter::Instance().FireEvent(EVENT_REVIVE, LumBox(this));
}

void HeroActor::onExitAnimationReviveState() {
  // The check ignores an animation exit that arrives when the hero is no longer in "REVIVE". Going
  // alive leaves that state, which is what starts the invincibility.
  if (const ActorState* state = Actor::CurrentState(); state && state->IsState(STATE_REVIVE)) GoAlive();
}

void HeroActor::OnExitReviveState() {
  if (nw::Animator* anim = _bodyAnimator.Get()) anim->SetUpdateMode(nw::AnimatorUpdateMode::Normal);
  startInvincibility();
  LumControlCenter::Instance().FireEvent(EVENT_REVIVE_DONE, LumBox(this));
}

void HeroActor::startInvincibility() {
  _isInvincible = true;
  // A newer invincibility replaces the older one instead of being cut short by its timer.
  StopRoutine(_invincibleRoutine);
  _invincibleRoutine = ComponentExtension::RunDelayed(
      this, [this] { _isInvincible = false; }, INVINCIBLE_DURATION);
}

void HeroActor::PowerUp(int32_t heroId) {
  if (heroId == _currentHeroId) return;
  // Only the step away from the start skin adds a life, taking 1 to 2. Going from one power-up to
  // another changes the skin alone, so this test must come before the id is overwritten.
  if (_currentHeroId == _startHeroId) SetLife(_life + 1);
  _currentHeroId = heroId;
  switchState(createTransformState());
}

void HeroActor::ChangeTo(int32_t heroId) {
  if (heroId == _currentHeroId) return;
  // The life count stays as it is, so with one life the next harmful touch still kills despite the
  // changed skin.
  _currentHeroId = heroId;
  switchState(createTransformState());
}

void HeroActor::HeroTransform() {
  switchState(createTransformState());
}

std::shared_ptr<ActorState> HeroActor::createTransformState() {
  auto state = createActorState(STATE_TRANSFORM);
  state->OnEnter = [this] { OnEnterTransformState(); };
  state->OnExit = [this] { OnExitTransformState(); };
  return state;
}

void HeroActor::OnEnterTransformState() {
  if (nw::Animator* smoke = _tranformEffectAnimator.Get()) smoke->Play(ANIMATION_STATE_SMOKE);
  playSound(SoundEnum::GAMEPLAY_HERO_BORN_14);
  LumControlCenter::Instance().FireEvent(EVENT_TRANSFORM, LumBox(this));
  _isInvincible = true;
  // Entering again restarts the 0.1 s wait, so an earlier timer cannot finish the newer transform
  // too soon.
  StopRoutine(_transformRoutine);
  _transformRoutine = ComponentExtension::RunDelayed(
      this,
      [this] {
        applyHeroAnimator(_currentHeroId);
        // A new controller begins in "Born", so "Run" is played right after the swap, before the
        // hero goes alive.
        if (nw::Animator* body = _bodyAnimator.Get()) body->Play(ANIMATION_STATE_RUN);
        GoAlive();
      },
      0.1f);
}

void HeroActor::OnExitTransformState() {
  startInvincibility();
  LumControlCenter::Instance().FireEvent(EVENT_TRANSFORM_DONE, LumBox(this));
}

void HeroActor::onEnterAnimationTransformState() {
  // Only logged: the transform's progress depends on the timer, not on this animation callback.
  nw::Log::Info("Transform begin: {0:F4}", GetTime().RealtimeSinceStartup());
}

void HeroActor::onExitAnimationTransformState() {
  nw::Log::Info("Transform done: {0:F4}", GetTime().RealtimeSinceStartup());
}

void HeroActor::OnSpeedCurse(nw::GameObject* curse) {
  if (!curse) return;
  nw::GameObject* anchor = _CursePosition.Get();
  curse->SetParent(anchor ? anchor : &Object());
  // The position is local, so it is cleared after parenting to put the curse on its new parent's
  // origin.
  curse->SetLocalPosition({0, 0, 0});
}

}  // namespace nightwick

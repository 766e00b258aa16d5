#pragma once
// The player's character. In "ALIVE" it reads the game pad every physics step, runs and jumps through
// its MoveBehaviour, tracks landings through its Foot and loses a life when a live shadow or enemy
// touches it. It holds the run's life model (one life, a second one from a power-up that also changes
// the skin), the extra states "REVIVE" and "TRANSFORM", short invincibility after both, and the hero
// events through which the game scene, the mobs and the HUD follow it.
#include <cstdint>
#include <memory>
#include <string>

#include "actors/Actor.h"
#include "actors/HeroState.h"
#include "audio/SoundEnum.h"
#include "nw/anim/Animator.h"
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
struct Sprite;
class World;
}  // namespace nw

namespace nightwick {

class Foot;
class MoveBehaviour;

/// The hero actor; see the file comment.
class HeroActor : public Actor {
 public:
  static constexpr int32_t MAX_LIFE = 2;                 ///< lives at most
  static constexpr float INVINCIBLE_DURATION = 2.0f;     ///< seconds of game time after a revive or transform
  static constexpr const char* STATE_REVIVE = "REVIVE";  ///< coming back after a paid retry
  static constexpr const char* STATE_TRANSFORM = "TRANSFORM";                       ///< changing skin
  static constexpr const char* EVENT_BORN = "Event.Hero.Born";                      ///< entered "BORN"
  static constexpr const char* EVENT_DEAD = "Event.Hero.Dead";                      ///< entered "DEAD"
  static constexpr const char* EVENT_DEAD_DONE = "Event.Hero.Dead.Done";            ///< death animation over
  static constexpr const char* EVENT_REVIVE = "Event.Hero.Revive";                  ///< entered "REVIVE"
  static constexpr const char* EVENT_REVIVE_DONE = "Event.Hero.Revive.Done";        ///< left "REVIVE"
  static constexpr const char* EVENT_REVIVE_READY = "Event.Hero.Revive.Ready";      ///< never fired
  static constexpr const char* EVENT_TRANSFORM = "Event.Hero.Transform";            ///< entered "TRANSFORM"
  static constexpr const char* EVENT_TRANSFORM_DONE = "Event.Hero.Transform.Done";  ///< left "TRANSFORM"
  static constexpr const char* EVENT_TRANSFORM_READY = "Event.Hero.Transform.Ready";  ///< never fired
  static constexpr const char* PARAM_IN_AIR = "InAir";                                ///< body animator bool
  static constexpr const char* PARAM_X_SPEED = "XSpeed";                              ///< body animator float
  static constexpr const char* TRIGGER_DEAD = "Dead";               ///< body animator trigger
  static constexpr const char* TRIGGER_REVIVE = "Revive";           ///< body animator trigger
  static constexpr const char* TRIGGER_DOUBLE_JUMP = "DoubleJump";  ///< body animator trigger
  static constexpr const char* ANIMATION_STATE_RUN = "Run";         ///< played after a transform
  static constexpr const char* ANIMATION_STATE_SMOKE = "Smoke";     ///< the transform effect's state
  /// Camera shake strength per second of falling.
  static constexpr float LANDING_SHAKE_PER_SECOND = 0.25f;

  /// The hero of the running world, or nullptr.
  static HeroActor* ActiveHero(nw::World& world);

  /// "Event.Hero.Dead".
  std::string DeadEvent() const override { return EVENT_DEAD; }
  /// "Event.Hero.Born".
  std::string BornEvent() const override { return EVENT_BORN; }

  /// The current state is ready and named "ALIVE".
  bool IsAlive() const;
  /// Touches do no harm while set.
  bool IsInvincible() const { return _isInvincible; }
  /// Sets or clears invincibility (a pending timed clear still runs).
  void SetInvincible(bool invincible) { _isInvincible = invincible; }
  /// Remaining lives.
  int32_t Life() const { return _life; }
  /// Stores the smaller of `life` and MAX_LIFE (no lower bound).
  void SetLife(int32_t life) { _life = life < MAX_LIFE ? life : MAX_LIFE; }
  /// The speed curse: movement speed scale, and the body animation at double or half speed.
  void SetSpeedScale(float scale);
  /// The pose the shadows record: world position, local scale, and the body sprite as a sprite manager
  /// id (NO_SPRITE without a manager). (Hides Actor::CurrentState; use StateOfActor() for the actor
  /// state.)
  HeroState CurrentState() const;
  /// The actor state machine's current state.
  const ActorState* StateOfActor() const { return Actor::CurrentState(); }
  /// The skin chosen for the run.
  int32_t StartHeroId() const { return _startHeroId; }
  /// The skin shown now.
  int32_t CurrentHeroId() const { return _currentHeroId; }
  /// Seconds fallen in the current airborne phase.
  float DropTime() const { return _dropTime; }
  /// 0 on the ground, 1 after a jump from the ground, 2 after the air jump.
  int32_t JumpCounter() const { return _jumpCounter; }
  /// Shake strength of the last landing (drop time x 0.25); negative before the first landing.
  float LastLandingShake() const { return _lastLandingShake; }

  /// The inventory's hero in battle, which the run gives its hero before the first frame (the hero
  /// knows nothing of the saved data); 0, the first catalogue entry, when nobody sets it.
  void SetHeroInBattle(int32_t heroId) { _heroInBattle = heroId; }

  /// One more life (at most MAX_LIFE) and "REVIVE"; the game scene calls it after a paid retry.
  void Revive();
  /// A power-up of skin `heroId`: from the start skin it also adds a life; then "TRANSFORM". The current
  /// skin's id does nothing.
  void PowerUp(int32_t heroId);
  /// Changes skin without the life bonus ("TRANSFORM"); the current skin's id does nothing.
  void ChangeTo(int32_t heroId);
  /// Enters "TRANSFORM" unconditionally.
  void HeroTransform();
  /// Carries a speed-curse object on the curse anchor, at its origin.
  virtual void OnSpeedCurse(nw::GameObject* curse);

  /// Sets the tag, one life, no invincibility, finds body and mover, reads the hero in battle and gives the
  /// body animator that skin's controller at the end of the frame.
  void InitActor() override;
  /// Enemy touches while "ALIVE".
  void InteractWithAnotherActor(Actor* anotherActor) override;
  /// Base born, then the born sound.
  void OnEnterBornState() override;
  /// Ground and landing, pad input, animator parameters.
  void UpdateAliveState(float deltaTime) override;
  /// Base dead, then the death animation on real time, the death sound and the run's death count.
  void OnEnterDeadState() override;

  /// Serialized fields (after "_actorType"): "_bodyRenderer", "_bodyAnimator", "_tranformEffectAnimator",
  /// "_foot", "_CursePosition".
  static void DescribeFields(nw::FieldTable<HeroActor>& t);

  nw::Handle<nw::SpriteRenderer> _bodyRenderer;      ///< the body's sprite
  nw::Handle<nw::Animator> _bodyAnimator;            ///< the body's animator
  nw::Handle<nw::Animator> _tranformEffectAnimator;  ///< the transform smoke's animator
  nw::Handle<Foot> _foot;                            ///< the ground sensor
  nw::Handle<nw::GameObject> _CursePosition;         ///< where a speed curse sits

 protected:
  void onEnterAnimationDeadDoneState() override;
  void onEnterAnimationTransformState() override;
  void onExitAnimationBornState() override;
  void onExitAnimationReviveState() override;
  void onExitAnimationTransformState() override;

  /// "REVIVE": enter and exit bound, no update, no contacts, never ready.
  virtual std::shared_ptr<ActorState> createReviveState();
  /// Death animation backwards on real time, the revive sound and "Event.Hero.Revive".
  virtual void OnEnterReviveState();
  /// Back to game time, invincible for a while, "Event.Hero.Revive.Done".
  virtual void OnExitReviveState();
  /// "TRANSFORM": enter and exit bound, no update, no contacts, never ready.
  virtual std::shared_ptr<ActorState> createTransformState();
  /// Smoke, sound, "Event.Hero.Transform", invincible; 0.1 s later the new skin and "ALIVE".
  virtual void OnEnterTransformState();
  /// Invincible for a while, "Event.Hero.Transform.Done".
  virtual void OnExitTransformState();

  /// A landing after `dropTime` seconds of falling: log line, camera shake, landing sound.
  virtual void landing(float dropTime);

 private:
  void enemyTouch(Actor* enemy);
  void applyHeroAnimator(int32_t heroId);
  void startInvincibility();
  // Outward effects, kept in HeroActorEffects.cpp.
  void playSound(SoundEnum sound);
  void shakeCamera(float strength);

  nw::Handle<nw::Rigidbody2D> _rigidbody;
  nw::Handle<MoveBehaviour> _moveBehaviour;
  int32_t _jumpCounter = 0;
  float _dropTime = 0;
  bool _onGround = false;
  bool _isInvincible = false;
  int32_t _life = 1;
  int32_t _startHeroId = 0;
  int32_t _currentHeroId = 0;
  int32_t _heroInBattle = 0;
  float _lastLandingShake = -1;
  // The body sprite's id, asked of the sprite manager only when the sprite or the catalogue changed:
  // every shadow reads the pose every physics step.
  mutable const nw::Sprite* _idSprite = nullptr;
  mutable uint32_t _idCatalogue = 0;
  mutable SpriteId _bodySpriteId = NO_SPRITE;
  // Set on the body animator every physics step: found by name once per controller.
  nw::AnimatorParam _inAirParam{PARAM_IN_AIR, nw::ParameterType::Bool};
  nw::AnimatorParam _xSpeedParam{PARAM_X_SPEED, nw::ParameterType::Float};
  nw::RoutineId _invincibleRoutine;
  nw::RoutineId _transformRoutine;
};

}  // namespace nightwick

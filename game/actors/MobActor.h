#pragma once
// The base of everything that hunts the hero: shadows, the flying boss and its minions. It adds a target
// hero, a movement hook run every physics step while "ALIVE", a hook for the first entry into "ALIVE", a
// dying state for mobs that die with a delay, and three states in which a mob waits while the hero is
// dead, reviving or transforming. Every mob follows the hero's events through the event center while
// enabled, so the whole hunt freezes and resumes around the hero's death and skin changes. Mobs also drop
// bonus pickups with a push.
#include <memory>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "framework/LumEventObserver.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"

namespace nw {
class Animator;
}

namespace nightwick {

class HeroActor;

/// An enemy actor; see the file comment.
class MobActor : public Actor, public ILumEventObserverEx {
 public:
  static constexpr const char* STATE_HERO_DEAD = "ON_HERO_DEAD";            ///< frozen while the hero is dead
  static constexpr const char* STATE_HERO_REVIVE = "ON_HERO_REVIVE";        ///< waiting for the revive to end
  static constexpr const char* STATE_HERO_TRANSFORM = "ON_HERO_TRANSFORM";  ///< frozen while the hero changes
  static constexpr const char* STATE_PREPARE_TO_DEAD = "PREPARE_TO_DEAD";   ///< dying, harmless
  /// Size of a bonus drop's push, per unit of force scale.
  static constexpr float BONUS_PUSH = 0.1f;
  /// Largest angle, in degrees either way from straight up, of a randomly pushed bonus.
  static constexpr float BONUS_RANDOM_ANGLE = 60.0f;

  /// The follow delay step set on the template (seconds); for shadows the step by which each further
  /// shadow trails the hero.
  float DelayMove() const { return _delayMove; }
  /// There is a current state and it is named "ALIVE" (ready or not): the mob can hurt the hero.
  bool IsLive() const;
  /// The prepare-to-dead state was entered: the mob is on its way out.
  bool IsDying() const { return _isDying; }
  /// The hero followed (nullptr until StartFollowHero, or once that hero is gone).
  HeroActor* TargetHero() const;
  /// How often the mob has entered "ALIVE".
  int32_t AliveCount() const { return _aliveCounter; }

  /// Follow `hero`; the base only remembers it. `delay` (seconds) is for subclasses.
  virtual void StartFollowHero(HeroActor* hero, float delay);

  /// Switches to "DEAD" (shadows die through "PREPARE_TO_DEAD" instead).
  void Dead() override;
  /// Base dead (log line, dead event), then the body animator plays "Dead"; without an animator the
  /// object goes at the end of the frame.
  void OnEnterDeadState() override;
  /// Marks ready, counts the entry and, the first time only, onEnterAliveStateFirstTime().
  void OnEnterAliveState() override;
  /// The base update, then move().
  void UpdateAliveState(float deltaTime) override;
  /// Nothing: a mob stands still until it goes alive.
  void UpdateBornState(float deltaTime) override;

  /// Reacts to the hero's events by the table of states (see OnEvent in the .cpp); always true, so the
  /// event goes on to later observers.
  bool OnEvent(ILumEvent& event) override;
  /// The hero's dead, revive and transform events with their done and ready siblings.
  std::vector<std::string> InterestedEvents() const override;

  /// Serialized fields (after "_actorType"): "_delayMove", "_bodyAnimator".
  static void DescribeFields(nw::FieldTable<MobActor>& t);

  /// The follow delay step, seconds.
  float _delayMove = 1.0f;
  /// The body's animator (may be empty).
  nw::Handle<nw::Animator> _bodyAnimator;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  /// Once, on the first entry into "ALIVE"; nothing in the base.
  virtual void onEnterAliveStateFirstTime() {}
  /// "PREPARE_TO_DEAD": enter and exit bound, never ready.
  virtual std::shared_ptr<ActorState> createPrepareToDeadState();
  /// Marks the mob as dying.
  virtual void OnEnterPrepareToDeadState();
  virtual void OnExitPrepareToDeadState() {}
  /// "ON_HERO_DEAD": enter bound, never ready.
  virtual std::shared_ptr<ActorState> createHeroDeadState();
  virtual void OnEnterHeroDeadState() {}
  /// "ON_HERO_REVIVE": enter and exit bound, never ready.
  virtual std::shared_ptr<ActorState> createHeroReviveState();
  virtual void OnEnterHeroReviveState() {}
  virtual void OnExitHeroReviveState() {}
  /// "ON_HERO_TRANSFORM": enter and exit bound, never ready.
  virtual std::shared_ptr<ActorState> createHeroTransformState();
  virtual void OnEnterHeroTransformState() {}
  virtual void OnExitHeroTransformState() {}
  /// One physics step of movement while "ALIVE"; nothing in the base. `deltaTime` in seconds.
  virtual void move(float deltaTime);

  /// The animator's "Alive": GoAlive() (how an ordinary mob leaves "BORN").
  void onEnterAnimationAliveState() override;
  /// The animator's "DeadDone": the object goes at the end of the frame.
  void onEnterAnimationDeadDoneState() override;

  /// A bonus of `pickupType` from the factory at `position`, pushed for one physics step along the up
  /// direction turned by `angle` degrees (positive towards negative x), or by a random angle within
  /// ±60 degrees when `randomAngle`, with a force of 0.1 x `forceScale`. nullptr when the factory
  /// cannot make the kind.
  Actor* spawnBonusAtPosition(ActorType pickupType, nw::Vec3 position, float angle, float forceScale,
                              bool randomAngle);

  nw::Handle<HeroActor> _targetHero;

 private:
  bool inState(const char* name) const;

  int32_t _aliveCounter = 0;
  bool _isDying = false;
};

}  // namespace nightwick

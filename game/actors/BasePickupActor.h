#pragma once
// The base of everything the hero collects by touching it: coins, bonus gold, diamonds, power-ups,
// portals, shadow killers and treasure chests. A pickup goes "ALIVE" when its animator enters "Alive"
// and only then takes contacts, so one that is still appearing, or already taken, cannot be picked. A
// pick by the hero scores through the run's counter, plays the pickup's sound and, by the spawn rule,
// may spawn another actor; the pickup then dies, plays its "Dead" look and goes when the animator
// reaches "DeadDone".
#include <cstdint>
#include <string>

#include "actors/Actor.h"
#include "audio/SoundEnum.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class Animator;
class Collider;
class GameObject;
}  // namespace nw

namespace nightwick {

class GameCounter;
class HeroActor;

/// A collectable actor; see the file comment.
class BasePickupActor : public Actor {
 public:
  static constexpr const char* EVENT_BORN = "Event.BasePickup.Born";  ///< entered "BORN"
  static constexpr const char* EVENT_DEAD = "Event.BasePickup.Dead";  ///< entered "DEAD"

  /// The spawn rule: whether the pick that made the run's coin count `pickups` spawns, for a period of
  /// `perPicks`. Never for a count of 0 or less or a period of 0 or less; a period of 3 or more spawns
  /// on counts 2, 2 + k, 2 + 2k, ...; a period of 1 or 2 on its whole multiples.
  static bool SpawnRule(int32_t pickups, int32_t perPicks);

  /// "Event.BasePickup.Born".
  std::string BornEvent() const override { return EVENT_BORN; }
  /// "Event.BasePickup.Dead".
  std::string DeadEvent() const override { return EVENT_DEAD; }

  /// The hero took it (false while it lives, and for one that expired or ran out).
  bool IsKilledByHero() const { return _isKilledByHero; }
  /// What a pick adds to the score and the run's coins.
  int32_t Score() const { return _score; }

  /// Goes "ALIVE"; a hero already touching it then picks it at once (its touch began while the pickup
  /// could not be taken, and no new one would come while the hero stands still).
  void GoAlive() override;
  /// Base born, then the collider (found on the own object when unset) is switched on.
  void OnEnterBornState() override;
  /// Marks ready and switches the collider on: contacts count from now.
  void OnEnterAliveState() override;
  /// A solid contact counts as a touch.
  void CollideWithAnotherActor(Actor* anotherActor, const nw::Contact& collision) override;
  /// The hero's touch picks it; other actors are ignored.
  void InteractWithAnotherActor(Actor* anotherActor) override;
  /// Base dead (log line, dead event); then the animator plays "Dead", or the object goes at the end of
  /// the frame without one.
  void OnEnterDeadState() override;

  /// The engine's contact entries: the base routing, and the hero's touches are remembered until they end.
  void OnContactBegin(const nw::Contact& contact) override;
  void OnContactEnd(const nw::Contact& contact) override;
  void OnTriggerBegin(nw::Collider& other) override;
  void OnTriggerEnd(nw::Collider& other) override;

  /// Serialized fields (after "_actorType"): "_PickupSound", "_collider", "_score", "_bodyAnimator",
  /// "_SpawnActorOnPickup", "_ActorToSpawn", "_SpawnPerPicks".
  static void DescribeFields(nw::FieldTable<BasePickupActor>& t);

  SoundEnum _PickupSound = SoundEnum::NONE;      ///< played on a pick; NONE plays nothing
  nw::Handle<nw::Collider> _collider;            ///< found on the own object when unset
  int32_t _score = 1;                            ///< added to the score and the run's coins by a pick
  nw::Handle<nw::Animator> _bodyAnimator;        ///< may be empty
  bool _SpawnActorOnPickup = false;              ///< whether a pick may spawn an actor
  ActorType _ActorToSpawn = ActorType::UNKNOWN;  ///< what a treasure releases
  int32_t _SpawnPerPicks = 1;                    ///< period of the spawn rule

 protected:
  /// The hero touched it: marked as taken, killedByHero(hero), then Dead().
  virtual void onInteractWithHero(HeroActor* hero);
  /// Plays `_PickupSound` unless it is NONE.
  virtual void playPickSound();
  /// The pick: the run's counter counts it, the sound plays, and by the spawn rule
  /// spawnActorOnPickup(hero).
  virtual void killedByHero(HeroActor* hero);
  /// `_SpawnActorOnPickup` and the spawn rule for the run's coin count and `_SpawnPerPicks`.
  virtual bool shouldSpawn();
  /// What a pick spawns; nothing in the base.
  virtual void spawnActorOnPickup(HeroActor* hero);

  /// The animator's "Alive" ends the birth: the state is marked ready and the pickup goes "ALIVE" (only
  /// from "BORN": a pickup that died meanwhile stays dead).
  void onEnterAnimationAliveState() override;
  /// The animator's "DeadDone": the object goes at the end of the frame.
  void onEnterAnimationDeadDoneState() override;

  /// The run's counter, or nullptr.
  GameCounter* counter() const;
  /// The own object rises `height` world units over `duration` seconds (real time with `realtime`).
  void rise(float height, float duration, bool realtime = false);
  /// Makes the body kinematic and still and the collider a trigger: the pickup stays where it lies.
  void settle();

  bool _isKilledByHero = false;

 private:
  void noteHeroTouch(nw::GameObject* other, bool touching);

  nw::Handle<HeroActor> _touchingHero;
};

}  // namespace nightwick

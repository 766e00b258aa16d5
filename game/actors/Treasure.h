#pragma once
// A treasure chest: taken by the hero it scores and releases the actor of `_ActorToSpawn`, a mob that
// starts hunting the hero from `_SpawnPosition` (or from the chest). A chest set to release nothing
// (UNKNOWN) says so in the log and releases nothing.
#include <string>

#include "actors/BasePickupActor.h"
#include "nw/core/Handle.h"

namespace nw {
class GameObject;
}

namespace nightwick {

/// A treasure chest; see the file comment.
class Treasure : public BasePickupActor {
 public:
  static constexpr const char* EVENT_BORN = "Event.Treasure.Born";  ///< entered "BORN"
  static constexpr const char* EVENT_DEAD = "Event.Treasure.Dead";  ///< entered "DEAD"

  /// "Event.Treasure.Born".
  std::string BornEvent() const override { return EVENT_BORN; }
  /// "Event.Treasure.Dead".
  std::string DeadEvent() const override { return EVENT_DEAD; }

  /// Base born, then its born sound.
  void OnEnterBornState() override;

  /// Serialized fields (after the base pickup's): "_SpawnPosition".
  static void DescribeFields(nw::FieldTable<Treasure>& t);

  nw::Handle<nw::GameObject> _SpawnPosition;  ///< where the released mob appears; the chest when empty

 protected:
  /// Replaces the pick: the counter counts it, the sound plays, and the released actor, when it is a
  /// mob, is placed and starts following the hero after its delay step. No spawn rule.
  void killedByHero(HeroActor* hero) override;
};

}  // namespace nightwick

#pragma once
// A coin: the only pickup that raises the run's coin count. By the spawn rule its pick places a shadow
// where the hero stands, facing the hero's way, and hands it to the counter, which starts it following.
// A coin the hero took floats up while its "Dead" look plays. Bonus gold and power-ups are coins too and
// share the shadow spawn and the float.
#include <string>

#include "actors/BasePickupActor.h"

namespace nightwick {

/// A coin; see the file comment.
class PickupActor : public BasePickupActor {
 public:
  static constexpr const char* EVENT_BORN = "Event.Pickup.Born";  ///< entered "BORN"
  static constexpr const char* EVENT_DEAD = "Event.Pickup.Dead";  ///< entered "DEAD"
  /// How far, world units, and how long, seconds, a taken coin floats up.
  static constexpr float DEAD_RISE = 0.6f;
  static constexpr float DEAD_RISE_DURATION = 0.3f;

  /// "Event.Pickup.Born".
  std::string BornEvent() const override { return EVENT_BORN; }
  /// "Event.Pickup.Dead".
  std::string DeadEvent() const override { return EVENT_DEAD; }

  /// Base dead; a coin the hero took that has an animator also plays its dead action.
  void OnEnterDeadState() override;

 protected:
  /// A SHADOW from the factory at the hero's position and facing, handed to the run's counter.
  void spawnActorOnPickup(HeroActor* hero) override;
  /// Floats up DEAD_RISE in DEAD_RISE_DURATION of game time.
  virtual void playDeadAction();
};

}  // namespace nightwick

#pragma once
// Bonus gold (and the diamond, the same pickup with another look and value): thrown out by dying
// shadows and the bonus treasure, it falls as a solid body, and a solid touch by the hero already takes
// it. Five seconds after it came alive it settles: its body stops and its collider becomes a trigger,
// so it stays where it lies and the hero collects it by running through.
#include <string>

#include "actors/PickupActor.h"

namespace nightwick {

/// Bonus gold; see the file comment.
class BonusGoldActor : public PickupActor {
 public:
  static constexpr const char* EVENT_BORN = "Event.BonusGold.Born";  ///< entered "BORN"
  static constexpr const char* EVENT_DEAD = "Event.BonusGold.Dead";  ///< entered "DEAD"
  /// Seconds of game time after "ALIVE" before the pickup settles.
  static constexpr float SETTLE_DELAY = 5.0f;
  /// Seconds after a pick before it settles (so it stops pushing while its dead look plays).
  static constexpr float PICKED_SETTLE_DELAY = 0.1f;

  /// "Event.BonusGold.Born".
  std::string BornEvent() const override { return EVENT_BORN; }
  /// "Event.BonusGold.Dead".
  std::string DeadEvent() const override { return EVENT_DEAD; }

  /// Base alive; settles SETTLE_DELAY later.
  void OnEnterAliveState() override;

 protected:
  /// The coin's pick; settles PICKED_SETTLE_DELAY later.
  void killedByHero(HeroActor* hero) override;
};

}  // namespace nightwick

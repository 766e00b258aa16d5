#pragma once
// A power-up: taken by the hero it turns the hero into another skin (the moonlight form by default),
// which from the start skin also gives a second life. The transformation comes a tenth of a second
// after the pick, as a routine of the hero, so it comes however short the dead look. Like bonus gold
// it falls as a solid body and settles after five seconds; its float after a pick runs in real time,
// so it finishes while the transformation holds the game.
#include <cstdint>
#include <string>

#include "actors/PickupActor.h"
#include "nw/core/Handle.h"

namespace nightwick {

/// A power-up; see the file comment.
class PowerupActor : public PickupActor {
 public:
  static constexpr const char* EVENT_BORN = "Event.Powerup.Born";  ///< entered "BORN"
  static constexpr const char* EVENT_DEAD = "Event.Powerup.Dead";  ///< entered "DEAD"
  /// Seconds of game time after "ALIVE" before the pickup settles.
  static constexpr float SETTLE_DELAY = 5.0f;
  /// Seconds after a pick before it settles and the hero transforms.
  static constexpr float TRANSFORM_DELAY = 0.1f;

  /// "Event.Powerup.Born".
  std::string BornEvent() const override { return EVENT_BORN; }
  /// "Event.Powerup.Dead".
  std::string DeadEvent() const override { return EVENT_DEAD; }
  /// The hero id the hero turns into.
  int32_t TransformToHero() const { return _transformHeroId; }

  /// Base alive; settles SETTLE_DELAY later.
  void OnEnterAliveState() override;

  /// Serialized fields (after the base pickup's): "_transformHeroId".
  static void DescribeFields(nw::FieldTable<PowerupActor>& t);

  int32_t _transformHeroId = 10;  ///< the skin the hero turns into

 protected:
  /// The coin's pick; TRANSFORM_DELAY later it settles and the hero that took it powers up (the hero's
  /// routine, so it happens even when the power-up is gone by then).
  void killedByHero(HeroActor* hero) override;
  /// Floats up like a coin, in real time.
  void playDeadAction() override;
};

}  // namespace nightwick

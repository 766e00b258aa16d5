#pragma once
// The shadow killer: a lantern that hops across the stage to the mirrored place on the other side in
// four hops over 13.5 s and goes out when it gets there. Taken by the hero on the way it scores nothing
// and counts no coin; it removes the newest shadow.
#include <string>

#include "actors/BasePickupActor.h"
#include "nw/tween/Tween.h"

namespace nightwick {

/// The shadow-killer pickup; see the file comment.
class ShadowKillerPickup : public BasePickupActor {
 public:
  static constexpr const char* EVENT_BORN = "Event.ShadowKiller.Born";  ///< entered "BORN"
  static constexpr const char* EVENT_DEAD = "Event.ShadowKiller.Dead";  ///< entered "DEAD"
  /// The hop across: hops, height of each in world units, seconds in all.
  static constexpr int HOPS = 4;
  static constexpr float HOP_HEIGHT = 0.5f;
  static constexpr float HOP_DURATION = 13.5f;
  /// How far, world units, and how long, seconds, a taken shadow killer floats up.
  static constexpr float DEAD_RISE = 1.0f;
  static constexpr float DEAD_RISE_DURATION = 0.3f;

  /// "Event.ShadowKiller.Born".
  std::string BornEvent() const override { return EVENT_BORN; }
  /// "Event.ShadowKiller.Dead".
  std::string DeadEvent() const override { return EVENT_DEAD; }

  /// Base born; then the hop from (x, y) to (−x, y) starts (facing the way it goes), ending in Dead().
  void Born() override;
  /// Base born, then its born sound.
  void OnEnterBornState() override;
  /// Base dead; one the hero took that has an animator also floats up.
  void OnEnterDeadState() override;

 protected:
  /// Replaces the pick: the sound, the hop stops, and the run's counter counts the shadow killer and
  /// removes its newest shadow.
  void killedByHero(HeroActor* hero) override;

  nw::Tween _moveAction;  ///< the running hop
};

}  // namespace nightwick

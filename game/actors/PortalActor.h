#pragma once
// A portal: worth a good score if the hero reaches it within ten seconds of its opening; after that it
// closes by itself. Its dead event tells the two ends apart through IsKilledByHero.
#include <string>

#include "actors/BasePickupActor.h"

namespace nightwick {

/// A portal; see the file comment.
class PortalActor : public BasePickupActor {
 public:
  static constexpr const char* EVENT_BORN = "Event.Portal.Born";  ///< entered "BORN"
  static constexpr const char* EVENT_DEAD = "Event.Portal.Dead";  ///< entered "DEAD"
  /// Seconds of game time a portal stays open.
  static constexpr float LIFE_TIME = 10.0f;

  /// "Event.Portal.Born".
  std::string BornEvent() const override { return EVENT_BORN; }
  /// "Event.Portal.Dead".
  std::string DeadEvent() const override { return EVENT_DEAD; }

  /// Base alive; LIFE_TIME later a portal still "ALIVE" closes untaken.
  void OnEnterAliveState() override;
};

}  // namespace nightwick

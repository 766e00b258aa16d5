#pragma once
// The flying boss that a treasure releases. Only its event names live here so far: the timed spawner
// already follows the boss's birth and death to hold back the next treasure while a boss is out. The
// boss actor itself is not built yet; until it is, a picked treasure releases nothing.
namespace nightwick {

/// The flying boss; see the file comment.
class FlyMob {
 public:
  static constexpr const char* EVENT_BORN = "Event.FlyMob.Born";  ///< the boss entered "BORN"
  static constexpr const char* EVENT_DEAD = "Event.FlyMob.Dead";  ///< the boss entered "DEAD"
};

}  // namespace nightwick

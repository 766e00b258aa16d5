#pragma once
// The shadow-killer spawner: when the run's coin count has grown by more than `_SpawnOnPickupCount`
// since the last shadow killer was scheduled while at least `_SpawnOnMinShadowCount` shadows chase the
// hero (and a draw below `_Rate` allows it), a shadow killer comes 2 to 4 s later (by default).
#include <cstdint>

#include "stage/Spawner.h"

namespace nightwick {

/// The shadow-killer spawner; see the file comment.
class ShadowKillerSpawner : public Spawner {
 public:
  /// Whole seconds added at random to `_SpawnDelay`: from 0 to this, excluded.
  static constexpr int32_t EXTRA_DELAY_RANGE = 3;

  /// The coin count's change: onPickupCountChange with the new count.
  bool OnEvent(ILumEvent& event) override;
  /// The coin count at the last scheduled spawn.
  int32_t Counter() const { return _counter; }

  /// Serialized fields (after the spawner's): "_SpawnOnPickupCount", "_SpawnOnMinShadowCount",
  /// "_SpawnDelay".
  static void DescribeFields(nw::FieldTable<ShadowKillerSpawner>& t);

  int32_t _SpawnOnPickupCount = 7;     ///< coins beyond the last scheduled spawn's count, exclusive
  int32_t _SpawnOnMinShadowCount = 3;  ///< shadows that must be alive
  float _SpawnDelay = 2;               ///< base delay of a spawn, seconds

 protected:
  /// "Event.GameCounter.Pickup.Count.Change".
  void addEventsToList() const override;
  /// Schedules a spawn when both conditions and the rate allow, else logs why not.
  virtual void onPickupCountChange(int32_t count);

 private:
  int32_t _counter = 0;
};

}  // namespace nightwick

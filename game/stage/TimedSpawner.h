#pragma once
// The treasure spawner, which paces the boss cycle: every 3 s of game time it checks whether a treasure
// may come, which needs no treasure on the stage and no boss alive, `_SpawnOnPickupCount` more coins
// and `_SpawnDelay` more seconds since the last reset, and a draw below `_Rate`. Placing a treasure,
// the boss's birth and death and a treasure's death each reset the count and the clock. The special
// kind (the bonus treasure) is only offered while the run's retry by rewarded video is still open.
#include <cstdint>

#include "nw/core/Component.h"
#include "stage/Spawner.h"

namespace nightwick {

/// The treasure spawner; see the file comment.
class TimedSpawner : public Spawner {
 public:
  /// Seconds of game time between checks.
  static constexpr float CHECK_INTERVAL = 3.0f;

  /// The boss's and the treasures' events (see the file comment).
  bool OnEvent(ILumEvent& event) override;

  /// A treasure of this spawner is on the stage.
  bool SpawnedObjectLive() const { return _spawnedObjectLive; }
  /// The flying boss is alive.
  bool FlyMobLive() const { return _flymobLive; }
  /// Whether a treasure may come now (draws for `_Rate` when everything else holds).
  bool shouldSpawn();

  /// Serialized fields (after the spawner's): "_SpawnOnPickupCount", "_SpawnDelay".
  static void DescribeFields(nw::FieldTable<TimedSpawner>& t);

  int32_t _SpawnOnPickupCount = 7;  ///< coins since the last reset before the next treasure
  float _SpawnDelay = 2;            ///< seconds since the last reset before the next treasure

 protected:
  /// The base start; with `_SpawnOnStart` the clock starts now; then the check every CHECK_INTERVAL.
  void onStart() override;
  /// The base rule, and only while the run can still retry by rewarded video.
  bool shouldSpawnSpecial() override;
  /// The base spawn, then a reset.
  void spawn(int32_t positionIndex, ActorType spawnType, bool special) override;
  /// A treasure came: it is on the stage until its dead event.
  void onSpawned(Actor* actor) override;
  /// The boss's born and dead events, the treasure's and the bonus treasure's dead events.
  void addEventsToList() const override;

 private:
  void reset();
  double now() const;

  bool _spawnedObjectLive = false;
  bool _flymobLive = false;
  double _previousSpawnTime = 0;
  int32_t _previousPickupsOnSpawn = 0;
};

}  // namespace nightwick

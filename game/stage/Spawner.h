#pragma once
// Puts actors from the factory onto the stage at fixed spawn points: a point is drawn at random (never
// the one used last, when there is a choice), the kind is drawn from the ordinary kinds or, now and
// then and only so often in the spawner's life, from the special kinds, and the new actor stands
// exactly on the point, under the point's parent. The points are the spawner's children, or, with a
// spawn group, the level's points of that group in the shown rows. Subclasses decide when to spawn by
// the events they follow while enabled.
#include <cstdint>
#include <string>
#include <vector>

#include "actors/ActorType.h"
#include "framework/LumEventObserver.h"
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class GameObject;
}

namespace nightwick {

class Actor;

/// The base spawner; see the file comment.
class Spawner : public nw::Component, public ILumEventObserverEx {
 public:
  /// Most spawn points a spawner takes from the level.
  static constexpr size_t MAX_SPAWN_POINTS = 256;

  /// Registers with the event center.
  void OnEnable() override;
  /// Unregisters from the event center.
  void OnDisable() override;
  /// Has the factory make its templates ready (ActorFactory::PrepareTemplates), finds the spawn points,
  /// then onStart().
  void OnStart() override;

  /// Nothing in the base; true, so the event goes on to later observers.
  bool OnEvent(ILumEvent& event) override;
  /// The names addEventsToList() adds, built on first use.
  std::vector<std::string> InterestedEvents() const override;

  /// The spawn points; looked for again while there are none (a level may be built after the spawner
  /// starts).
  const std::vector<nw::Handle<nw::GameObject>>& SpawnPositions();
  /// Index of the point used by the last spawn, −1 before any.
  int32_t CurrentSpawnIndex() const { return _currentSpawnIndex; }
  /// Special spawns made so far in the spawner's life.
  int32_t SpecialCount() const { return _specialCounter; }

  /// Serialized fields: "_spawnPositions", "_SpawnGroup", "_StartUpPositionIndex", "_SpawnTypes",
  /// "_SpawnOnStart", "_RespawnDelay", "_Rate", "_SpecialTypes", "_SpecialRate", "_MaxSpecialCount".
  static void DescribeFields(nw::FieldTable<Spawner>& t);

  std::vector<nw::Handle<nw::GameObject>> _spawnPositions;  ///< the points; children or group when empty
  std::string _SpawnGroup;             ///< level spawn-point group ("coin", ...) used when no points are set
  int32_t _StartUpPositionIndex = -1;  ///< point of the first spawn when 0 or more; used once
  std::vector<ActorType> _SpawnTypes;  ///< ordinary kinds, one drawn per spawn
  bool _SpawnOnStart = false;          ///< spawn once at the end of the first frame
  float _RespawnDelay = 0;             ///< seconds before a taken coin is replaced; 0 or less: never
  float _Rate = 1;                     ///< chance that a due spawn happens (timed and shadow-killer spawners)
  std::vector<ActorType> _SpecialTypes;  ///< special kinds
  float _SpecialRate = 0.1f;             ///< chance that a spawn uses a special kind
  int32_t _MaxSpecialCount = 1;          ///< special spawns in the spawner's whole life

 protected:
  /// After the points are found on the first frame: with `_SpawnOnStart`, randomSpawn() at the end of
  /// the frame.
  virtual void onStart();
  /// False once the life-long allowance is used; else a draw below `_SpecialRate` with special kinds set.
  virtual bool shouldSpawnSpecial();
  /// randomSpawn(−1) with fewer than two points, else randomSpawn(the last point).
  virtual void randomSpawn();
  /// Spawns on `_StartUpPositionIndex` (once), else on a random point other than `previousPosition`
  /// (any point when it is negative or there is only one); skipped, with a warning, without points or
  /// kinds to draw from.
  void randomSpawn(int32_t previousPosition);
  /// Counts a special spawn, makes `spawnType` and stands it on point `positionIndex`, then
  /// onSpawned(actor); the index is recorded even when no actor came.
  virtual void spawn(int32_t positionIndex, ActorType spawnType, bool special);
  /// After each successful spawn; nothing in the base.
  virtual void onSpawned(Actor* actor);
  /// Adds the subclass's event names with addInterestedEvent; nothing in the base.
  virtual void addEventsToList() const;
  /// Starts the name list empty and lets addEventsToList() fill it.
  void initEventList() const;
  /// One more event name of interest.
  void addInterestedEvent(const std::string& name) const;

  int32_t _currentSpawnIndex = -1;
  int32_t _specialCounter = 0;

 private:
  void findSpawnPositions();

  mutable std::vector<std::string> _interestedEvents;
  mutable bool _eventsBuilt = false;
};

}  // namespace nightwick

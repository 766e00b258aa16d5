/*
 * Decides when the next treasure may come, from a repeating check, the coin count and the boss's
 * and treasures' events. The two live flags block the check while a treasure or the boss is there,
 * and events clear them. Every reset moves both baselines, the time and the coin count, to the
 * present.
 */
#include "stage/TimedSpawner.h"

#include "actors/BonusTreasureActor.h"
#include "actors/FlyMob.h"
#include "actors/GameCounter.h"
#include "actors/Treasure.h"
#include "nw/core/Engine.h"
#include "nw/core/Log.h"
#include "nw/core/Random.h"
#include "nw/core/Time.h"

namespace nightwick {

void TimedSpawner::DescribeFields(nw::FieldTable<TimedSpawner>& t) {
  t.Field("_SpawnOnPickupCount", &TimedSpawner::_SpawnOnPickupCount)
      .Field("_SpawnDelay", &TimedSpawner::_SpawnDelay);
}

double TimedSpawner::now() const {
  return GetTime().GameTime();
}

void TimedSpawner::onStart() {
  Spawner::onStart();
  if (_SpawnOnStart) _previousSpawnTime = now();
  RunRepeating(CHECK_INTERVAL, false, [this] {
    if (shouldSpawn()) randomSpawn(-1);
    return true;
  });
}

bool TimedSpawner::shouldSpawn() {
  if (_spawnedObjectLive || _flymobLive) return false;
  const GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  if (!counter) return false;
  // Added in 64 bits so a large baseline plus the count cannot overflow. With a reset at 10 coins
  // and a count of 7, 16 coins are refused and 17 pass.
  if (static_cast<int64_t>(counter->PickupPicked()) <
      static_cast<int64_t>(_previousPickupsOnSpawn) + _SpawnOnPickupCount)
    return false;
  if (now() <= _previousSpawnTime + _SpawnDelay) return false;
  // Drawn last, so a check that fails earlier uses up no random number.
  return GetEngine().Rng().Value() < _Rate;
}

bool TimedSpawner::shouldSpawnSpecial() {
  if (!Spawner::shouldSpawnSpecial()) return false;
  const GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  return counter && counter->CanRetryByAds();
}

void TimedSpawner::spawn(int32_t positionIndex, ActorType spawnType, bool special) {
  // The reset follows whether or not onSpawned was called, so a spawn that made nothing also waits
  // for new coins and the delay.
  Spawner::spawn(positionIndex, spawnType, special);
  reset();
}

void TimedSpawner::onSpawned(Actor*) {
  // Only a treasure that is really there holds the cycle: a kind the factory cannot make must not stop
  // every later treasure.
  _spawnedObjectLive = true;
}

void TimedSpawner::addEventsToList() const {
  addInterestedEvent(FlyMob::EVENT_BORN);
  addInterestedEvent(FlyMob::EVENT_DEAD);
  addInterestedEvent(Treasure::EVENT_DEAD);
  addInterestedEvent(BonusTreasureActor::EVENT_DEAD);
}

bool TimedSpawner::OnEvent(ILumEvent& event) {
  const std::string& name = event.Name();
  if (name == FlyMob::EVENT_BORN) {
    nw::Log::Info("Boss: {0}", "BORN");
    _flymobLive = true;
    reset();
  } else if (name == FlyMob::EVENT_DEAD) {
    nw::Log::Info("Boss: {0}", "DEAD");
    _flymobLive = false;
    reset();
  } else if (name == Treasure::EVENT_DEAD || name == BonusTreasureActor::EVENT_DEAD) {
    nw::Log::Info("Treasure Picked");
    _spawnedObjectLive = false;
    reset();
  } else {
    return Spawner::OnEvent(event);
  }
  return true;
}

void TimedSpawner::reset() {
  _previousSpawnTime = now();
  const GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  // Without a current game the baseline is 0, so coins are then counted from zero.
  _previousPickupsOnSpawn = counter ? counter->PickupPicked() : 0;
}

}  // namespace nightwick

/*
 * Turns pickup-count events into delayed spawns, using the base spawner for points and kinds.
 * `_counter` holds the count at the last scheduled spawn, and each new count is measured against
 * it.
 */
#include "stage/ShadowKillerSpawner.h"

#include "actors/GameCounter.h"
#include "framework/ComponentExtension.h"
#include "nw/core/Engine.h"
#include "nw/core/Log.h"
#include "nw/core/Random.h"

namespace nightwick {

void ShadowKillerSpawner::DescribeFields(nw::FieldTable<ShadowKillerSpawner>& t) {
  t.Field("_SpawnOnPickupCount", &ShadowKillerSpawner::_SpawnOnPickupCount)
      .Field("_SpawnOnMinShadowCount", &ShadowKillerSpawner::_SpawnOnMinShadowCount)
      .Field("_SpawnDelay", &ShadowKillerSpawner::_SpawnDelay);
}

void ShadowKillerSpawner::addEventsToList() const {
  addInterestedEvent(GameCounter::EVENT_PICKUP_COUNT_CHANGE);
}

bool ShadowKillerSpawner::OnEvent(ILumEvent& event) {
  if (event.Name() != GameCounter::EVENT_PICKUP_COUNT_CHANGE) return Spawner::OnEvent(event);
  if (const auto count = event.Body().As<int32_t>()) onPickupCountChange(*count);
  return true;
}

void ShadowKillerSpawner::onPickupCountChange(int32_t count) {
  const GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  const int32_t shadows = counter ? counter->ShadowCount() : 0;
  nw::Random& rng = GetEngine().Rng();
  // The subtraction is done in 64 bits so it cannot overflow. With `_counter` 0 and a threshold of
  // 7, a count of 7 fails and 8 passes; the rate is drawn only after that.
  if (count > 0 && static_cast<int64_t>(count) - _counter > _SpawnOnPickupCount && rng.Value() < _Rate &&
      shadows >= _SpawnOnMinShadowCount) {
    // Recorded when scheduling, not when spawning, so pickups during the delay already count
    // toward the next one.
    _counter = count;
    const float delay = _SpawnDelay + static_cast<float>(rng.Range(0, EXTRA_DELAY_RANGE));
    ComponentExtension::RunDelayed(
        this, [this] { randomSpawn(); }, delay);
    return;
  }
  nw::Log::Info("Not Ready: Pickup: {0}, Shadow: {1}", count, shadows);
}

}  // namespace nightwick

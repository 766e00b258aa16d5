/*
 * Listens for pickup deaths and schedules a replacement for each through randomSpawn; other events
 * go on to the base Spawner.
 */
#include "stage/PickupSpawner.h"

#include "actors/PickupActor.h"
#include "framework/ComponentExtension.h"
#include "nw/core/Log.h"

namespace nightwick {

void PickupSpawner::addEventsToList() const {
  addInterestedEvent(PickupActor::EVENT_DEAD);
}

bool PickupSpawner::OnEvent(ILumEvent& event) {
  if (event.Name() == PickupActor::EVENT_DEAD) {
    onPickupDead(event.Body().AsActor<PickupActor>());
    return true;
  }
  return Spawner::OnEvent(event);
}

void PickupSpawner::onPickupDead(PickupActor*) {
  // Zero or a negative delay turns respawning off.
  if (_RespawnDelay <= 0) return;
  nw::Log::Info("Respawn in : {0:F1}s", _RespawnDelay);
  // The index is read when the delay ends, not at the death.
  ComponentExtension::RunDelayed(
      this, [this] { randomSpawn(_currentSpawnIndex); }, _RespawnDelay);
}

}  // namespace nightwick

#pragma once
// The coin spawner: places the first coin when the run starts and, whenever a coin dies (whichever
// spawner made it), another one `_RespawnDelay` seconds later at a point other than the last.
#include "stage/Spawner.h"

namespace nightwick {

class PickupActor;

/// The coin spawner; see the file comment.
class PickupSpawner : public Spawner {
 public:
  /// A coin's death: onPickupDead with the coin.
  bool OnEvent(ILumEvent& event) override;

 protected:
  /// "Event.Pickup.Dead".
  void addEventsToList() const override;
  /// With a positive `_RespawnDelay`: logs it and spawns again after it, away from the last point.
  virtual void onPickupDead(PickupActor* pickup);
};

}  // namespace nightwick

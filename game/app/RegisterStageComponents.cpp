// Registers the component types of the stage: levels and their platforms, spawners, secret paths, the
// screen wrap, the camera and the scenery, in a fixed order; the game's one registration function
// calls this.
#include "nw/core/ComponentRegistry.h"
#include "stage/BoundaryZone.h"
#include "stage/CameraControl.h"
#include "stage/Cloud.h"
#include "stage/PickupSpawner.h"
#include "stage/Platform.h"
#include "stage/PlatformBuilder.h"
#include "stage/SceneAutoOrder.h"
#include "stage/SceneDecoration.h"
#include "stage/SecretPath.h"
#include "stage/SecretPathTrigger.h"
#include "stage/SecretSpaceTrigger.h"
#include "stage/ShadowKillerSpawner.h"
#include "stage/SpawnPoint.h"
#include "stage/StageControl.h"
#include "stage/TimedSpawner.h"

namespace nightwick {

/// Registers every stage component type with `registry` (needs the engine's physics and render types).
void RegisterStageComponents(nw::ComponentRegistry& registry) {
  registry.Register<PlatformBuilder>("PlatformBuilder");
  registry.Register<Platform>("Platform");
  registry.Register<SpawnPoint>("SpawnPoint");
  registry.Register<Spawner>("Spawner");
  registry.Register<PickupSpawner, Spawner>("PickupSpawner");
  registry.Register<TimedSpawner, Spawner>("TimedSpawner");
  registry.Register<ShadowKillerSpawner, Spawner>("ShadowKillerSpawner");
  registry.Register<SecretPath>("SecretPath");
  registry.Register<SecretPathTrigger>("SecretPathTrigger");
  registry.Register<SecretSpaceTrigger>("SecretSpaceTrigger");
  registry.Register<BoundaryZone>("BoundaryZone");
  registry.Register<CameraControl>("CameraControl");
  registry.Register<StageControl>("StageControl");
  registry.Register<Cloud>("Cloud");
  registry.Register<SceneDecoration>("SceneDecoration");
  registry.Register<SceneAutoOrder>("SceneAutoOrder");
}

}  // namespace nightwick

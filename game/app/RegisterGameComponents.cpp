// The game's component types in a fixed order: actors and helpers, the hero and sprite services, the
// stage, the screens, then the application, scene controllers, settings and audio.
#include "app/RegisterGameComponents.h"

#include "actors/GameCounter.h"
#include "app/AttractMode.h"
#include "app/ChampionshipScene.h"
#include "app/DemoPilot.h"

#include "app/GameApplication.h"
#include "app/GameScene.h"
#include "app/HomeScene.h"
#include "app/LoadingScene.h"
#include "app/SceneControl.h"
#include "audio/AudioController.h"
#include "audio/KetAudioSource.h"
#include "data/DataConfig.h"
#include "data/QualityManager.h"
#include "nw/core/ComponentRegistry.h"

namespace nightwick {

// These four are declared here by hand instead of through a header, so a changed signature in a
// defining file shows up only as a link error.
void RegisterActorComponents(nw::ComponentRegistry& registry);
void RegisterHeroComponents(nw::ComponentRegistry& registry);
void RegisterStageComponents(nw::ComponentRegistry& registry);
void RegisterUIComponents(nw::ComponentRegistry& registry);

void RegisterGameComponents(nw::ComponentRegistry& registry) {
  // Must run before the hero registration, because HeroActor names Actor as its base.
  RegisterActorComponents(registry);
  RegisterHeroComponents(registry);
  RegisterStageComponents(registry);
  RegisterUIComponents(registry);
  registry.Register<GameApplication>("GameApplication");
  // Base of the scene controllers below, so it goes first.
  registry.Register<SceneControl>("SceneControl");
  registry.Register<LoadingScene, SceneControl>("LoadingScene");
  registry.Register<HomeScene, SceneControl>("HomeScene");
  registry.Register<GameScene, SceneControl>("GameScene");
  // Builds on GameScene and not directly on SceneControl, which makes the order SceneControl,
  // GameScene, ChampionshipScene binding.
  registry.Register<ChampionshipScene, GameScene>("ChampionshipScene");
  registry.Register<AttractMode>("AttractMode");
  registry.Register<DemoPilot>("DemoPilot");
  // Its header lives with the actors, but it is registered here and not in
  // RegisterActorComponents; adding it there too would register it twice.
  registry.Register<GameCounter>("GameCounter");
  registry.Register<DataConfig>("DataConfig");
  registry.Register<QualityManager>("QualityManager");
  registry.Register<KetAudioSource>("KetAudioSource");
  registry.Register<AudioController>("AudioController");
}

}  // namespace nightwick

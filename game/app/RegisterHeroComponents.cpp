// Registers the component types of the hero, its movement and input pad, and the sprite and material
// services, in a fixed order; the game's one registration function calls this after the actors'.
#include "actors/Foot.h"
#include "actors/GamePad.h"
#include "actors/HeroActor.h"
#include "actors/HeroAnimationState.h"
#include "actors/MoveBehaviour.h"
#include "nw/core/ComponentRegistry.h"
#include "stage/ManualRendererQueue.h"
#include "stage/MaterialsManager.h"
#include "stage/SpriteManager.h"
#include "stage/SpriteOutline.h"

namespace nightwick {

/// Registers every hero, pad and sprite-service component type with `registry` (needs "Actor" and the UI
/// types first).
void RegisterHeroComponents(nw::ComponentRegistry& registry) {
  registry.Register<HeroActor, Actor>("HeroActor");
  registry.Register<HeroAnimationState>("HeroAnimationState");
  registry.Register<MoveBehaviour>("MoveBehaviour");
  registry.Register<Foot>("Foot");
  registry.Register<GamePad>("GamePad");
  registry.Register<SpriteManager>("SpriteManager");
  registry.Register<MaterialsManager>("MaterialsManager");
  registry.Register<ManualRendererQueue>("ManualRendererQueue");
  registry.Register<SpriteOutline>("SpriteOutline");
}

}  // namespace nightwick

// Registers the component types of the actors (mobs, shadows and their recorder among them) and of the
// shared helpers (shake, timers, pool), in a fixed order; the game's one registration function calls
// this.
#include "actors/Actor.h"
#include "actors/ActorAnimationState.h"
#include "actors/ActorFactory.h"
#include "actors/DebugShadowKeys.h"
#include "actors/MobActor.h"
#include "actors/ShadowActor.h"
#include "actors/StateRecorder.h"
#include "framework/ObjectPool.h"
#include "framework/ShakeAction.h"
#include "framework/TimeToLiveBehaviour.h"
#include "framework/TimerBehaviour.h"
#include "nw/core/ComponentRegistry.h"

namespace nightwick {

/// Registers every actor and helper component type with `registry`.
void RegisterActorComponents(nw::ComponentRegistry& registry) {
  registry.Register<Actor>("Actor");
  registry.Register<ActorAnimationState>("ActorAnimationState");
  registry.Register<ActorFactory>("ActorFactory");
  registry.Register<MobActor, Actor>("MobActor");
  registry.Register<ShadowActor, MobActor>("ShadowActor");
  registry.Register<StateRecorder>("StateRecorder");
  registry.Register<DebugShadowKeys>("DebugShadowKeys");
  registry.Register<ShakeAction>("ShakeAction");
  registry.Register<TimerBehaviour>("TimerBehaviour");
  registry.Register<TimeToLiveBehaviour, TimerBehaviour>("TimeToLiveBehaviour");
  registry.Register<ObjectPool>("ObjectPool");
  registry.Register<SimplePoolableBehaviour>("SimplePoolableBehaviour");
  registry.Register<RecycleBin>("RecycleBin");
}

}  // namespace nightwick

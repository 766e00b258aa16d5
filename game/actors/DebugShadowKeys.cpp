/*
 * Turns three development keys into calls on the run's hero and GameCounter, which are looked up
 * afresh at each press. A placed shadow is handed to the same counter that the remove key asks to
 * drop its last one.
 */
#include "actors/DebugShadowKeys.h"

#include "actors/ActorFactory.h"
#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "actors/ShadowActor.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/input/Input.h"

namespace nightwick {

void DebugShadowKeys::OnUpdate() {
  const nw::Input* input = GetEngine().Get<nw::Input>();
  if (!input) return;
  if (input->KeyPressed(PLACE_SHADOW_KEY)) PlaceShadow();
  if (input->KeyPressed(REMOVE_SHADOW_KEY))
    if (GameCounter* counter = GameCounter::CurrentGame(GetWorld())) counter->RemoveLastShadow();
  if (input->KeyPressed(INVINCIBLE_KEY))
    if (HeroActor* hero = HeroActor::ActiveHero(GetWorld())) hero->SetInvincible(!hero->IsInvincible());
}

ShadowActor* DebugShadowKeys::PlaceShadow() {
  HeroActor* hero = HeroActor::ActiveHero(GetWorld());
  GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  ActorFactory* factory = ActorFactory::Instance(GetWorld());
  if (!hero || !counter || !factory) return nullptr;
  Actor* actor = factory->CreateActor(ActorType::SHADOW);  // the factory logs a missing kind
  // The factory returns a plain Actor. If it is not a ShadowActor the cast gives nullptr, and the
  // object just made is destroyed so that it does not stay behind in the world.
  auto* shadow = dynamic_cast<ShadowActor*>(actor);
  if (!shadow) {
    if (actor) GetWorld().Destroy(&actor->Object());
    return nullptr;
  }
  shadow->Object().SetPosition(hero->Object().Position());
  shadow->Object().SetLocalScale(hero->Object().LocalScale());
  // The shadow already has the hero's place and scale when the counter receives it.
  counter->AddShadow(shadow);
  return shadow;
}

}  // namespace nightwick

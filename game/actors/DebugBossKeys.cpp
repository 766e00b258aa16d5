/*
 * Polls the treasure key on each update and puts a chest from the factory on the active hero.
 */
#include "actors/DebugBossKeys.h"

#include "actors/ActorFactory.h"
#include "actors/HeroActor.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/input/Input.h"

namespace nightwick {

void DebugBossKeys::OnUpdate() {
  const nw::Input* input = GetEngine().Get<nw::Input>();
  if (input && input->KeyPressed(PLACE_TREASURE_KEY)) PlaceTreasure();
}

Actor* DebugBossKeys::PlaceTreasure() {
  HeroActor* hero = HeroActor::ActiveHero(GetWorld());
  ActorFactory* factory = ActorFactory::Instance(GetWorld());
  // Checked before the factory is asked, so no chest is made that could not be placed.
  if (!hero || !factory) return nullptr;
  Actor* treasure = factory->CreateActor(ActorType::PICKUP_TREASURE);  // the factory logs a missing kind
  if (treasure) treasure->Object().SetPosition(hero->Object().Position());
  return treasure;
}

}  // namespace nightwick

/*
 * Counts the pick and plays its sound first, so a chest that releases nothing still scores. The
 * actor is then made by the factory, and only a MobActor is placed and sent after the hero.
 */
#include "actors/Treasure.h"

#include "actors/ActorFactory.h"
#include "actors/GameCounter.h"
#include "actors/MobActor.h"
#include "audio/AudioController.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"

namespace nightwick {

void Treasure::DescribeFields(nw::FieldTable<Treasure>& t) {
  t.Field("_SpawnPosition", &Treasure::_SpawnPosition);
}

void Treasure::OnEnterBornState() {
  BasePickupActor::OnEnterBornState();
  if (AudioController* audio = AudioController::Instance(GetWorld()))
    audio->PlaySound(SoundEnum::GAMEPLAY_TREASURE_BORN_16);
}

void Treasure::killedByHero(HeroActor* hero) {
  if (GameCounter* c = counter()) c->PickPickup(Type(), _score);
  playPickSound();
  if (_ActorToSpawn == ActorType::UNKNOWN) {
    nw::Log::Info("Treasure: releases nothing");
    return;
  }
  ActorFactory* factory = ActorFactory::Instance(GetWorld());
  // Without a factory the actor is null, the cast below yields null too, and the method ends
  // there.
  Actor* actor = factory ? factory->CreateActor(_ActorToSpawn) : nullptr;  // the factory logs a missing kind
  auto* mob = dynamic_cast<MobActor*>(actor);
  if (!mob) return;  // anything else stays as the factory made it
  nw::Log::Info("Treasure: releases {0}", ActorTypeName(_ActorToSpawn));
  const nw::GameObject* at = _SpawnPosition.Get();
  // The place is set before the follow starts, so the mob sets off from its spawn point.
  mob->Object().SetPosition(at ? at->Position() : Object().Position());
  mob->StartFollowHero(hero, mob->DelayMove());
}

}  // namespace nightwick

// Registers the component types of the actors (mobs, shadows and their recorder, minions with their
// movement behaviours and groups, the pickups) and of
// the shared helpers (shake, timers, pool), in a fixed order; the game's one registration function
// calls this.
#include "actors/Actor.h"
#include "actors/ActorAnimationState.h"
#include "actors/ActorFactory.h"
#include "actors/BasePickupActor.h"
#include "actors/BatMoveBehaviour.h"
#include "actors/BonusGoldActor.h"
#include "actors/BonusTreasureActor.h"
#include "actors/CurseActor.h"
#include "actors/DebugBossKeys.h"
#include "actors/DebugShadowKeys.h"
#include "actors/FlyMob.h"
#include "actors/MinionActor.h"
#include "actors/MinionMoveBehaviour.h"
#include "actors/MobActor.h"
#include "actors/MobGroup.h"
#include "actors/ObstacleDropBehaviour.h"
#include "actors/PatrolBehaviour.h"
#include "actors/PickupActor.h"
#include "actors/PortalActor.h"
#include "actors/PowerupActor.h"
#include "actors/ShadowActor.h"
#include "actors/ShadowKillerPickup.h"
#include "actors/Skill.h"
#include "actors/SpeedCurseSkill.h"
#include "actors/StateRecorder.h"
#include "actors/SummonBat.h"
#include "actors/SummonFireTrap.h"
#include "actors/SummonLaser.h"
#include "actors/SummonObstacle.h"
#include "actors/SummonSkill.h"
#include "actors/SummonSkillBehaviour.h"
#include "actors/Treasure.h"
#include "framework/ObjectPool.h"
#include "framework/ShakeAction.h"
#include "framework/TimeToLiveBehaviour.h"
#include "framework/TimerBehaviour.h"
#include "nw/core/ComponentRegistry.h"

namespace nightwick {

/// Registers every actor and helper component type with `registry`.
void RegisterActorComponents(nw::ComponentRegistry& registry) {
  // The second template argument names the registered base type. Throughout this list a base
  // stands above the types that name it, and a new entry should keep to that. Actor comes first
  // because mobs and pickups both build on it, and the hero registration that runs later names it
  // too.
  registry.Register<Actor>("Actor");
  registry.Register<ActorAnimationState>("ActorAnimationState");
  registry.Register<ActorFactory>("ActorFactory");
  registry.Register<MobActor, Actor>("MobActor");
  // Shadows and minions are siblings under MobActor; neither names the other as its base.
  registry.Register<ShadowActor, MobActor>("ShadowActor");
  registry.Register<MinionActor, MobActor>("MinionActor");
  // The movement behaviours form a chain of their own beside the actors: this base first, then
  // bat, obstacle drop and patrol.
  registry.Register<MinionMoveBehaviour>("MinionMoveBehaviour");
  registry.Register<BatMoveBehaviour, MinionMoveBehaviour>("BatMoveBehaviour");
  registry.Register<ObstacleDropBehaviour, MinionMoveBehaviour>("ObstacleDropBehaviour");
  registry.Register<PatrolBehaviour, MinionMoveBehaviour>("PatrolBehaviour");
  registry.Register<MobGroup>("MobGroup");
  registry.Register<FlyMob, MobActor>("FlyMob");
  // Sits one level deeper than FlyMob: CurseActor to MinionActor to MobActor to Actor, so it has
  // to follow all three.
  registry.Register<CurseActor, MinionActor>("CurseActor");
  // Start of the skill chain, which does not build on Actor.
  registry.Register<Skill>("Skill");
  registry.Register<SpeedCurseSkill, Skill>("SpeedCurseSkill");
  registry.Register<SummonSkill, Skill>("SummonSkill");
  // Registered without a base, so despite the similar name it is not tied to Skill or SummonSkill.
  // The four summon types below hang from this one.
  registry.Register<SummonSkillBehaviour>("SummonSkillBehaviour");
  registry.Register<SummonBat, SummonSkillBehaviour>("SummonBat");
  registry.Register<SummonLaser, SummonSkillBehaviour>("SummonLaser");
  registry.Register<SummonFireTrap, SummonSkillBehaviour>("SummonFireTrap");
  registry.Register<SummonObstacle, SummonSkillBehaviour>("SummonObstacle");
  registry.Register<StateRecorder>("StateRecorder");
  registry.Register<DebugShadowKeys>("DebugShadowKeys");
  registry.Register<DebugBossKeys>("DebugBossKeys");
  // Root of the pickups. Some types below extend it directly, others go through PickupActor.
  registry.Register<BasePickupActor, Actor>("BasePickupActor");
  registry.Register<PickupActor, BasePickupActor>("PickupActor");
  // Gold and power-ups name PickupActor, the more derived type, so that line has to stay above
  // them.
  registry.Register<BonusGoldActor, PickupActor>("BonusGoldActor");
  registry.Register<PowerupActor, PickupActor>("PowerupActor");
  // From here to BonusTreasureActor the pickups name BasePickupActor and skip PickupActor.
  registry.Register<PortalActor, BasePickupActor>("PortalActor");
  registry.Register<ShadowKillerPickup, BasePickupActor>("ShadowKillerPickup");
  registry.Register<Treasure, BasePickupActor>("Treasure");
  registry.Register<BonusTreasureActor, BasePickupActor>("BonusTreasureActor");
  registry.Register<ShakeAction>("ShakeAction");
  registry.Register<TimerBehaviour>("TimerBehaviour");
  // The only helper here with a registered base, so TimerBehaviour must stay above it.
  registry.Register<TimeToLiveBehaviour, TimerBehaviour>("TimeToLiveBehaviour");
  registry.Register<ObjectPool>("ObjectPool");
  // This type and RecycleBin have no header of their own name in the includes; they arrive through
  // one of the others.
  registry.Register<SimplePoolableBehaviour>("SimplePoolableBehaviour");
  registry.Register<RecycleBin>("RecycleBin");
}

}  // namespace nightwick

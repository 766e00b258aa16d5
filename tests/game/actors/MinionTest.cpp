// Minions: the movement behaviour starts once, on the first entry into "ALIVE", towards the summoner's
// target; a target left of the middle turns the minion left; the boss's death kills the minions that
// are meant to die with it and no others.
#include <gtest/gtest.h>

#include <string>

#include "ActorTestFixture.h"
#include "actors/FlyMob.h"
#include "actors/HeroActor.h"
#include "actors/MinionActor.h"
#include "actors/MinionMoveBehaviour.h"
#include "nw/core/GameObject.h"

using namespace nightwick;

namespace {

/// Remembers every target it was sent to.
class RecordingBehaviour : public MinionMoveBehaviour {
 public:
  std::vector<nw::Vec3> targets;
  void MoveToTargetPosition(nw::Vec3 t) override { targets.push_back(t); }
};

struct Minions : actortest::ActorFixture, ::testing::Test {
  Minions() { engine->Registry().Register<RecordingBehaviour, MinionMoveBehaviour>("RecordingBehaviour"); }

  /// A minion on a fresh object, through its first frame ("BORN").
  MinionActor* Make(bool killedOnBossDeath = true, RecordingBehaviour** behaviour = nullptr) {
    nw::GameObject* o = World().CreateObject("Minion");
    auto* m = o->AddComponent<MinionActor>();
    m->_killedOnBossDeath = killedOnBossDeath;
    if (behaviour) {
      *behaviour = o->AddComponent<RecordingBehaviour>();
      m->_moveBehaviour = nw::Handle<MinionMoveBehaviour>(*behaviour);
    }
    Frames(1);
    return m;
  }
  static void Alive(MinionActor* m) { m->OnEnterAnimationState(nullptr, Actor::ANIMATION_STATE_ALIVE); }
  static std::string State(const MinionActor* m) {
    return m->CurrentState() ? m->CurrentState()->StateName() : "";
  }
  void Fire(const char* event) { LumControlCenter::Instance().FireEvent(event, {}); }
};

TEST_F(Minions, BehaviourStartsOnceTowardsTheTargetOnTheFirstAlive) {
  RecordingBehaviour* behaviour = nullptr;
  MinionActor* m = Make(true, &behaviour);
  m->SetTargetPosition({10, 1.5f, 0});
  EXPECT_TRUE(behaviour->targets.empty()) << "a born minion waits for its animator";
  Alive(m);
  ASSERT_EQ(behaviour->targets.size(), 1u);
  EXPECT_FLOAT_EQ(behaviour->targets[0].x, 10);
  EXPECT_FLOAT_EQ(behaviour->targets[0].y, 1.5f);
  // Frozen by the hero's death and back again: the path is not started a second time.
  Fire(HeroActor::EVENT_DEAD);
  Fire(HeroActor::EVENT_REVIVE);
  Fire(HeroActor::EVENT_REVIVE_DONE);
  EXPECT_EQ(State(m), Actor::STATE_ALIVE);
  EXPECT_EQ(behaviour->targets.size(), 1u);

  MinionActor* still = Make();  // no behaviour: stays where it was put
  still->Object().SetPosition({1, 2, 0});
  Alive(still);
  Frames(3);
  EXPECT_FLOAT_EQ(still->Object().Position().x, 1);
  EXPECT_FLOAT_EQ(still->Object().Position().y, 2);
}

TEST_F(Minions, TargetLeftOfTheMiddleFacesLeftOtherwiseFacingStays) {
  struct Case {
    float templateFacing, targetX, facing;
  };
  const Case cases[] = {{1, -10, -1}, {1, 10, 1}, {-1, 10, -1}, {1, 0, 1}, {-1, -0.5f, -1}};
  for (const Case& c : cases) {
    MinionActor* m = Make();
    m->Object().SetLocalScale({c.templateFacing, 1, 1});
    m->SetTargetPosition({c.targetX, 0, 0});
    EXPECT_FLOAT_EQ(m->Object().LocalScale().x, c.facing)
        << "template " << c.templateFacing << ", x " << c.targetX;
    EXPECT_FLOAT_EQ(m->TargetPosition().x, c.targetX);
  }
}

TEST_F(Minions, BossDeathKillsOnlyTheMinionsMeantToDieWithIt) {
  Listen(MinionActor::EVENT_DEAD);
  MinionActor* withBoss = Make(true);
  MinionActor* stays = Make(false);
  MinionActor* bornOne = Make(true);  // still "BORN" when the boss dies
  Alive(withBoss);
  Alive(stays);
  Fire(FlyMob::EVENT_DEAD);
  EXPECT_EQ(State(withBoss), Actor::STATE_DEAD);
  EXPECT_EQ(State(bornOne), Actor::STATE_DEAD);
  EXPECT_EQ(State(stays), Actor::STATE_ALIVE);
  EXPECT_EQ(trace.Count(MinionActor::EVENT_DEAD), 2u);
  // A second boss's death does not kill the dead ones again; the hero's events still reach the survivor.
  Fire(FlyMob::EVENT_DEAD);
  EXPECT_EQ(trace.Count(MinionActor::EVENT_DEAD), 2u);
  Fire(HeroActor::EVENT_DEAD);
  EXPECT_EQ(State(stays), MobActor::STATE_HERO_DEAD);
  nw::Handle<MinionActor> gone(withBoss), kept(stays);
  Frames(1);  // without an animator a dead minion goes at the end of the frame
  EXPECT_EQ(gone.Get(), nullptr);
  EXPECT_NE(kept.Get(), nullptr);
}

}  // namespace

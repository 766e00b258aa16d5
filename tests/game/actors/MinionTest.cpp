// Minions: the movement behaviour starts once, on the first entry into "ALIVE", towards the summoner's
// target; a target left of the middle turns the minion left; the boss's death kills the minions that
// are meant to die with it and no others; the bat's flight to its row and across, and the obstacle's
// drop onto its mark that hands the body to gravity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ActorTestFixture.h"
#include "actors/BatMoveBehaviour.h"
#include "actors/FlyMob.h"
#include "actors/HeroActor.h"
#include "actors/MinionActor.h"
#include "actors/MinionMoveBehaviour.h"
#include "actors/ObstacleDropBehaviour.h"
#include "nw/anim/Animator.h"
#include "nw/core/GameObject.h"
#include "nw/physics/Rigidbody2D.h"
#include "nw/tween/Tweens.h"

using namespace nightwick;

namespace {

/// Remembers every target it was sent to.
class RecordingBehaviour : public MinionMoveBehaviour {
 public:
  std::vector<nw::Vec3> targets;
  void MoveToTargetPosition(nw::Vec3 t) override { targets.push_back(t); }
};

struct Minions : actortest::ActorFixture, ::testing::Test {
  Minions() {
    engine->Registry().Register<RecordingBehaviour, MinionMoveBehaviour>("RecordingBehaviour");
    engine->AddModule(std::make_unique<nw::Tweens>(*engine));
  }
  /// Runs `seconds` of game time in frames of 1/64 s.
  void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds * 64)), 1.0 / 64); }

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

TEST_F(Minions, BatRisesToItsRowThenCrossesTheScreen) {
  nw::GameObject* o = World().CreateObject("Bat");
  o->SetPosition({0.5f, 0, 0});
  auto* bat = o->AddComponent<MinionActor>();
  bat->_moveBehaviour = nw::Handle<MinionMoveBehaviour>(o->AddComponent<BatMoveBehaviour>());
  Frames(1);
  bat->SetTargetPosition({-10, 1.5f, 0});
  EXPECT_FLOAT_EQ(o->LocalScale().x, -1) << "flying off to the left, it faces left";
  Alive(bat);
  struct Sample {
    double at;
    float x, y;
  };
  // 2 s to the row at x 0.5, then 10 s at an even pace to x -10.
  const Sample samples[] = {
      {1, 0.5f, 0.75f}, {2, 0.5f, 1.5f}, {7, -4.75f, 1.5f}, {12, -10, 1.5f}, {13, -10, 1.5f}};
  double now = 0;
  for (const Sample& s : samples) {
    Run(s.at - now);
    now = s.at;
    EXPECT_NEAR(o->Position().x, s.x, 0.05) << "at " << s.at << " s";
    EXPECT_NEAR(o->Position().y, s.y, 0.05) << "at " << s.at << " s";
  }
}

TEST_F(Minions, ObstacleDropsOntoItsMarkThenGravityTakesIt) {
  Write("animators/obstacle.json",
        R"({"states": [{"name": "Born"}, {"name": "Alive"}, {"name": "DropReady"}]})");
  nw::GameObject* o = World().CreateObject("Obstacle");
  o->SetPosition({1, 9, 0});
  auto* body = o->AddComponent<nw::Rigidbody2D>();
  body->SetBodyType(nw::BodyType::Kinematic);
  nw::GameObject* look = World().CreateObject("Body", o);
  auto* animator = look->AddComponent<nw::Animator>();
  animator->SetController(nw::AssetRef{"animators/obstacle"});
  auto* obstacle = o->AddComponent<MinionActor>();
  obstacle->_bodyAnimator = nw::Handle<nw::Animator>(animator);
  obstacle->_moveBehaviour = nw::Handle<MinionMoveBehaviour>(o->AddComponent<ObstacleDropBehaviour>());
  Frames(1);
  obstacle->SetTargetPosition({1, -0.5f, 0});
  Alive(obstacle);
  const auto lines = Lines(nw::LogLevel::Info);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ObstacleDropBehaviour: Drop"), lines.end());
  Run(0.5);
  EXPECT_GT(o->Position().y, -0.5f);
  EXPECT_LT(o->Position().y, 9);
  EXPECT_TRUE(body->IsKinematic()) << "on its way down the drop is the tween's";
  EXPECT_NE(animator->GetCurrentStateInfo().name, "DropReady");
  Run(0.6);
  EXPECT_NEAR(o->Position().x, 1, 1e-4);
  EXPECT_NEAR(o->Position().y, -0.5f, 1e-4);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "DropReady");
  EXPECT_EQ(body->GetBodyType(), nw::BodyType::Dynamic) << "from its mark on it falls like any loose body";
}

}  // namespace

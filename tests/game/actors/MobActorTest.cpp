// The mob base: how the hero's events freeze and resume a mob from each state, the first entry into
// "ALIVE", death with and without an animator, and bonus drops with their push.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ActorTestFixture.h"
#include "actors/ActorFactory.h"
#include "actors/HeroActor.h"
#include "actors/MobActor.h"
#include "nw/core/GameObject.h"
#include "nw/physics/Rigidbody2D.h"

using namespace nightwick;

namespace {

/// A mob that counts its first entries into "ALIVE" and can be put into any of its states.
class TestMob : public MobActor {
 public:
  int firstTimes = 0;
  void onEnterAliveStateFirstTime() override { ++firstTimes; }
  void PrepareToDie() { switchState(createPrepareToDeadState()); }
  // Plays the part of the animator's report. The animator argument is null, so the state name
  // alone has to drive the change.
  void Animator(const std::string& state) { OnEnterAnimationState(nullptr, state); }
  using MobActor::spawnBonusAtPosition;
};

struct Mobs : actortest::ActorFixture, ::testing::Test {
  Mobs() {
    engine->Registry().Register<TestMob, MobActor>("TestMob");
    nw::GameObject* o = World().CreateObject("Mob");
    mob = o->AddComponent<TestMob>();
    Frames(1);  // first frame: "BORN"
  }
  void Fire(const char* event) { LumControlCenter::Instance().FireEvent(event, {}); }
  std::string State() const { return mob->CurrentState() ? mob->CurrentState()->StateName() : ""; }

  TestMob* mob = nullptr;
};

// One mob goes through all rows, so each row starts from the state the row before left behind;
// inserting or moving a row changes what the later ones test.
TEST_F(Mobs, HeroEventsMoveTheMobOnlyFromTheStateTheyFit) {
  struct Step {
    const char* event;  // nullptr: the mob's animator enters "Alive"
    const char* after;
  };
  const Step steps[] = {
      {HeroActor::EVENT_DEAD, Actor::STATE_BORN},  // a born mob waits for its animator
      {nullptr, Actor::STATE_ALIVE},
      {HeroActor::EVENT_REVIVE_DONE, Actor::STATE_ALIVE},
      {HeroActor::EVENT_DEAD, MobActor::STATE_HERO_DEAD},
      {HeroActor::EVENT_REVIVE_DONE, MobActor::STATE_HERO_DEAD},  // the revive itself was missed
      {HeroActor::EVENT_TRANSFORM, MobActor::STATE_HERO_DEAD},
      {HeroActor::EVENT_REVIVE, MobActor::STATE_HERO_REVIVE},
      {HeroActor::EVENT_REVIVE_READY, MobActor::STATE_HERO_REVIVE},
      {HeroActor::EVENT_REVIVE_DONE, Actor::STATE_ALIVE},
      {HeroActor::EVENT_TRANSFORM_DONE, Actor::STATE_ALIVE},
      {HeroActor::EVENT_TRANSFORM, MobActor::STATE_HERO_TRANSFORM},
      {HeroActor::EVENT_DEAD, MobActor::STATE_HERO_TRANSFORM},
      {HeroActor::EVENT_TRANSFORM_READY, MobActor::STATE_HERO_TRANSFORM},
      {HeroActor::EVENT_TRANSFORM_DONE, Actor::STATE_ALIVE},
      {HeroActor::EVENT_DEAD, MobActor::STATE_HERO_DEAD},
      {HeroActor::EVENT_REVIVE, MobActor::STATE_HERO_REVIVE},
      {HeroActor::EVENT_REVIVE_DONE, Actor::STATE_ALIVE},
  };
  int i = 0;
  for (const Step& s : steps) {
    if (s.event)
      Fire(s.event);
    else
      mob->Animator(Actor::ANIMATION_STATE_ALIVE);
    EXPECT_EQ(State(), s.after) << "step " << i << ": " << (s.event ? s.event : "animator Alive");
    EXPECT_EQ(mob->IsLive(), State() == Actor::STATE_ALIVE) << "step " << i;
    ++i;
  }
  // Four entries into "ALIVE": the animator's, the first revive, the transform and the second
  // revive. Events that arrive while the mob is already alive do not enter the state again and are
  // not counted.
  EXPECT_EQ(mob->AliveCount(), 4);
  EXPECT_EQ(mob->firstTimes, 1) << "coming back after the hero is not a first time";

  // A dying mob must ignore the hero's events: being frozen or resumed here would bring it back to
  // "ALIVE" and cancel its death.
  mob->PrepareToDie();
  EXPECT_TRUE(mob->IsDying());
  for (const char* e : {HeroActor::EVENT_DEAD, HeroActor::EVENT_REVIVE_DONE, HeroActor::EVENT_TRANSFORM_DONE})
    Fire(e);
  EXPECT_EQ(State(), MobActor::STATE_PREPARE_TO_DEAD);
  EXPECT_FALSE(mob->IsLive());
}

TEST_F(Mobs, ADisabledMobHearsNothingAndAMobWithoutAnimatorGoesWhenDead) {
  mob->GoAlive();
  // While disabled the mob misses the hero's death, and enabling it again does not catch up on the
  // event.
  mob->SetEnabled(false);
  Fire(HeroActor::EVENT_DEAD);
  EXPECT_EQ(State(), Actor::STATE_ALIVE);
  mob->SetEnabled(true);
  Listen(Actor::EVENT_DEAD);
  mob->Dead();
  EXPECT_EQ(trace.Count(Actor::EVENT_DEAD), 1u);
  EXPECT_EQ(trace.seen.back().body.AsActor<TestMob>(), mob);
  // A handle turns empty once its object is destroyed, whereas the plain pointer would dangle and
  // could not be tested after the frame.
  const nw::Handle<TestMob> handle(mob);
  EXPECT_TRUE(handle) << "removed at the end of the frame, not at once";
  Frames(1);
  EXPECT_FALSE(handle);
}

TEST_F(Mobs, BonusDropsArePushedUpTurnedByTheAngle) {
  Write("templates/test/Diamond.json",
        R"({"name": "Diamond", "components": [{"type": "Actor", "_actorType": "DIAMOND"},
            {"type": "Rigidbody2D", "_Mass": 1}]})");
  nw::GameObject* f = World().CreateObject("Factory");
  // Inactive until the groups are set, so the factory wakes up with its one kind, DIAMOND, in
  // place.
  f->SetActive(false);
  f->AddComponent<ActorFactory>()->_ActorTypeGroups = {{ActorType::DIAMOND, {{"templates/test/Diamond"}}}};
  f->SetActive(true);

  struct Case {
    float angle;
    bool random;
  };
  // With a step of 0.02 s the expected speed is 0.1 x 2 x 0.02 = 0.004, as a force on mass 1 for
  // one step changes the velocity by force times time.
  const float dt = Time().FixedDeltaTime();
  for (const Case c : {Case{90, false}, Case{0, false}, Case{0, true}}) {
    Actor* bonus = mob->spawnBonusAtPosition(ActorType::DIAMOND, {1, 2, 0}, c.angle, 2, c.random);
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->Object().Position(), nw::Vec3(1, 2, 0));
    Frames(1, 0.02);  // the push acts on the next physics step only
    const nw::Vec2 v = bonus->Object().GetComponent<nw::Rigidbody2D>()->LinearVelocity();
    const float speed = 0.1f * 2 * dt;  // force 0.1 x scale, for one step, mass 1
    EXPECT_NEAR(std::hypot(v.x, v.y), speed, 1e-6f) << c.angle;
    if (c.random) {
      // The random direction differs from run to run, so only its bound is checked: cos 60° is
      // 0.5, which leaves at least 0.002 of the 0.004 pointing up. The small tolerance covers
      // rounding.
      EXPECT_GE(v.y, speed * std::cos(60.0f * 3.14159265f / 180) - 1e-6f) << "within 60 degrees of up";
    } else if (c.angle == 90) {
      // The angle turns the up direction counter-clockwise, so 90 degrees gives (-1, 0) and the
      // whole speed lies on negative x.
      EXPECT_NEAR(v.x, -speed, 1e-6f) << "positive angles lean towards negative x";
      EXPECT_NEAR(v.y, 0, 1e-6f);
    } else {
      EXPECT_NEAR(v.y, speed, 1e-6f);
    }
    // A force that was kept would act again in this second step and double the speed to 0.008.
    Frames(1, 0.02);
    EXPECT_EQ(bonus->Object().GetComponent<nw::Rigidbody2D>()->LinearVelocity(), v) << "no push after";
  }
  // The factory has no group for POWERUP, so the call returns null and logs the type; callers have
  // to check the result.
  EXPECT_EQ(mob->spawnBonusAtPosition(ActorType::POWERUP, {0, 0, 0}, 0, 1, false), nullptr);
  EXPECT_NE(Lines().back().find("Actor Type [POWERUP] not exists"), std::string::npos);
}

}  // namespace

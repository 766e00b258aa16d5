// The boss's skills: how long a skill object stays, and the speed curse: the hero slowed from the
// curse's first moment alive until it ends, two curses at once, and a curse cast at anything but the hero.
#include <gtest/gtest.h>

#include <string>

#include "BossFixture.h"
#include "actors/CurseActor.h"
#include "actors/FlyMob.h"
#include "actors/MoveBehaviour.h"
#include "actors/Skill.h"
#include "actors/SpeedCurseSkill.h"
#include "actors/SummonSkill.h"

using namespace nightwick;

namespace {

// The boss fixture with the curse's template and animator copied in. Curse() makes a skill that is
// ready but not yet cast.
struct Skills : bosstest::BossFixture {
  Skills() {
    CopyContent("templates/actors/minions/Curse.json");
    CopyContent("animators/curse.json");
  }
  template <class T>
  T* Make() {
    return World().CreateObject("Skill")->AddComponent<T>();
  }
  SpeedCurseSkill* Curse(float value) {
    auto* skill = Make<SpeedCurseSkill>();
    skill->CurseEffect = nw::TemplateRef{"templates/actors/minions/Curse"};
    skill->EffectValue = value;
    return skill;
  }
  // The factor on the hero's movement that a curse changes; 1 is full speed.
  float Speed() const { return hero->Object().GetComponent<MoveBehaviour>()->SpeedScale(); }
  std::vector<CurseActor*> Curses() const { return engine->GetWorld().FindAll<CurseActor>(); }
};

}  // namespace

// Worked through: 3 x 1.5 + 1 = 5.5 s, and zero times leaves the one second. An alert of 4 s
// outlasts 1 x 1 and gives 4 + 1 = 5, while one of 0.5 s adds nothing to 2 x 1 + 1 = 3.
TEST_F(Skills, ASkillObjectGoesIntervalTimesTimesPlusOneSecondAfterItsCastLongerForWaitingSummons) {
  struct Case {
    int32_t times;
    float interval;
    float alertDuration;  // for a summon skill; negative: a plain skill
    float lifetime;
  };
  const Case cases[] = {{1, 1, -1, 2}, {3, 1.5f, -1, 5.5f}, {0, 4, -1, 1}, {2, 1, 0.5f, 3}, {1, 1, 4, 5}};
  for (const Case& c : cases) {
    Skill* skill = c.alertDuration < 0 ? Make<Skill>() : Make<SummonSkill>();
    skill->Times = c.times;
    skill->Interval = c.interval;
    skill->AlertDuration = c.alertDuration;
    SCOPED_TRACE(testing::Message() << c.times << " x " << c.interval << ", alert " << c.alertDuration);
    EXPECT_FLOAT_EQ(skill->Lifetime(), c.lifetime);
    const nw::Handle<Skill> self(skill);
    skill->Cast(nullptr, hero, {1, 2, 0});
    EXPECT_EQ(skill->CastPosition(), (nw::Vec3{1, 2, 0}));
    EXPECT_EQ(skill->Target(), hero);
    // The two waits close in on the end from 0.04 s before to 0.04 s after. By then `skill` may
    // point to a destroyed object, so only the handle is asked.
    Wait(c.lifetime - 0.04f);
    EXPECT_TRUE(self) << "still there just before its time";
    Wait(0.08f);
    EXPECT_FALSE(self) << "gone just after it";
  }
}

TEST_F(Skills, ASpeedCurseHoldsTheHerosSpeedFromItsFirstMomentAliveAndEitherOfTwoEndingRestoresFullSpeed) {
  Curse(0.5f)->Cast(nullptr, hero, {});
  auto curses = Curses();
  ASSERT_EQ(curses.size(), 1u);
  CurseActor* first = curses[0];
  EXPECT_EQ(first->TargetHero(), hero);
  EXPECT_EQ(first->CurseValue(), 0.5f);
  Listen(first->DeadEvent());
  EXPECT_EQ(first->Object().Parent(), hero->_CursePosition.Get()) << "carried over the hero's head";
  EXPECT_EQ(first->Object().LocalPosition(), (nw::Vec3{0, 0, 0}));
  EXPECT_EQ(Speed(), 1.0f) << "not before it is alive";
  Wait(0.5f);  // its appearing animation
  ASSERT_EQ(StateOf(first), Actor::STATE_ALIVE);
  EXPECT_EQ(Speed(), 0.5f);

  Curse(1.5f)->Cast(nullptr, hero, {});
  Wait(0.5f);
  ASSERT_EQ(Curses().size(), 2u);
  EXPECT_EQ(Speed(), 1.5f) << "the second sets its value";
  first->Dead();
  EXPECT_EQ(Speed(), 1.0f) << "either ending restores full speed, though the other still shows";
  first->Dead();  // the time-to-live after the boss's death: nothing more
  EXPECT_EQ(trace.Count(first->DeadEvent()), 1u);

  // As a minion the other dies with the boss.
  LumControlCenter::Instance().FireEvent(FlyMob::EVENT_DEAD, {});
  // The event is fired by hand with an empty body, so no boss has to die here. The wait gives the
  // remaining curse time to go.
  Wait(0.5f);
  EXPECT_EQ(Curses().size(), 0u);
  EXPECT_EQ(Speed(), 1.0f);
}

// Tries another mob and null as the target. Neither cast may make a curse or touch the hero's
// speed, and the skill object still has to be gone after 2.1 s in all.
TEST_F(Skills, ASpeedCurseCastAtAnythingButTheHeroOnlyRemovesItselfInTime) {
  nw::GameObject* other = World().CreateObject("NotTheHero");
  auto* notHero = other->AddComponent<MobActor>();
  SpeedCurseSkill* skill = Curse(0.5f);
  const nw::Handle<Skill> self(skill);
  skill->Cast(nullptr, notHero, {});
  skill->Cast(nullptr, nullptr, {});
  Wait(0.5f);
  EXPECT_EQ(Curses().size(), 0u);
  EXPECT_EQ(Speed(), 1.0f);
  Wait(1.6f);
  EXPECT_FALSE(self);
}

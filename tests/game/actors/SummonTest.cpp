// The summon skill and its position strategies: where bats, lasers, fire traps and obstacles are put for
// a hero at a given place, how many minions a cast makes, and the warning markers that show before them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BossFixture.h"
#include "actors/MinionActor.h"
#include "actors/SummonBat.h"
#include "actors/SummonFireTrap.h"
#include "actors/SummonLaser.h"
#include "actors/SummonObstacle.h"
#include "actors/SummonSkill.h"
#include "actors/SummonSkillBehaviour.h"

using namespace nightwick;

namespace {

::testing::AssertionResult Near(nw::Vec3 a, nw::Vec3 b) {
  if (std::fabs(a.x - b.x) <= 1e-4f && std::fabs(a.y - b.y) <= 1e-4f && std::fabs(a.z - b.z) <= 1e-4f)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x
                                       << ", " << b.y << ", " << b.z << ")";
}

// The boss fixture with two bare templates: a minion that is nothing but its MinionActor, and a
// marker without components that is recognised by its name.
struct Summons : bosstest::BossFixture {
  Summons() {
    Write("templates/test/Minion.json",
          R"({"name": "Minion", "components": [{"type": "MinionActor", "_actorType": "MOB_MINION"}]})");
    Write("templates/test/Marker.json", R"({"name": "Marker"})");
  }
  /// A summon skill with strategy S on a fresh object.
  template <class S>
  SummonSkill* Skill_(int32_t minCount, int32_t maxCount, float alert = 0) {
    // The strategy goes on the same object as the skill, where the tests fetch it again to ask for
    // its positions. Equal minimum and maximum counts fix the number of minions.
    nw::GameObject* o = World().CreateObject("Summon");
    o->AddComponent<S>();
    auto* skill = o->AddComponent<SummonSkill>();
    skill->MinionTemplate = nw::TemplateRef{"templates/test/Minion"};
    skill->MinCount = minCount;
    skill->MaxCount = maxCount;
    skill->AlertDuration = alert;
    // A template is given only along with a marker time; the mixed cases are set by hand in the
    // last test.
    if (alert > 0) skill->AlertTemplate = nw::TemplateRef{"templates/test/Marker"};
    return skill;
  }
  std::vector<MinionActor*> Minions() const { return engine->GetWorld().FindAll<MinionActor>(); }
  size_t Markers() const {
    size_t n = 0;
    // Looks at root objects only, so a marker placed under a parent would not be counted.
    for (const nw::GameObject* root : engine->GetWorld().Roots()) n += root->Name() == "Marker";
    return n;
  }
  // Callers run a step after this before they count minions again.
  void ClearMinions() {
    for (MinionActor* m : Minions()) World().Destroy(&m->Object());
  }
};

}  // namespace

// Past an edge, x moves by 2.5 towards the middle, once: 3.1 becomes 0.6 and 6 becomes 3.5, though
// 2.5 itself stays. Below the floor, y rises by 1 until it is above: -3.5 goes by way of -2.5 to
// -1.5, and -40 ends at -1. -1.8 still counts as above, -1.9 does not.
TEST(SummonObstacleLanding, PointsPastAnEdgeMoveInOnceAndPointsBelowTheFloorRiseByWholeUnits) {
  const struct {
    nw::Vec3 in, out;
  } cases[] = {
      {{3.1f, 0, 0}, {0.6f, 0, 0}},   {{-3.1f, 0, 0}, {-0.6f, 0, 0}},
      {{2.5f, 0, 0}, {2.5f, 0, 0}},   {{6, 0, 0}, {3.5f, 0, 0}},  // one shift towards the middle, not a wrap
      {{0, -3.5f, 0}, {0, -1.5f, 0}}, {{0, -1.8f, 0}, {0, -1.8f, 0}},
      {{1, -1.9f, 0}, {1, -0.9f, 0}}, {{-4, -40, 0}, {-1.5f, -1, 0}},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(Near(SummonObstacle::KeepOnStage(c.in), c.out)) << c.in.x << ", " << c.in.y;
}

// The strategies are asked directly, without a cast: PreparePositions first, then the positions by
// index. All get the same hero and cast point, so the hero has to be back in place before each
// one.
TEST_F(Summons, EachStrategyPlacesItsMinionsAroundTheHero) {
  const nw::Vec3 c{1.5f, 1, 0};  // the boss's cast point
  hero->Object().SetPosition({-1, -0.5f, 0});
  nw::GameObject* o = World().CreateObject("Strategies");

  // The base strategy puts everything at the cast point. The strategies below replace some of the
  // three positions and keep this answer for the rest.
  auto* base = o->AddComponent<SummonSkillBehaviour>();
  base->PreparePositions(3, hero, c);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(Near(base->GetAlertPosition(i), c));
    EXPECT_TRUE(Near(base->GetStartPosition(i), c));
    EXPECT_TRUE(Near(base->GetTargetPosition(i), c));
  }

  // Bats: leave the boss, take rows centred on the hero's height one step apart, fly off to its side.
  auto* bats = o->AddComponent<SummonBat>();
  bats->PreparePositions(3, hero, c);
  // The step differs from one preparation to the next, so it is read back and the expected rows
  // are built from it. With a step of 1, three bats fly at -1.5, -0.5 and 0.5.
  const float s = bats->Step();
  EXPECT_GE(s, 0.9f);
  EXPECT_LE(s, 1.1f);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(Near(bats->GetAlertPosition(i), c));
    EXPECT_TRUE(Near(bats->GetStartPosition(i), c));
    EXPECT_TRUE(Near(bats->GetTargetPosition(i), {-10, -0.5f + s * static_cast<float>(i - 1), 0})) << i;
  }
  hero->Object().SetPosition({3, -0.5f, 0});  // crossed under the boss before the bats came
  // The side is worked out when the target is asked for: 3 is to the right of the boss at 1.5, so
  // x changes from -10 to 10 without a new preparation.
  EXPECT_EQ(bats->GetTargetPosition(0).x, 10);
  EXPECT_TRUE(Near(bats->GetTargetPosition(2), {10, -0.5f + s, 0})) << "the rows stay as prepared";
  hero->Object().SetPosition({-1, -0.5f, 0});

  // Lasers: rows centred on the hero's height across the middle of the stage.
  auto* lasers = o->AddComponent<SummonLaser>();
  lasers->PreparePositions(2, hero, c);
  const float ls = lasers->Step();
  // An even count has no row at the hero's own height. With a step of 1 the two lasers lie at -1
  // and 0, half a step to either side of -0.5.
  EXPECT_TRUE(Near(lasers->GetStartPosition(0), {0, -0.5f - ls / 2, 0}));
  EXPECT_TRUE(Near(lasers->GetStartPosition(1), {0, -0.5f + ls / 2, 0}));
  EXPECT_TRUE(Near(lasers->GetAlertPosition(1), c));
  EXPECT_TRUE(Near(lasers->GetTargetPosition(1), c));

  // Fire traps: every one of a cast at the configured points.
  auto* traps = o->AddComponent<SummonFireTrap>();
  traps->_AlertPosition = {0, -1.7f, 0};
  traps->_StartPosition = {0, -2.1f, 0};
  traps->PreparePositions(2, hero, c);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(Near(traps->GetAlertPosition(i), {0, -1.7f, 0}));
    EXPECT_TRUE(Near(traps->GetStartPosition(i), {0, -2.1f, 0}));
    EXPECT_TRUE(Near(traps->GetTargetPosition(i), c));
  }

  // Obstacles: a row centred on the hero, each within a unit above or below it, dropped from 9 to 11 up.
  auto* rocks = o->AddComponent<SummonObstacle>();
  rocks->PreparePositions(3, hero, c);
  const float rs = rocks->Step();
  ASSERT_EQ(rocks->Positions().size(), 3u);
  for (int32_t i = 0; i < 3; ++i) {
    const nw::Vec3 p = rocks->Positions()[static_cast<size_t>(i)];
    EXPECT_NEAR(p.x, -1 + rs * static_cast<float>(i - 1), 1e-4f) << i;
    // The hero stands at -0.5, so a unit either way gives -1.5 to 0.5.
    EXPECT_GE(p.y, -1.5f) << i;
    EXPECT_LE(p.y, 0.5f) << i;
    EXPECT_TRUE(Near(rocks->GetAlertPosition(i), p));
    EXPECT_TRUE(Near(rocks->GetTargetPosition(i), p));
    const nw::Vec3 start = rocks->GetStartPosition(i);
    EXPECT_EQ(start.x, p.x);
    EXPECT_GE(start.y - p.y, 9.0f - 1e-4f);
    EXPECT_LE(start.y - p.y, 11.0f + 1e-4f);
  }
}

// Each count from 2 to 4 should come up about 100 times in 300 casts. The margin of 35 is more
// than four standard deviations (about 8), so chance alone hardly fails it.
TEST_F(Summons, ACastPlacesMinCountToMaxCountMinionsEquallyOftenEachToldWhereToGo) {
  std::map<int32_t, int> counts;
  constexpr int kCasts = 300;
  for (int i = 0; i < kCasts; ++i) {
    SummonSkill* skill = Skill_<SummonBat>(2, 4);
    skill->Cast(nullptr, hero, {1, 1, 0});
    // Looked up right after the cast with no step between, because without a marker time the
    // minions are made within the call.
    const auto minions = Minions();
    ++counts[static_cast<int32_t>(minions.size())];
    EXPECT_EQ(static_cast<int32_t>(minions.size()), skill->LastCount());
    auto* bats = skill->Object().GetComponent<SummonBat>();
    for (size_t k = 0; k < minions.size(); ++k) {
      EXPECT_TRUE(Near(minions[k]->Object().Position(), {1, 1, 0})) << "out of the boss";
      // The k-th minion must have got the k-th target. The hero has not moved since the cast, so
      // asking the strategy again gives the same side.
      EXPECT_TRUE(Near(minions[k]->TargetPosition(), bats->GetTargetPosition(static_cast<int32_t>(k))));
    }
    EXPECT_EQ(Markers(), 0u) << "no marker time: at once, unannounced";
    ClearMinions();
    World().Destroy(&skill->Object());
    // Lets the destroyed minions and skill go, so that the next round counts its own cast alone.
    Step();
  }
  // Three different counts, all within 2 to 4, mean that each of the three came up.
  ASSERT_EQ(counts.size(), 3u);
  for (const auto& [n, times] : counts) {
    EXPECT_GE(n, 2);
    EXPECT_LE(n, 4);
    EXPECT_NEAR(times, kCasts / 3, 35) << n << " minions";
  }
}

TEST_F(Summons, MarkersShowForTheirTimeThenAllMinionsOfTheCastComeTogether) {
  SummonSkill* skill = Skill_<SummonObstacle>(3, 3, 1.0f);
  skill->Cast(nullptr, hero, {1, 1, 0});
  EXPECT_EQ(Markers(), 3u);
  EXPECT_EQ(Minions().size(), 0u);
  // The places are copied while the markers exist, since they are gone by the time the minions
  // come.
  std::vector<nw::Vec3> marked;
  for (const nw::GameObject* root : World().Roots())
    if (root->Name() == "Marker") marked.push_back(root->Position());
  const auto* rocks = skill->Object().GetComponent<SummonObstacle>();
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Near(marked[i], rocks->Positions()[i])) << "where it will land";
  // The two waits enclose the marker time of 1 s: nothing has changed at 0.96 s, and at 1.04 s the
  // markers have given way to the minions.
  Wait(0.96f);
  EXPECT_EQ(Markers(), 3u);
  EXPECT_EQ(Minions().size(), 0u);
  Wait(0.08f);
  EXPECT_EQ(Markers(), 0u);
  const auto minions = Minions();
  ASSERT_EQ(minions.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_TRUE(Near(minions[i]->TargetPosition(), rocks->Positions()[i])) << "the positions of that cast";

  // A marker template without a marker time, or a time without a template: at once, unannounced.
  ClearMinions();
  Step();
  SummonSkill* noTime = Skill_<SummonSkillBehaviour>(2, 2);
  // The helper leaves the template out when the time is 0, so it is added here; the second skill
  // gets a time but no template. Two minions from each cast make the four below.
  noTime->AlertTemplate = nw::TemplateRef{"templates/test/Marker"};
  noTime->Cast(nullptr, hero, {});
  SummonSkill* noTemplate = Skill_<SummonSkillBehaviour>(2, 2);
  noTemplate->AlertDuration = 1;
  noTemplate->Cast(nullptr, hero, {});
  EXPECT_EQ(Minions().size(), 4u);
  EXPECT_EQ(Markers(), 0u);
}

// The flying boss: which skill it chooses and how often and when it casts it, its flight at the hero,
// how it freezes around the hero's death, and its end: shadows taken, a boss kill counted, the music
// brought back and a fan of bonuses from the factory.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BossFixture.h"
#include "actors/FlyMob.h"
#include "actors/HeroActor.h"
#include "actors/Skill.h"
#include "nw/anim/Animator.h"

using namespace nightwick;

namespace {

// Plain bosses have no animator, so a test brings them to life with GoAlive and their casts go off
// without a cast animation. Animated ones run through the state machine written here, which tells
// the actor about its states by itself.
struct Bosses : bosstest::BossFixture {
  Bosses() {
    // A boss whose cast animation lasts 0.5 s; skills that stay a second.
    Write("animators/test_boss.json", R"({
      "clips": {"cast": {"length": 0.5, "loop": false}, "dead": {"length": 0.2, "loop": false}},
      "defaultState": "Born",
      "states": [
        {"name": "Born", "clip": {"length": 0.1, "loop": false}, "transitions": [{"to": "Alive", "exitTime": 1}]},
        {"name": "Alive", "clip": {"length": 0.1, "loop": false}, "report": ["enter"],
         "transitions": [{"to": "Fly", "exitTime": 1}]},
        {"name": "Fly"},
        {"name": "CastSkill", "clip": "cast", "report": ["exit"], "transitions": [{"to": "Fly", "exitTime": 1}]},
        {"name": "Dead", "clip": "dead", "transitions": [{"to": "DeadDone", "exitTime": 1}]},
        {"name": "DeadDone", "report": ["enter"]}
      ]})");
    // Only these states reach the actor: "Alive" and "DeadDone" on entry, "CastSkill" on exit. The
    // exit of "CastSkill" marks the end of the 0.5 s cast, when the skill is due. The "report"
    // lists of the controller above name the same states and directions, so change both together.
    Write("templates/test/Boss.json", R"({"name": "Boss", "components": [
        {"type": "FlyMob", "_actorType": "FLY_MOB", "_bodyAnimator": {"object": ".", "component": "Animator"}},
        {"type": "Animator", "_Controller": "animators/test_boss"},
        {"type": "ActorAnimationState", "_StateName": "Alive"},
        {"type": "ActorAnimationState", "_StateName": "CastSkill", "_FireEnterEvent": false,
         "_FireExitEvent": true},
        {"type": "ActorAnimationState", "_StateName": "DeadDone"}]})");
    Write("templates/test/SkillA.json",
          R"({"name": "SkillA", "components": [{"type": "Skill", "Interval": 0}]})");
    Write("templates/test/SkillB.json",
          R"({"name": "SkillB", "components": [{"type": "Skill", "Interval": 0}]})");
    // An object with no components at all, for the cast that finds no Skill on what it made.
    Write("templates/test/NoSkill.json", R"({"name": "NoSkill"})");
    for (const char* e : {FlyMob::EVENT_BORN, FlyMob::EVENT_DEAD, FlyMob::EVENT_DEAD_DONE}) Listen(e);
  }

  // One string serves as both the skill's name and its template: "SkillA" becomes
  // "templates/test/SkillA", the file written by the constructor without its extension.
  static BossSkillConfig SkillConfig(const char* tmpl, int32_t casts, float interval, float rate = 1) {
    BossSkillConfig c;
    c.name = tmpl;
    c.MoveRate = rate;
    c.CastCount = casts;
    c.Interval = interval;
    c.SkillTemplate = nw::TemplateRef{std::string("templates/test/") + tmpl};
    return c;
  }
  /// A boss without an animator at `at`, through its first frame ("BORN").
  FlyMob* Plain(std::vector<BossSkillConfig> skills, nw::Vec3 at = {2, 0, 0}) {
    nw::GameObject* o = World().CreateObject("Boss");
    // The object stays inactive until position and skills are set, so the first frame, run by
    // Step, already sees the finished boss.
    o->SetActive(false);
    o->SetPosition(at);
    FlyMob* boss = o->AddComponent<FlyMob>();
    boss->_Skills = std::move(skills);
    o->SetActive(true);
    Step();
    return boss;
  }
  /// The test template's animated boss with `skills`, through its first frame.
  FlyMob* Animated(std::vector<BossSkillConfig> skills, nw::Vec3 at = {2, 0, 0}) {
    nw::GameObject* o = engine->Instantiate(nw::TemplateRef{"templates/test/Boss"});
    o->SetPosition(at);
    FlyMob* boss = o->GetComponent<FlyMob>();
    // The skills are replaced before the Step that runs the first frame, and so before the "Alive"
    // state that draws one of them.
    boss->_Skills = std::move(skills);
    o->SetActive(true);
    Step();
    return boss;
  }
  // Stands in for the animation report: it calls the hook that entering the "Alive" state would
  // call. The draw of the skill happens in there, so SkillToCast means something only afterwards.
  void GoAlive(FlyMob* boss) { boss->OnEnterAnimationState(nullptr, Actor::ANIMATION_STATE_ALIVE); }
  /// Skill objects not seen before, remembered from now on.
  int NewSkills() {
    // Asking also marks: a skill is counted once, so a second call right after the first gives 0.
    // Tests use that to write off earlier casts before they count new ones.
    int fresh = 0;
    for (Skill* s : World().FindAll<Skill>()) {
      const bool known =
          std::any_of(seen.begin(), seen.end(), [&](const nw::Handle<Skill>& h) { return h.Get() == s; });
      if (!known) {
        seen.emplace_back(s);
        ++fresh;
      }
    }
    return fresh;
  }

  // Handles instead of pointers, because a handle to a destroyed skill no longer yields it. A new
  // skill that lands at the same address is therefore still counted as new.
  std::vector<nw::Handle<Skill>> seen;
};

}  // namespace

// The expected rule: below 80 gold, from 80 to below 90 a diamond, from 90 up a power-up. That
// power-up becomes a diamond if one was already rolled or the hero has two lives, so 90 then 100
// gives POWERUP then DIAMOND at life 1, while 95 at life 2 gives DIAMOND.
TEST(BossBonus, RollsGiveGoldDiamondsAndOnePowerupAtMostNoneForAHeroWithBothLives) {
  struct Case {
    int32_t life;
    std::vector<float> rolls;
    std::vector<ActorType> kinds;
  };
  using enum ActorType;
  const Case cases[] = {
      {1,
       {0, 79.9f, 80, 89.9f, 90, 100},
       {PICKUP_BONUS_GOLD, PICKUP_BONUS_GOLD, DIAMOND, DIAMOND, POWERUP, DIAMOND}},
      {1, {95, 40, 99}, {POWERUP, PICKUP_BONUS_GOLD, DIAMOND}},  // two power-up rolls: the second a diamond
      {2, {95, 85, 99, 10}, {DIAMOND, DIAMOND, DIAMOND, PICKUP_BONUS_GOLD}},
  };
  for (const Case& c : cases) {
    // Starts at zero for each case and is handed to all of its rolls, which is how a later roll
    // knows that a power-up has already been given.
    int32_t powerupRolls = 0;
    std::vector<ActorType> kinds;
    for (float r : c.rolls) kinds.push_back(FlyMob::BonusOfRoll(r, powerupRolls, c.life));
    EXPECT_EQ(kinds, c.kinds) << "life " << c.life << ", first roll " << c.rolls[0];
  }
  std::vector<float> angles;
  for (int32_t j = 0; j < 6; ++j) angles.push_back(FlyMob::BonusAngle(j));
  // The size is 7.5 degrees times j, positive for odd j and negative for even: j = 3 gives 22.5
  // and j = 4 gives -30. Multiples of 7.5 this small are exact in a float, so comparing with
  // equality is fine.
  EXPECT_EQ(angles, (std::vector<float>{0, 7.5f, -15, 22.5f, -30, 37.5f}))
      << "alternating sides, wider each time";
}

TEST_F(Bosses, EachSkillAndCastingNothingAreChosenEquallyOftenAndOnlyOnce) {
  std::map<int32_t, int> chosen;
  constexpr int kBosses = 300;
  for (int i = 0; i < kBosses; ++i) {
    FlyMob* boss = Plain({SkillConfig("SkillA", 1, 1, 0.5f), SkillConfig("SkillB", 1, 1, 2)});
    GoAlive(boss);
    // The keys are the two skill indices and one negative value for casting nothing, hence the
    // three entries expected below.
    ++chosen[boss->SkillToCast()];
    const float rates[] = {0.5f, 2.0f};
    // The chosen skill also sets the flying speed: index 0 gives 0.5, index 1 gives 2, and no
    // skill leaves the rate at 1.
    EXPECT_EQ(boss->MoveRate(), boss->SkillToCast() < 0 ? 1.0f : rates[boss->SkillToCast()]);
    EXPECT_EQ(boss->TargetHero(), hero) << "it follows the active hero";
    World().Destroy(&boss->Object());
  }
  ASSERT_EQ(chosen.size(), 3u);
  // Each of the three outcomes is expected 100 times in 300 draws. The standard deviation is about
  // 8, so a margin of 35 is more than four of them and fair draws hardly ever fail.
  for (const auto& [skill, n] : chosen) EXPECT_NEAR(n, kBosses / 3, 35) << "skill " << skill;

  // Coming back to life after the hero's death does not choose again, nor cast again.
  FlyMob* boss = Plain({SkillConfig("SkillA", 1, 1)});
  // With one skill the draw is between it and nothing, so about every second boss will do. The
  // boss made before the loop has not gone alive yet; it is the GoAlive inside the loop that makes
  // the first of the two lives counted below.
  while (boss->SkillToCast() != 0) {  // draws until it casts
    World().Destroy(&boss->Object());
    boss = Plain({SkillConfig("SkillA", 1, 1)});
    GoAlive(boss);
  }
  // Called only to mark the skills cast so far as seen, so that the 0 below speaks of casts after
  // the revival alone.
  NewSkills();
  for (const char* e : {HeroActor::EVENT_DEAD, HeroActor::EVENT_REVIVE, HeroActor::EVENT_REVIVE_DONE})
    Fire(e);
  EXPECT_EQ(StateOf(boss), Actor::STATE_ALIVE);
  EXPECT_EQ(boss->AliveCount(), 2);
  Wait(0.1f);
  EXPECT_EQ(NewSkills(), 0);
}

TEST_F(Bosses, CastsCastCountTimesIntervalApartEachGoingOffAtTheEndOfTheCastAnimation) {
  FlyMob* boss = nullptr;
  // Each try has an even chance of drawing the skill, so twenty misses in a row happen about once
  // in a million runs.
  for (int tries = 0; tries < 20 && !(boss && boss->SkillToCast() == 0); ++tries) {
    if (boss) World().Destroy(&boss->Object());
    boss = Animated({SkillConfig("SkillA", 3, 2)});
    // "Born" lasts 0.1 s, about five steps of 0.02 s, so twenty steps leave ample room. The loop
    // stops at the very step that goes alive, because the times measured below count from there.
    for (int i = 0; i < 20 && boss->AliveCount() == 0; ++i) Step();  // the born animation; "Alive" chooses
  }
  ASSERT_EQ(boss->SkillToCast(), 0) << "no draw chose the skill";
  // From here (the step that went alive and began the first cast) the casts and their skills are timed.
  const auto* body = boss->Object().GetComponent<nw::Animator>();
  std::vector<float> castStarts, released;
  // 300 steps of 0.02 s make 6 s, enough for the third release at 4.5 s and for noticing a fourth
  // cast that must not come.
  for (int step = 1; step <= 300; ++step) {
    // The state is read before and after the step, and only a change into the cast counts as a
    // start. The first cast is already running when the loop begins, so three casts give two
    // starts.
    const bool casting = body->GetCurrentStateInfo().IsName(Actor::ANIMATION_STATE_CAST_KILL);
    Step();
    const float t = static_cast<float>(step) * 0.02f;
    if (!casting && body->GetCurrentStateInfo().IsName(Actor::ANIMATION_STATE_CAST_KILL))
      castStarts.push_back(t);
    for (int n = NewSkills(); n > 0; --n) released.push_back(t);
  }
  ASSERT_EQ(castStarts.size(), 2u) << "the first cast began with the choice";
  EXPECT_NEAR(castStarts[0], 2.0f, 0.05f);
  EXPECT_NEAR(castStarts[1], 4.0f, 0.05f);
  ASSERT_EQ(released.size(), 3u);
  // Casts begin at 0, 2 and 4 s and each lasts 0.5 s, so the skills appear at 0.5, 2.5 and 4.5 s.
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(released[k], 0.5f + 2.0f * static_cast<float>(k), 0.05f) << k;
  for (const auto& s : seen) {
    // Skills that have ended by now leave an empty handle and are passed over.
    if (s) {
      EXPECT_EQ(s->Castor(), boss);
    }
  }
}

TEST_F(Bosses, ASkillTemplateWithoutASkillCastsNothingAndLeavesNothingBehind) {
  FlyMob* boss = Plain({SkillConfig("NoSkill", 2, 0.5f)});
  while (boss->SkillToCast() != 0) {
    World().Destroy(&boss->Object());
    boss = Plain({SkillConfig("NoSkill", 2, 0.5f)});
    GoAlive(boss);
  }
  // Both casts, 0.5 s apart, fall within this second.
  Wait(1);
  int left = 0;
  // What a cast makes carries its template's name, so a leftover would show up here as a root
  // object called "NoSkill".
  for (const nw::GameObject* root : World().Roots()) left += root->Name() == "NoSkill";
  EXPECT_EQ(left, 0);
  EXPECT_EQ(NewSkills(), 0);
}

TEST_F(Bosses, FliesStraightAtTheHeroFacingItAndHangsStillWhileTheHeroIsDeadOrChanging) {
  // From (2, 1.5) to the origin the distance is 2.5, so the direction is (-0.8, -0.6). After one
  // second at speed 1 the boss should be near (1.2, 0.9).
  FlyMob* boss = Plain({}, {2, 1.5f, 0});
  boss->_MovingSpeed = 1;
  GoAlive(boss);
  EXPECT_EQ(boss->MoveRate(), 1.0f) << "no skills: rate 1, nothing cast";
  Wait(1);
  const nw::Vec3 p = boss->Object().Position();
  EXPECT_NEAR(p.x, 2 - 0.8f, 0.03f) << "along the line to the hero, 1 unit a second";
  EXPECT_NEAR(p.y, 1.5f - 0.6f, 0.03f);
  EXPECT_EQ(boss->Object().LocalScale().x, -1) << "faces left, towards the hero";

  struct Step {
    const char* event;
    const char* state;
    bool moves;
  };
  // The rows run in order on the same boss, each starting from the state the one before left
  // behind. Keep every "done" event after its beginning.
  const Step steps[] = {{HeroActor::EVENT_DEAD, MobActor::STATE_HERO_DEAD, false},
                        {HeroActor::EVENT_REVIVE, MobActor::STATE_HERO_REVIVE, false},
                        {HeroActor::EVENT_REVIVE_DONE, Actor::STATE_ALIVE, true},
                        {HeroActor::EVENT_TRANSFORM, MobActor::STATE_HERO_TRANSFORM, false},
                        {HeroActor::EVENT_TRANSFORM_DONE, Actor::STATE_ALIVE, true}};
  for (const Step& s : steps) {
    Fire(s.event);
    EXPECT_EQ(StateOf(boss), s.state) << s.event;
    const nw::Vec3 before = boss->Object().Position();
    Wait(0.2f);
    // Compared exactly: while the boss hangs still, even the smallest drift counts as movement.
    EXPECT_EQ(boss->Object().Position() != before, s.moves) << s.event;
  }

  // Still or not, it keeps facing the hero: the hero crosses to its right while it hangs still.
  Fire(HeroActor::EVENT_DEAD);
  hero->Object().SetPosition({5, 0, 0});
  Wait(0.1f);
  EXPECT_EQ(boss->Object().LocalScale().x, 1);
}

TEST_F(Bosses, ItsTimedCastsStandStillWithTimeAndEndWithItsDeath) {
  FlyMob* boss = Plain({SkillConfig("SkillA", 4, 1)});
  while (boss->SkillToCast() != 0) {
    World().Destroy(&boss->Object());
    boss = Plain({SkillConfig("SkillA", 4, 1)});
    GoAlive(boss);
  }
  // The bosses discarded in the loop drew nothing and so cast nothing, which leaves this one skill
  // from the boss that was kept.
  EXPECT_EQ(NewSkills(), 1) << "the first cast at once";
  Time().SetTimeScale(0);  // the hero died: the run stops time
  Frames(120);
  EXPECT_EQ(NewSkills(), 0);
  Time().SetTimeScale(1);
  // One interval of 1 s and one step of 0.02 s more, so the second cast is out and the third is
  // not yet due.
  Wait(1.02f);
  EXPECT_EQ(NewSkills(), 1);
  boss->Dead();
  // Two of the four casts are still pending at 1 s intervals, so both would fall within these
  // three seconds if death did not cancel them.
  Wait(3);
  EXPECT_EQ(NewSkills(), 0) << "casts still pending die with the boss";
}

TEST_F(Bosses, BirthSwitchesToTheBossMusicAndCountsABossDeathTakesShadowsAndBringsTheMusicBack) {
  struct Case {
    MusicEnum before;
    int shadows;
  };
  const Case cases[] = {
      {MusicEnum::BGM_GAMEPLAY_02, 3}, {MusicEnum::BGM_GAMEPLAY_07, 1}, {MusicEnum::NONE, 0}};
  std::set<int> removedCounts;
  int64_t kills = 0;
  for (int round = 0; round < 8; ++round) {
    const Case& c = cases[round % 3];
    SCOPED_TRACE(round);
    audio->PlayMusic(c.before, true, 0.75f);
    // The round before left some other number of shadows, so they are topped up or cut back to
    // exactly what this case wants.
    for (int32_t have = counter->ShadowCount(); have < c.shadows; ++have) AddShadow();
    while (counter->ShadowCount() > c.shadows) counter->RemoveLastShadow();
    // The counter, the scene and the kill total go on through all rounds, so the checks compare
    // with the value before the birth instead of a fixed number.
    const int64_t bossesBefore = counter->RunRecord().Boss;
    const int plays = scene->specialPlays;
    trace.seen.clear();

    FlyMob* boss = Plain({});
    EXPECT_EQ(trace.Count(FlyMob::EVENT_BORN), 1u);
    EXPECT_EQ(boss->SavedBGM(), c.before);
    EXPECT_EQ(scene->specialPlays, plays + 1);
    EXPECT_EQ(audio->CurrentBGM(), MusicEnum::BGM_GAMEPLAY_BOSS_06);
    EXPECT_EQ(counter->RunRecord().Boss, bossesBefore + 1);

    boss->Dead();
    EXPECT_EQ(trace.Count(FlyMob::EVENT_DEAD), 1u);
    EXPECT_EQ(counter->BossKills(), ++kills);
    EXPECT_EQ(audio->CurrentBGM(), c.before == MusicEnum::NONE ? MusicEnum::BGM_GAMEPLAY_BOSS_06 : c.before)
        << "without music before, the boss music plays on";
    const int removed = c.shadows - counter->ShadowCount();
    // Only rounds with at least two shadows tell something about chance; with one shadow the
    // number taken can only be 1.
    if (c.shadows >= 2) removedCounts.insert(removed);
    // Together the two bounds allow 1 or 2 of three shadows, exactly 1 of one, and 0 of none.
    EXPECT_GE(removed, std::min(c.shadows, 1));
    EXPECT_LE(removed, std::min(c.shadows, 2));
    Step();  // without an animator it is gone at the end of the frame
  }
  EXPECT_EQ(removedCounts, (std::set<int>{1, 2})) << "one or two shadows go, by chance";
}

TEST_F(Bosses, AtTheEndOfItsDeathItFansOutFiveOrSixBonusesFromTheFactoryAndGoes) {
  std::set<size_t> drops;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    // Bonuses from the round before would be counted again, so everything but the hero goes, and a
    // step lets that take effect.
    for (Actor* a : World().FindAll<Actor>())
      if (a->Type() != ActorType::HERO) World().Destroy(&a->Object());
    Step();
    FlyMob* boss = Animated({}, {0.5f, 1, 0});
    boss->Dead();
    // The boss is destroyed during the loop below, so its raw pointer must not be used from there
    // on; the handle turns false instead.
    const nw::Handle<FlyMob> self(boss);
    trace.seen.clear();
    // The "Dead" clip lasts 0.2 s and "DeadDone" follows it. Thirty steps are 0.6 s, and the loop
    // ends as soon as the boss is gone.
    for (int i = 0; i < 30 && self; ++i) Step();
    EXPECT_FALSE(self) << "gone after its death animation";
    Step();  // the pushes act on the next physics step
    EXPECT_EQ(trace.Count(FlyMob::EVENT_DEAD_DONE), 1u);

    std::vector<Actor*> bonuses;
    for (Actor* a : World().FindAll<Actor>())
      if (a->Type() == ActorType::PICKUP_BONUS_GOLD || a->Type() == ActorType::DIAMOND ||
          a->Type() == ActorType::POWERUP)
        bonuses.push_back(a);
    drops.insert(bonuses.size());
    EXPECT_LE(std::count_if(bonuses.begin(), bonuses.end(),
                            [](Actor* a) { return a->Type() == ActorType::POWERUP; }),
              1);
    // Pushed up from where the boss died, alternately to the left (odd pieces) and the right (even ones).
    for (size_t j = 0; j < bonuses.size(); ++j) {
      // The index is taken as the number of the piece, so this relies on FindAll giving the
      // bonuses in the order they were made.
      const nw::Vec2 v = bonuses[j]->Object().GetComponent<nw::Rigidbody2D>()->LinearVelocity();
      EXPECT_GT(v.y, 0) << j;
      // Piece 0 has angle 0 and goes straight up, so its sideways sign says nothing. Piece 1, at
      // +7.5 degrees, goes left, and piece 2, at -15, goes right.
      if (j > 0) {
        EXPECT_EQ(v.x < 0, j % 2 == 1) << j;
      }
    }
  }
  // Both counts have to turn up within the twelve rounds.
  EXPECT_EQ(drops, (std::set<size_t>{5, 6}));
}

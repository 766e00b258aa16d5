// Hard stages, played in this process as `nightwick --headless --level N --seed S`: every odd level
// places one patrol group drawn from the factory's group templates, its mobs come alive and walk their
// paths, a hero that stands still where the run puts it is not hit in its first seconds, whichever
// group and window of platforms the run drew, and one that walks into a patrol loses a life. An even
// level places none.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "actors/MinionActor.h"
#include "actors/MobGroup.h"
#include "actors/PatrolBehaviour.h"
#include "app/LaunchOptions.h"
#include "data/GameIdentity.h"
#include "game/app/AppFixture.h"
#include "game/scenario/GameProcess.h"
#include "game/scenario/HeadlessGame.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/runner/Runner.h"
#include "runner/EngineModules.h"
#include "stage/SpriteManager.h"

namespace scenario {
namespace {

class HardMode : public ::testing::Test {
 protected:
  void Start(int level, uint64_t seed) {
    Stop();
    ForgetRunState();
    engine = MakeHeadlessEngine(seed);
    std::string error;
    ready = CreateHeadlessModules(
        *engine, modules, seed,
        (dir.path / ("data" + std::to_string(level) + "_" + std::to_string(seed))).string(), error);
    ASSERT_TRUE(ready) << error;
    auto& options = engine->AddModule(std::make_unique<nightwick::LaunchOptions>());
    options.startLevel = level;
    ASSERT_TRUE(engine->Scenes().LoadNow("Home", &error)) << error;
  }
  void Stop() {
    if (ready) modules.Shutdown(*engine);
    ready = false;
    ForgetRunState();
    engine.reset();
    ForgetRunState();
  }
  void TearDown() override { Stop(); }
  /// `seconds` of frames of one physics step each.
  void Run(double seconds) {
    for (int f = 0; f < static_cast<int>(std::lround(seconds / 0.02)); ++f) engine->Frame(0.02);
  }
  nightwick::HeroActor* Hero() const { return nightwick::HeroActor::ActiveHero(engine->GetWorld()); }
  /// The run's patrol groups.
  std::vector<nightwick::MobGroup*> Groups() const {
    return engine->GetWorld().FindAll<nightwick::MobGroup>();
  }

  apptest::TempDir dir;
  std::unique_ptr<nw::Engine> engine;
  nw::EngineModules modules;
  bool ready = false;
};

TEST_F(HardMode, OddLevelsPlaceOneMovingPatrolGroupThatSparesTheStandingHero) {
  std::set<std::string> groupsSeen;
  for (int level : {1, 3, 5, 7}) {
    for (uint64_t seed : {1u, 2u, 3u}) {
      Start(level, seed);
      Run(0.5);
      const auto groups = Groups();
      ASSERT_EQ(groups.size(), 1u) << "level " << level << " seed " << seed;
      nightwick::MobGroup* group = groups[0];
      groupsSeen.insert(group->Object().Name());
      std::vector<nightwick::MinionActor*> mobs;
      group->Object().GetComponentsInChildren<nightwick::MinionActor>(mobs);
      ASSERT_GE(mobs.size(), 2u) << group->Object().Name();
      std::vector<nw::Vec3> before;
      for (auto* m : mobs) before.push_back(m->Object().Position());

      nightwick::HeroActor* hero = Hero();
      ASSERT_NE(hero, nullptr);
      const int life = hero->Life();
      Run(3.5);  // the hero stands where it landed
      const std::string where =
          "level " + std::to_string(level) + " seed " + std::to_string(seed) + ", " + group->Object().Name();
      EXPECT_EQ(hero->Life(), life) << where << ": a patrol hit the hero standing at its start";
      EXPECT_TRUE(hero->IsAlive()) << where;
      for (size_t i = 0; i < mobs.size(); ++i) {
        EXPECT_TRUE(mobs[i]->IsLive()) << where << ", " << mobs[i]->Object().Name();
        auto* patrol = mobs[i]->Object().GetComponent<nightwick::PatrolBehaviour>();
        ASSERT_NE(patrol, nullptr);
        EXPECT_TRUE(patrol->MoveAction().IsPlaying()) << where << ", " << mobs[i]->Object().Name();
        const nw::Vec3 now = mobs[i]->Object().Position();
        EXPECT_GT(std::fabs(now.x - before[i].x) + std::fabs(now.y - before[i].y), 0.3f)
            << where << ", " << mobs[i]->Object().Name() << " did not walk its path";
      }
      // Walking into a patrol costs a life.
      hero->Object().SetPosition(mobs[0]->Object().Position());
      Run(0.1);
      EXPECT_LT(hero->Life(), life) << where << ": touching " << mobs[0]->Object().Name();
    }
  }
  EXPECT_GE(groupsSeen.size(), 3u) << "the runs drew from the group templates";
}

TEST_F(HardMode, TheBuiltGameDrawsAPatrolGroupOnAHardLevelOnly) {
  struct Case {
    int level;
    bool patrols;
  };
  for (const Case& c : {Case{1, true}, Case{7, true}, Case{100, true}, Case{0, false}}) {
    apptest::TempDir data;
    const GameRun run =
        RunGameProcess("--headless --verbose --frames 30 --seed 5 --level " + std::to_string(c.level) +
                           " --data-dir '" + data.path.string() + "'",
                       HEADLESS_DRIVERS, 60, true);
    EXPECT_EQ(run.code, 0) << run.out;
    const size_t at = run.out.find("MobGroup [Group");
    EXPECT_EQ(at != std::string::npos, c.patrols) << "level " << c.level << ":\n" << run.out;
  }
}

TEST_F(HardMode, EvenLevelsHaveNoPatrols) {
  Start(2, 1);
  Run(1);
  EXPECT_TRUE(Groups().empty());
}

}  // namespace
}  // namespace scenario

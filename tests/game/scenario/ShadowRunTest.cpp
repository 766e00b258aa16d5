// A run of level 0 with a shadow, played by scripted input in this process with frames of exactly one
// physics step: the shadow walks the hero's recorded path exactly, a constant number of steps (about
// 1.5 s) behind, and kills the hero at one life when it catches it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "actors/ShadowActor.h"
#include "app/LaunchOptions.h"
#include "data/GameIdentity.h"
#include "game/app/AppFixture.h"
#include "game/scenario/HeadlessGame.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/runner/Runner.h"
#include "runner/EngineModules.h"
#include "stage/SpriteManager.h"

namespace scenario {
namespace {

/// Equal up to the rounding of the physics body's transform (the shadow's position goes through it).
::testing::AssertionResult Same(nw::Vec2 a, nw::Vec2 b) {
  if (std::fabs(a.x - b.x) <= 1e-5f && std::fabs(a.y - b.y) <= 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

/// `nightwick --headless --level 0 --seed 1 --debug-keys --input ...`, in this process.
class ShadowRun : public ::testing::Test {
 protected:
  void Start(const std::string& script) {
    ForgetRunState();
    engine = MakeHeadlessEngine(1);
    std::string error;
    ready = CreateHeadlessModules(*engine, modules, 1, (dir.path / "data").string(), error);
    ASSERT_TRUE(ready) << error;
    ASSERT_TRUE(modules.input->LoadScriptText(script, &error)) << error;
    auto& options = engine->AddModule(std::make_unique<nightwick::LaunchOptions>());
    options.startLevel = 0;
    options.debugKeys = true;
    ASSERT_TRUE(engine->Scenes().LoadNow("Home", &error)) << error;
  }
  void TearDown() override {
    if (ready) modules.Shutdown(*engine);
    ForgetRunState();
    engine.reset();
    ForgetRunState();
  }
  /// One frame of exactly one physics step.
  void Step() { engine->Frame(0.02); }
  nightwick::HeroActor* Hero() const { return nightwick::HeroActor::ActiveHero(engine->GetWorld()); }
  nightwick::ShadowActor* Shadow() const {
    const nightwick::GameCounter* counter = nightwick::GameCounter::CurrentGame(engine->GetWorld());
    return counter && !counter->Shadows().empty() ? counter->Shadows().front().Get() : nullptr;
  }

  apptest::TempDir dir;
  std::unique_ptr<nw::Engine> engine;
  nw::EngineModules modules;
  bool ready = false;
};

// Frame 60: F5 places a shadow where the hero stands, on the right end of its platform; the hero runs left
// for 0.6 s and waits there. 1.5 s after the pickup the shadow sets off along the same way and catches it.
TEST_F(ShadowRun, TheShadowWalksTheHerosPathBehindAndKillsItAtOneLife) {
  Start("60 key tap F5\n61 key down A\n91 key up A\n");
  for (int f = 0; f < 60; ++f) Step();
  nightwick::HeroActor* hero = Hero();
  ASSERT_NE(hero, nullptr) << "the run did not start";
  ASSERT_TRUE(hero->IsAlive());
  ASSERT_EQ(hero->Life(), 1);

  std::vector<nw::Vec2> heroAt;    // after each frame
  std::vector<nw::Vec2> shadowAt;  // after each frame, once the shadow is live
  std::optional<size_t> liveFrom;
  std::optional<size_t> deadAt;
  const nightwick::ShadowActor* killer = nullptr;
  for (int f = 60; f < 260 && !deadAt; ++f) {
    Step();
    heroAt.push_back(hero->Object().Position().xy());
    nightwick::ShadowActor* shadow = Shadow();
    if (!shadow) continue;
    if (!liveFrom && shadow->IsLive()) liveFrom = heroAt.size();  // replays from the next frame on
    shadowAt.push_back(shadow->Object().Position().xy());
    if (!hero->IsAlive() && hero->Life() <= 0) {
      deadAt = heroAt.size() - 1;
      killer = shadow;
    }
  }
  ASSERT_TRUE(liveFrom.has_value()) << "the shadow never became live";
  ASSERT_TRUE(deadAt.has_value()) << "the shadow never caught the hero";
  ASSERT_NE(killer, nullptr);
  EXPECT_TRUE(killer->IsLive() || killer->CurrentState()->IsState(nightwick::MobActor::STATE_HERO_DEAD))
      << "a live shadow did it";
  // Frames in the hero's numbering: the shadow appeared `offset` frames into the trace.
  const size_t offset = heroAt.size() - shadowAt.size();
  auto shadowOn = [&](size_t f) { return shadowAt[f - offset]; };
  auto moved = [](nw::Vec2 a, nw::Vec2 b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) > 1e-3f; };
  size_t heroMoves = 0, shadowMoves = 0;
  for (size_t f = offset + 1; f < heroAt.size() && !heroMoves; ++f)
    if (moved(heroAt[f], heroAt[f - 1])) heroMoves = f;
  for (size_t f = *liveFrom; f < heroAt.size() && !shadowMoves; ++f)
    if (moved(shadowOn(f), shadowOn(f - 1))) shadowMoves = f;
  ASSERT_GT(heroMoves, 0u);
  ASSERT_GT(shadowMoves, 0u) << "the shadow never moved";
  const size_t lag = shadowMoves - heroMoves;
  EXPECT_NEAR(static_cast<double>(lag), 76, 1) << "about 1.5 s of 0.02 s steps";
  EXPECT_TRUE(Same(shadowOn(*liveFrom), heroAt[offset])) << "the first pose replayed is the pickup's";
  for (size_t f = *liveFrom; f <= *deadAt; ++f)
    ASSERT_TRUE(Same(shadowOn(f), heroAt[f - lag])) << "frame " << f << " of the trace";
  EXPECT_GT(*deadAt, shadowMoves + 5) << "the replay covered part of the hero's run";
  EXPECT_EQ(nightwick::GameCounter::CurrentGame(engine->GetWorld())->RunRecord().Killed, 1);
}

}  // namespace
}  // namespace scenario

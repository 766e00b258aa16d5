// A run of level 0 in this process, from the Home scene and the real content, in which the test carries
// the hero onto every coin the spawner places: each coin raises the count and the score by one, every
// third coin from the second raises a shadow, the next coin appears at another point, the shadow killer
// comes once enough coins and shadows are there and takes the newest shadow, and when the shadows
// finally catch the hero the run's score is banked and shows in `nightwick save show`.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "actors/BasePickupActor.h"
#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "actors/PickupActor.h"
#include "actors/ShadowActor.h"
#include "actors/ShadowKillerPickup.h"
#include "app/LaunchOptions.h"
#include "data/GameIdentity.h"
#include "game/app/AppFixture.h"
#include "game/scenario/HeadlessGame.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/physics/Rigidbody2D.h"
#include "nw/runner/Runner.h"
#include "runner/EngineModules.h"
#include "stage/SpriteManager.h"
#include "tools/SaveTool.h"

namespace scenario {
namespace {

using nightwick::Actor;
using nightwick::GameCounter;
using nightwick::HeroActor;

class CoinRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ForgetRunState();
    engine = MakeHeadlessEngine(1);
    std::string error;
    ready = CreateHeadlessModules(*engine, modules, 1, DataDir(), error);
    ASSERT_TRUE(ready) << error;
    engine->AddModule(std::make_unique<nightwick::LaunchOptions>()).startLevel = 0;
    ASSERT_TRUE(engine->Scenes().LoadNow("Home", &error)) << error;
  }
  void TearDown() override {
    Shutdown();
    ForgetRunState();
  }
  void Shutdown() {
    if (ready) modules.Shutdown(*engine);
    ready = false;
    ForgetRunState();
    engine.reset();
  }
  std::string DataDir() const { return (dir.path / "data").string(); }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Frame(0.02);
  }
  nw::World& World() { return engine->GetWorld(); }
  HeroActor* Hero() { return HeroActor::ActiveHero(World()); }
  GameCounter* Counter() { return GameCounter::CurrentGame(World()); }
  /// The live pickup whose class is exactly T, or nullptr.
  template <class T>
  T* LivePickup() {
    for (T* p : World().FindAll<T>())
      if (typeid(*p) == typeid(T) && p->CurrentState() && p->CurrentState()->IsState(Actor::STATE_ALIVE))
        return p;
    return nullptr;
  }
  /// Steps until a live T is there (at most `seconds`).
  template <class T>
  T* AwaitPickup(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
      if (T* p = LivePickup<T>()) return p;
      Step();
    }
    return nullptr;
  }
  /// Puts the hero where `target` stands and lets the physics step find the touch.
  void CarryHeroTo(const Actor& target) {
    HeroActor* hero = Hero();
    hero->Object().SetPosition(target.Object().Position() + nw::Vec3{0, -0.1f, 0});
    if (auto* body = hero->Object().GetComponent<nw::Rigidbody2D>()) body->SetLinearVelocity({0, 0});
    Step(2);
  }

  apptest::TempDir dir;
  std::unique_ptr<nw::Engine> engine;
  nw::EngineModules modules;
  bool ready = false;
};

TEST_F(CoinRun, CoinsScoreAndRaiseShadowsAShadowKillerTakesOneAndTheScoreIsBanked) {
  Step(60);
  HeroActor* hero = Hero();
  ASSERT_NE(hero, nullptr) << "the run did not start";
  ASSERT_TRUE(hero->IsAlive());
  GameCounter* counter = Counter();
  ASSERT_NE(counter, nullptr);
  // Carried from coin to coin the hero would run into its own shadows; they may catch it at the end.
  hero->SetInvincible(true);

  constexpr int kCoins = 10;
  int32_t shadows = 0;
  int32_t score = 0;
  std::vector<nw::Vec3> coinPoints;
  for (int32_t n = 1; n <= kCoins; ++n) {
    auto* coin = AwaitPickup<nightwick::PickupActor>(3);
    ASSERT_NE(coin, nullptr) << "no coin came after " << n - 1;
    const nw::Vec3 at = coin->Object().Position();
    if (!coinPoints.empty()) {
      EXPECT_NE(at, coinPoints.back()) << "the next coin comes elsewhere";
    }
    coinPoints.push_back(at);
    CarryHeroTo(*coin);
    ASSERT_TRUE(coin->IsKilledByHero()) << "coin " << n;
    score += coin->Score();
    EXPECT_EQ(counter->PickupPicked(), n);
    EXPECT_EQ(counter->Score(), score);
    if (nightwick::BasePickupActor::SpawnRule(n, coin->_SpawnPerPicks)) ++shadows;
    ASSERT_EQ(counter->ShadowCount(), shadows) << "after coin " << n;
  }
  EXPECT_EQ(shadows, 3) << "on coins 2, 5 and 8";

  // The coin count passed 7 with three shadows out: a shadow killer comes within 4 s.
  auto* killer = AwaitPickup<nightwick::ShadowKillerPickup>(5);
  ASSERT_NE(killer, nullptr);
  const nightwick::ShadowActor* newest = counter->Shadows().back().Get();
  CarryHeroTo(*killer);
  EXPECT_TRUE(killer->IsKilledByHero());
  EXPECT_EQ(counter->ShadowCount(), shadows - 1);
  EXPECT_TRUE(newest && newest->IsDying()) << "the newest shadow goes";
  EXPECT_EQ(counter->ShadowKills(), 1);
  EXPECT_EQ(counter->Score(), score) << "a shadow killer scores nothing";
  score = counter->Score();  // a treasure may have come and been taken on the way

  // Standing still, the hero is caught by its shadows; the run ends and banks its score.
  hero->SetInvincible(false);
  for (int i = 0; i < 1000 && !counter->Finished(); ++i) Step();
  ASSERT_TRUE(counter->Finished()) << "the shadows never caught the hero";
  EXPECT_EQ(counter->RunRecord().Killed, 1);
  const int32_t banked = counter->Score();
  EXPECT_GE(banked, kCoins);
  Shutdown();

  std::ostringstream out, err;
  ASSERT_EQ(nightwick::SaveTool::Run({"show", "--data-dir", DataDir()}, "nightwick", out, err), 0)
      << err.str();
  const nw::Json doc = nw::Json::parse(out.str(), nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << out.str();
  EXPECT_EQ(doc["inventory"]["Money"], banked);
  EXPECT_EQ(doc["bestScore"], banked);
  EXPECT_EQ(doc["history"]["Coin"], banked) << out.str();
}

}  // namespace
}  // namespace scenario

// A run of level 0 in this process, from the Home scene and the real content: once the stage has
// started, nothing the run makes reads or parses a content file, neither the first shadow a coin raises
// nor any other kind or mob group the factory makes (each would be a hitch in the middle of play).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/ActorFactory.h"
#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "actors/PickupActor.h"
#include "app/AttractMode.h"
#include "app/LaunchOptions.h"
#include "framework/Singleton.h"
#include "game/app/AppFixture.h"
#include "game/scenario/HeadlessGame.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/physics/Rigidbody2D.h"
#include "nw/runner/Runner.h"
#include "runner/EngineModules.h"
#include "stage/SpriteManager.h"

namespace scenario {
namespace {

using nightwick::Actor;
using nightwick::ActorType;
using nightwick::GameCounter;
using nightwick::HeroActor;

class SpawnReads : public ::testing::Test {
 protected:
  void SetUp() override {
    ForgetRunState();
    engine = MakeHeadlessEngine(1);
    std::string error;
    ready = CreateHeadlessModules(*engine, modules, 1, (dir.path / "data").string(), error);
    ASSERT_TRUE(ready) << error;
    if (startLevel) engine->AddModule(std::make_unique<nightwick::LaunchOptions>()).startLevel = 0;
    ASSERT_TRUE(engine->Scenes().LoadNow("Home", &error)) << error;
  }
  void TearDown() override {
    if (ready) modules.Shutdown(*engine);
    ForgetRunState();
    engine.reset();
    ForgetRunState();
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Frame(0.02);
  }
  nw::World& World() { return engine->GetWorld(); }
  /// A live coin, after stepping at most `seconds` for one.
  nightwick::PickupActor* AwaitCoin(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
      for (auto* p : World().FindAll<nightwick::PickupActor>())
        if (typeid(*p) == typeid(nightwick::PickupActor) && p->CurrentState() &&
            p->CurrentState()->IsState(Actor::STATE_ALIVE))
          return p;
      Step();
    }
    return nullptr;
  }

  /// Makes a copy of every kind and mob group the factory knows, each reading no file.
  void ExpectEveryKindReadsNothing() {
    const nw::Content& content = engine->GetContent();
    const size_t read = content.FilesRead();
    nightwick::ActorFactory* factory = nightwick::ActorFactory::Instance(World());
    ASSERT_NE(factory, nullptr);
    for (const auto& group : factory->_ActorTypeGroups) {
      SCOPED_TRACE(nightwick::ActorTypeName(group.Type));
      EXPECT_NE(factory->CreateActor(group.Type), nullptr);
      EXPECT_EQ(content.FilesRead(), read);
    }
    for (int idx = 0; idx < static_cast<int>(factory->_MobGroupDefines.size()); ++idx) {
      SCOPED_TRACE(idx);
      EXPECT_NE(factory->CreateMobGroup(idx), nullptr);
      EXPECT_EQ(content.FilesRead(), read);
    }
  }

  /// Whether the run goes straight to level 0 (else the Home scene stays).
  bool startLevel = true;
  apptest::TempDir dir;
  std::unique_ptr<nw::Engine> engine;
  nw::EngineModules modules;
  bool ready = false;
};

TEST_F(SpawnReads, OnceTheStageHasStartedNoSpawnReadsAFile) {
  Step(60);
  HeroActor* hero = HeroActor::ActiveHero(World());
  ASSERT_NE(hero, nullptr) << "the run did not start";
  hero->SetInvincible(true);
  GameCounter* counter = GameCounter::CurrentGame(World());
  ASSERT_NE(counter, nullptr);
  const nw::Content& content = engine->GetContent();
  const size_t read = content.FilesRead();

  // Coins until the first shadow comes (the second coin raises it).
  while (counter->ShadowCount() == 0) {
    ASSERT_LT(counter->PickupPicked(), 5) << "no shadow came";
    nightwick::PickupActor* coin = AwaitCoin(3);
    ASSERT_NE(coin, nullptr);
    hero->Object().SetPosition(coin->Object().Position() + nw::Vec3{0, -0.1f, 0});
    if (auto* body = hero->Object().GetComponent<nw::Rigidbody2D>()) body->SetLinearVelocity({0, 0});
    Step(2);
  }
  EXPECT_EQ(content.FilesRead(), read) << "the coins or the shadow read a file";

  ExpectEveryKindReadsNothing();
}

/// The same on the home screen's demo, which has no spawner of its own.
class DemoSpawnReads : public SpawnReads {
 protected:
  DemoSpawnReads() { startLevel = false; }
};

TEST_F(DemoSpawnReads, OnceTheDemoHasStartedNoSpawnReadsAFile) {
  nightwick::AttractMode* attract = nullptr;
  for (auto* a : World().FindAll<nightwick::AttractMode>()) attract = a;
  ASSERT_NE(attract, nullptr) << "the Home scene has no attract mode";
  for (int i = 0; i < static_cast<int>((attract->_IdleSeconds + 1) / 0.02f) && !attract->Playing(); ++i)
    Step();
  ASSERT_TRUE(attract->Playing()) << "the demo did not start";
  Step(2);
  ExpectEveryKindReadsNothing();
}

}  // namespace
}  // namespace scenario

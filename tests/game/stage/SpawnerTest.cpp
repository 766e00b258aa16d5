// Spawners: the start-up point, points that never repeat when there is a choice, the coin respawn and
// its delay, the special kinds' rate and life-long allowance, the treasure spawner's coin-count and
// time conditions and its resets, and the shadow-killer spawner's two conditions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "StageFixture.h"
#include "actors/ActorFactory.h"
#include "actors/BonusTreasureActor.h"
#include "actors/FlyMob.h"
#include "actors/GameCounter.h"
#include "actors/PickupActor.h"
#include "actors/ShadowActor.h"
#include "actors/Treasure.h"
#include "framework/LumControlCenter.h"
#include "framework/Singleton.h"
#include "nw/core/GameObject.h"
#include "services/AdsManager.h"
#include "stage/PickupSpawner.h"
#include "stage/ShadowKillerSpawner.h"
#include "stage/TimedSpawner.h"

using namespace nightwick;

namespace {

/// Advertising whose rewarded video is always ready.
class ReadyAds : public NoAdsProvider {
 public:
  bool IsVideoReady(const std::string&) override { return true; }
};

// Gives each test one tiny template per actor kind, a factory that knows them all and a
// GameCounter, so a test only has to set up its spawner and drive coins, events and time.
class Spawners : public stagetest::StageFixture {
 protected:
  Spawners() {
    // Each entry becomes one file: the first gives templates/Coin.json, with a PickupActor
    // component whose _actorType is PICKUP.
    for (auto [name, cls, kind] :
         {std::tuple{"Coin", "PickupActor", "PICKUP"}, std::tuple{"Gem", "Actor", "PICKUP_PORTAL"},
          std::tuple{"Chest", "Treasure", "PICKUP_TREASURE"},
          std::tuple{"Rich", "BonusTreasureActor", "PICKUP_BONUS_TREASURE"},
          std::tuple{"Killer", "Actor", "PICKUP_SHADOW_KILLER"}})
      Write(std::string("templates/") + name + ".json", std::string(R"({"name": ")") + name +
                                                            R"(", "components": [{"type": ")" + cls +
                                                            R"(", "_actorType": ")" + kind + R"("}]})");
    Write("templates/Factory.json", R"({"name": "Factory", "components": [{"type": "ActorFactory",
        "_ActorTypeGroups": [{"Type": "PICKUP", "Actors": ["templates/Coin"]},
                             {"Type": "PICKUP_PORTAL", "Actors": ["templates/Gem"]},
                             {"Type": "PICKUP_TREASURE", "Actors": ["templates/Chest"]},
                             {"Type": "PICKUP_BONUS_TREASURE", "Actors": ["templates/Rich"]},
                             {"Type": "PICKUP_SHADOW_KILLER", "Actors": ["templates/Killer"]}]}]})");
    // The factory's template and those it names must be on disk by now, because content is read
    // from this folder.
    engine->Instantiate(nw::TemplateRef{"templates/Factory"})->SetActive(true);
    counter = World().CreateObject("Counter")->AddComponent<GameCounter>();
  }
  // Runs before the base destructor takes the engine down. The counter singleton and the ads
  // provider outlive a single test, so both are cleared here or the next test would inherit them.
  ~Spawners() override {
    SingletonComponent<GameCounter>::Forget();
    AdsManager::SetProvider(nullptr);
  }

  /// A spawner of class T with `points` child points at x = 0, 1, 2, ...; `setup` sets its fields
  /// before its first frame, which runs here.
  template <class T>
  T* Make(int points, const std::function<void(T&)>& setup) {
    nw::GameObject* o = World().CreateObject("Spawner");
    // The object stays inactive until setup has filled the fields, so the spawner does not start
    // with its defaults.
    o->SetActive(false);
    for (int i = 0; i < points; ++i)
      World().CreateObject("P" + std::to_string(i), o)->SetLocalPosition({static_cast<float>(i), 0, 0});
    T* s = o->AddComponent<T>();
    setup(*s);
    o->SetActive(true);
    Step();
    return s;
  }
  /// The actors the spawner stood on its points, oldest first (alive or not, not yet destroyed).
  std::vector<Actor*> Spawned(const Spawner* s) const {
    std::vector<Actor*> out;
    const nw::GameObject& o = s->Object();
    // Spawned actors are siblings of the points, so the walk meets both; the points carry no Actor
    // and drop out.
    for (size_t i = 0; i < o.ChildCount(); ++i)
      if (Actor* a = o.Child(i).GetComponent<Actor>(); a && !a->IsDestroyed()) out.push_back(a);
    return out;
  }
  // Make puts point i at x = i, so the local x of an actor standing on a point is that point's
  // index.
  static int PointOf(const Actor* a) { return static_cast<int>(a->Object().LocalPosition().x); }
  // Steps last 0.02 s, and the added 0.5 rounds to the nearest whole step: 0.44 s gives 22 steps,
  // 0.08 s gives 4.
  void Wait(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }
  void Fire(const char* name) { LumControlCenter::Instance().FireEvent(name, LumBox()); }
  // Compares whole lines, at whatever level they were logged.
  bool Logged(const std::string& line) const {
    return std::any_of(log.begin(), log.end(), [&](const auto& l) { return l.second == line; });
  }

  GameCounter* counter = nullptr;
};

}  // namespace

TEST_F(Spawners, TheFirstCoinStandsOnTheStartUpPointAndRespawnsNeverRepeatAPoint) {
  auto* s = Make<PickupSpawner>(3, [](PickupSpawner& p) {
    p._SpawnTypes = {ActorType::PICKUP};
    p._SpawnOnStart = true;
    p._StartUpPositionIndex = 2;
    p._RespawnDelay = 0.5f;
  });
  auto spawned = Spawned(s);
  ASSERT_EQ(spawned.size(), 1u) << "placed at the end of the first frame";
  EXPECT_EQ(PointOf(spawned[0]), 2);
  EXPECT_EQ(spawned[0]->Object().Parent(), &s->Object()) << "under the point's parent";

  // Starts with the start-up point, so the first respawn is already checked against it.
  std::vector<int> points{2};
  for (int i = 0; i < 30; ++i) {
    Actor* coin = Spawned(s).back();
    coin->Dead();
    // 22 steps stay short of the 0.5 s delay, which is 25 steps; the next 4 bring the total to
    // 0.52 s, just past it.
    Wait(0.44f);
    ASSERT_EQ(Spawned(s).size(), 0u) << "not before the respawn delay";
    Wait(0.08f);
    ASSERT_EQ(Spawned(s).size(), 1u);
    points.push_back(PointOf(Spawned(s).back()));
    EXPECT_NE(points.back(), points[points.size() - 2]) << "never the last point again";
  }
  // Thirty respawns with the fixture's fixed seed must visit each of the three points, which rules
  // out a spawner that merely swaps between two.
  for (int p = 0; p < 3; ++p) EXPECT_NE(std::find(points.begin(), points.end(), p), points.end());
  EXPECT_TRUE(Logged("Respawn in : 0.5s"));
}

TEST_F(Spawners, TwoPointsAlternateOnePointRepeatsAndNoDelayMeansNoRespawn) {
  for (int n : {1, 2}) {
    auto* s = Make<PickupSpawner>(n, [](PickupSpawner& p) {
      p._SpawnTypes = {ActorType::PICKUP};
      p._SpawnOnStart = true;
      p._RespawnDelay = 0.1f;
    });
    int last = PointOf(Spawned(s).back());
    for (int i = 0; i < 6; ++i) {
      Spawned(s).back()->Dead();
      Wait(0.2f);
      const int now = PointOf(Spawned(s).back());
      // With one point there is no other choice, so it repeats; with two, leaving out the last one
      // forces the other, 1 - last: 0 gives 1 and 1 gives 0.
      EXPECT_EQ(now, n == 1 ? 0 : 1 - last);
      last = now;
    }
    // Dead coins are announced through the shared event center, so a spawner left over from this
    // round could answer the next round's coins too.
    World().Destroy(&s->Object());
  }
  // _RespawnDelay keeps its default here, and the dead coin must not be replaced.
  auto* never = Make<PickupSpawner>(2, [](PickupSpawner& p) {
    p._SpawnTypes = {ActorType::PICKUP};
    p._SpawnOnStart = true;
  });
  Spawned(never).back()->Dead();
  Wait(2);
  EXPECT_EQ(Spawned(never).size(), 0u);

  // Nothing to draw from: skipped with a warning.
  Make<PickupSpawner>(0, [](PickupSpawner& p) {
    p._SpawnTypes = {ActorType::PICKUP};
    p._SpawnOnStart = true;
  });
  const auto warnings = Warnings();
  EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
    return w.find("nothing to spawn") != std::string::npos;
  }));
}

TEST_F(Spawners, SpecialKindsComeByTheirRateAndOnlyAsOftenAsTheLifeLongAllowance) {
  struct Case {
    float rate;
    int32_t max;
    std::vector<ActorType> specials;
    // With rate 1 and allowance 3, three of the 20 turns show a gem and the other 17 a coin; rate
    // 0 or an empty special list gives none, whatever the allowance.
    int32_t expected;  // special spawns out of 20
  };
  const Case cases[] = {
      {1, 1, {ActorType::PICKUP_PORTAL}, 1},
      {1, 3, {ActorType::PICKUP_PORTAL}, 3},
      {0, 5, {ActorType::PICKUP_PORTAL}, 0},
      {1, 5, {}, 0},
  };
  for (const Case& c : cases) {
    auto* s = Make<PickupSpawner>(2, [&](PickupSpawner& p) {
      p._SpawnTypes = {ActorType::PICKUP};
      p._SpecialTypes = c.specials;
      p._SpecialRate = c.rate;
      p._MaxSpecialCount = c.max;
      p._SpawnOnStart = true;
      p._RespawnDelay = 0.1f;
    });
    int32_t specials = 0;
    for (int i = 0; i < 20; ++i) {
      auto spawned = Spawned(s);
      // Stops the test before back() is called on an empty vector, should a turn bring no actor.
      ASSERT_FALSE(spawned.empty());
      Actor* a = spawned.back();
      specials += a->Type() == ActorType::PICKUP_PORTAL;
      // A special does not die as a coin: stand in for the coin spawner's next turn directly.
      if (a->Type() == ActorType::PICKUP_PORTAL) {
        World().Destroy(&a->Object());
        Fire(PickupActor::EVENT_DEAD);
      } else {
        a->Dead();
      }
      // 7 steps, a little more than the 0.1 s delay, so the next actor is out when the loop looks
      // again.
      Wait(0.14f);
    }
    EXPECT_EQ(specials, c.expected) << "rate " << c.rate << ", allowance " << c.max;
    // The spawner's own tally must agree with what was seen on the points.
    EXPECT_EQ(s->SpecialCount(), c.expected);
    World().Destroy(&s->Object());
  }
}

TEST_F(Spawners, TheTreasureSpawnerWaitsForCoinsAndTimeAndHoldsWhileItsTreasureOrTheBossIsOut) {
  auto* s = Make<TimedSpawner>(1, [](TimedSpawner& t) {
    t._SpawnTypes = {ActorType::PICKUP_TREASURE};
    t._SpawnOnPickupCount = 3;
    t._SpawnDelay = 5;
  });
  counter->SetPickupPicked(3);
  // The extra 0.1 s carries the clock just past the check at 3 s; the 3 s waits that follow then
  // end just after the checks at 6 s and 9 s.
  Wait(3.1f);
  EXPECT_EQ(Spawned(s).size(), 0u) << "the 3 s check at 3 s: coins enough, time not";
  counter->SetPickupPicked(2);  // below the count again (a fresh counter would do the same)
  Wait(3);
  EXPECT_EQ(Spawned(s).size(), 0u) << "at 6 s: time enough, coins not";
  counter->SetPickupPicked(3);
  Wait(3);
  ASSERT_EQ(Spawned(s).size(), 1u) << "at 9 s both hold";
  EXPECT_TRUE(s->SpawnedObjectLive());

  counter->SetPickupPicked(20);
  // Three more checks pass, at 12, 15 and 18 s, with both conditions met, so only the treasure
  // still standing holds the spawner back.
  Wait(9);
  EXPECT_EQ(Spawned(s).size(), 1u) << "nothing more while the treasure is out";

  // The treasure is taken at about 18.1 s with 20 coins: the next needs 23 coins and more than 5 s.
  Spawned(s).back()->Dead();
  // No frame runs in between: the flag drops as soon as the treasure dies.
  EXPECT_FALSE(s->SpawnedObjectLive());
  EXPECT_TRUE(Logged("Treasure Picked"));
  // The count starts over from the 20 coins held when the treasure was taken, so the next is due
  // at 20 + 3 = 23.
  counter->SetPickupPicked(22);
  Wait(9);
  EXPECT_EQ(Spawned(s).size(), 0u) << "one coin short";
  counter->SetPickupPicked(23);
  // Fired before another frame runs, so no check can see the 23 coins while the boss is not yet
  // out.
  Fire(FlyMob::EVENT_BORN);
  EXPECT_TRUE(s->FlyMobLive());
  counter->SetPickupPicked(40);
  Wait(12);
  EXPECT_EQ(Spawned(s).size(), 0u) << "nothing while the boss lives";
  Fire(FlyMob::EVENT_DEAD);  // resets: 40 coins now, so 43 and 5 s
  counter->SetPickupPicked(43);
  // The boss died at about 39.1 s. The check at 42 s comes only 2.9 s later, and the one at 45 s,
  // after 5.9 s, is the first to pass.
  Wait(3);
  EXPECT_EQ(Spawned(s).size(), 0u) << "not 5 s since the boss died";
  Wait(3);
  EXPECT_EQ(Spawned(s).size(), 1u);
  EXPECT_TRUE(Logged("Boss: BORN"));
  EXPECT_TRUE(Logged("Boss: DEAD"));
}

TEST_F(Spawners, TheBonusTreasureIsOfferedOnlyWhileTheRunCanStillRetryByVideo) {
  // With a video always ready, the counter's rewarded-ads flag is the only thing that differs
  // between the two halves.
  AdsManager::SetProvider(std::make_unique<ReadyAds>());
  auto make = [&] {
    return Make<TimedSpawner>(1, [](TimedSpawner& t) {
      t._SpawnTypes = {ActorType::PICKUP_TREASURE};
      t._SpecialTypes = {ActorType::PICKUP_BONUS_TREASURE};
      // Rate 1 picks the special kind whenever it is allowed, and zero coins and delay make the
      // first check succeed, so the kind that appears depends on the allowance alone.
      t._SpecialRate = 1;
      t._SpawnOnPickupCount = 0;
      t._SpawnDelay = 0;
    });
  };
  auto* offered = make();
  Wait(3.1f);
  ASSERT_EQ(Spawned(offered).size(), 1u);
  EXPECT_EQ(Spawned(offered).back()->Type(), ActorType::PICKUP_BONUS_TREASURE);
  World().Destroy(&offered->Object());

  counter->SetRewardedAdsPlayed(true);
  auto* spent = make();
  Wait(3.1f);
  ASSERT_EQ(Spawned(spent).size(), 1u);
  // With the video already used, the ordinary treasure takes the bonus one's place rather than the
  // turn being lost, and the special count stays at 0.
  EXPECT_EQ(Spawned(spent).back()->Type(), ActorType::PICKUP_TREASURE);
  EXPECT_EQ(spent->SpecialCount(), 0);
}

TEST_F(Spawners, AShadowKillerNeedsMoreThanItsCoinCountSinceTheLastAndEnoughShadows) {
  // Only the kind is set, so the thresholds are the component's defaults: more than 7 coins since
  // the last killer, and at least 3 shadows.
  auto* s = Make<ShadowKillerSpawner>(
      2, [](ShadowKillerSpawner& k) { k._SpawnTypes = {ActorType::PICKUP_SHADOW_KILLER}; });
  auto addShadows = [&](int n) {
    for (int i = 0; i < n; ++i)
      counter->AddShadow(World().CreateObject("Shadow")->AddComponent<ShadowActor>());
  };
  addShadows(3);
  counter->SetPickupPicked(7);
  // Logged without a frame in between: the conditions are tested when the coin count changes, not
  // on a timer.
  EXPECT_TRUE(Logged("Not Ready: Pickup: 7, Shadow: 3")) << "7 is not more than 7";
  counter->SetPickupPicked(8);
  // Counter() holds the coin count at which the conditions were last met, and the next 7 are
  // measured from there.
  EXPECT_EQ(s->Counter(), 8);
  Wait(1.9f);
  EXPECT_EQ(Spawned(s).size(), 0u) << "2 to 4 s later";
  // Together with the 1.9 s before, 4.1 s have passed, beyond the longest delay.
  Wait(2.2f);
  ASSERT_EQ(Spawned(s).size(), 1u);
  EXPECT_EQ(Spawned(s).back()->Type(), ActorType::PICKUP_SHADOW_KILLER);

  counter->SetPickupPicked(16);
  // 16 - 8 = 8 is more than 7, and the three shadows are still there.
  EXPECT_EQ(s->Counter(), 16);
  counter->RemoveLastShadow();
  counter->SetPickupPicked(30);
  EXPECT_TRUE(Logged("Not Ready: Pickup: 30, Shadow: 2")) << "too few shadows";
  // 30 - 16 = 14 coins would do, but with two shadows the attempt fails and must leave the mark
  // where it was.
  EXPECT_EQ(s->Counter(), 16);
  addShadows(1);
  // Adding the shadow is not enough by itself; the test waits for the next change of the coin
  // count.
  counter->SetPickupPicked(31);
  EXPECT_EQ(s->Counter(), 31) << "the first later count at which both hold";
}

TEST_F(Spawners, AStartingSpawnerHasTheFactoryReadEveryTemplateSoThatNoSpawnReadsAFile) {
  const nw::Content& content = engine->GetContent();
  // Taken after the fixture has loaded the factory's own template, so the difference below counts
  // only what the spawner's start causes.
  const size_t before = content.FilesRead();
  Make<PickupSpawner>(2, [](PickupSpawner& p) { p._SpawnTypes = {ActorType::PICKUP}; });
  EXPECT_EQ(content.FilesRead() - before, 5u) << "the factory's five templates, on the spawner's first frame";
  const size_t read = content.FilesRead();
  ActorFactory* factory = ActorFactory::Instance(World());
  ASSERT_NE(factory, nullptr);
  for (ActorType kind : {ActorType::PICKUP, ActorType::PICKUP_PORTAL, ActorType::PICKUP_TREASURE,
                         ActorType::PICKUP_BONUS_TREASURE, ActorType::PICKUP_SHADOW_KILLER}) {
    SCOPED_TRACE(ActorTypeName(kind));
    ASSERT_NE(factory->CreateActor(kind), nullptr);
    // Checked after each kind, so a late read is reported with the kind that caused it.
    EXPECT_EQ(content.FilesRead(), read);
  }
  // A second spawner of the stage finds them ready.
  Make<TimedSpawner>(1, [](TimedSpawner& t) { t._SpawnTypes = {ActorType::PICKUP_TREASURE}; });
  EXPECT_EQ(content.FilesRead(), read);
}

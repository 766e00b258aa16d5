// The run's counter: pickups and score, shadows with their delays and the removal of the newest, the
// retry rules, and the results written at the end, read back from the real preference store.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ActorTestFixture.h"
#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "actors/ShadowActor.h"
#include "data/DataConfig.h"
#include "data/GameData.h"
#include "data/ValueEncryptManager.h"
#include "framework/Singleton.h"
#include "nw/core/GameObject.h"
#include "nw/prefs/PreferenceStore.h"
#include "nw/tween/Tweens.h"

using namespace nightwick;

namespace {

/// A shadow that remembers the delay it was started with.
class SpyShadow : public ShadowActor {
 public:
  // Stays at -1 until the shadow is told to follow a hero.
  float delay = -1;
  void StartFollowHero(HeroActor* hero, float d) override {
    delay = d;
    // The base still runs, so the shadow really gets its target hero, which a test checks.
    ShadowActor::StartFollowHero(hero, d);
  }
};

struct Counter : actortest::ActorFixture, ::testing::Test {
  Counter() {
    // Starts from a fresh manager and sets the key before any data is loaded, so what one
    // OpenStore leaves in the file can be read back by the next.
    Singleton<ValueEncryptManager>::Destroy();
    ValueEncryptManager::Instance().SetEncryptionKey("fixed key for the counter test");
    engine->Registry().Register<SpyShadow, ShadowActor>("SpyShadow");
    engine->AddModule(std::make_unique<nw::Tweens>(*engine));
    config = World().CreateObject("Config")->AddComponent<DataConfig>();
    World().CreateObject("Hero")->AddComponent<HeroActor>();
    // Listening begins before the counter exists, so events from its own start may be in the
    // trace. Tests that check the exact sequence clear it first.
    for (const char* e :
         {GameCounter::EVENT_PICKUP_COUNT_CHANGE, GameCounter::EVENT_SCORE_UPDATED,
          GameCounter::EVENT_SHADOW_COUNT_CHANGE, GameCounter::EVENT_SHADOW_TOTAL_COUNT_CHANGE,
          GameCounter::EVENT_SHADOW_KILL_CHANGE})
      Listen(e);
    counter = World().CreateObject("Counter")->AddComponent<GameCounter>();
    OpenStore();
  }
  ~Counter() override {
    // These singletons outlive a single test, so each one is dropped here and the next test starts
    // with its own.
    SingletonComponent<GameCounter>::Forget();
    SingletonComponent<HeroActor>::Forget();
    SingletonComponent<DataConfig>::Forget();
    Singleton<ValueEncryptManager>::Destroy();
  }
  /// The saved data as a fresh start of the game reads it from the preference file.
  void OpenStore() {
    // The old GameData refers to the old store, so it has to go before the store is replaced.
    data.reset();
    store = std::make_unique<nw::PreferenceStore>(dir / "prefs.txt");
    data = std::make_unique<GameData>(*store);
    data->load();
    // The counter was pointing at the GameData just destroyed, so it gets the new one. The first
    // call comes after the counter is made, which also gives it its first account.
    if (counter) counter->SetAccount(data.get());
  }
  SpyShadow* Shadow() {
    nw::GameObject* o = World().CreateObject("Shadow");
    return o->AddComponent<SpyShadow>();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& s : trace.seen) out.push_back(s.name);
    return out;
  }

  DataConfig* config = nullptr;
  GameCounter* counter = nullptr;
  std::unique_ptr<nw::PreferenceStore> store;
  // Declared after the store it refers to, so it is destroyed first.
  std::unique_ptr<GameData> data;
};

TEST_F(Counter, StartsAtZeroAndCountsCoinsAndScoreFromEveryPickup) {
  EXPECT_EQ(counter->Score(), 0);
  EXPECT_EQ(counter->PickupPicked(), 0);
  trace.seen.clear();

  counter->PickPickup(ActorType::PICKUP, 5);
  EXPECT_EQ(counter->PickupPicked(), 1);
  EXPECT_EQ(counter->Score(), 5);
  EXPECT_EQ(counter->RunRecord().Coin, 5);
  EXPECT_EQ(Names(), (std::vector<std::string>{GameCounter::EVENT_PICKUP_COUNT_CHANGE,
                                               GameCounter::EVENT_SCORE_UPDATED}));
  // The first event carries the number of coins picked, 1, and the second the score, 5.
  EXPECT_EQ(trace.seen[0].body.As<int32_t>(), 1);
  EXPECT_EQ(trace.seen[1].body.As<int32_t>(), 5);

  counter->PickPickup(ActorType::PICKUP_BONUS_TREASURE, 50);
  EXPECT_EQ(counter->PickupPicked(), 1) << "only coins count as picked";
  EXPECT_EQ(counter->Score(), 55);
  EXPECT_EQ(counter->RunRecord().Coin, 55);
}

TEST_F(Counter, EachShadowTrailsByOneMoreStepAndTheNewestIsRemoved) {
  SpyShadow* a = Shadow();
  SpyShadow* b = Shadow();
  SpyShadow* c = Shadow();
  trace.seen.clear();
  for (SpyShadow* s : {a, b, c}) counter->AddShadow(s);
  counter->RemoveLastShadow();
  SpyShadow* d = Shadow();
  counter->AddShadow(d);

  // The delay is 1.5 plus the number of shadows already following: 1.5, 2.5 and 3.5. After one
  // removal two are left, so the fourth shadow gets 3.5 again.
  EXPECT_FLOAT_EQ(a->delay, 1.5f);
  EXPECT_FLOAT_EQ(b->delay, 2.5f);
  EXPECT_FLOAT_EQ(c->delay, 3.5f);
  EXPECT_FLOAT_EQ(d->delay, 3.5f);
  EXPECT_TRUE(c->IsDying()) << "the third, the newest, was removed";
  EXPECT_FALSE(a->IsDying());
  EXPECT_FALSE(b->IsDying());
  EXPECT_EQ(counter->ShadowCount(), 3);
  // The run record counts additions and does not fall with a removal, so it says 4 while 3 are
  // alive.
  EXPECT_EQ(counter->RunRecord().Shadow, 4);
  EXPECT_EQ(counter->ShadowKills(), 1);
  ASSERT_EQ(counter->Shadows().size(), 3u);
  EXPECT_EQ(counter->Shadows().back().Get(), d);
  EXPECT_EQ(a->TargetHero(), HeroActor::ActiveHero(World()));

  // Per addition: the live count, then the total; a removal: the live count, then the kills.
  const std::vector<std::string> add = {GameCounter::EVENT_SHADOW_COUNT_CHANGE,
                                        GameCounter::EVENT_SHADOW_TOTAL_COUNT_CHANGE};
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), add.begin(), add.end());
  expected.push_back(GameCounter::EVENT_SHADOW_COUNT_CHANGE);
  expected.push_back(GameCounter::EVENT_SHADOW_KILL_CHANGE);
  expected.insert(expected.end(), add.begin(), add.end());
  EXPECT_EQ(Names(), expected);
  // Three additions fill entries 0 to 5. Entry 6 is the live count after the removal, 2, entry 7
  // the kills, and entry 9 the total of the fourth addition. Live counts travel as 32-bit values,
  // kills and totals as 64-bit ones, and As must name the right type.
  EXPECT_EQ(trace.seen[6].body.As<int32_t>(), 2);
  EXPECT_EQ(trace.seen[7].body.As<int64_t>(), 1);
  EXPECT_EQ(trace.seen[9].body.As<int64_t>(), 4);

  trace.seen.clear();
  for (int i = 0; i < 3; ++i) counter->RemoveLastShadow();
  // One removal more than there are shadows. The three real ones fire two events each, which makes
  // the 6 below, and raise the kills from 1 to 4.
  counter->RemoveLastShadow();
  EXPECT_EQ(counter->ShadowCount(), 0);
  EXPECT_EQ(counter->ShadowKills(), 4);
  EXPECT_EQ(trace.seen.size(), 6u) << "removing from no shadows fires nothing";
}

TEST_F(Counter, RetryByMoneyMayGoBelowZeroUntilTheScoreIsBanked) {
  data->Inventory().Money = 50;
  config->_RetryPrice = 100;
  counter->PickPickup(ActorType::PICKUP, 60);
  EXPECT_TRUE(counter->CanRetry());
  // Saved money 50 plus the unbanked score of 60.
  EXPECT_EQ(counter->CurrentMoney(), 110);
  ASSERT_TRUE(counter->CanRetryByMoney());

  counter->RetryByMoney();
  // The price of 100 is taken from the saved 50 alone, which gives -50; the score makes up for it
  // only when the game is finished.
  EXPECT_EQ(data->Inventory().Money, -50);
  EXPECT_FALSE(counter->CanRetry());
  EXPECT_FALSE(counter->CanRetryByMoney()) << "60 - 50 left";
  counter->FinishGame();
  EXPECT_EQ(data->Inventory().Money, 10);
  // After the finish the score is part of the saved money, so it must no longer be added on top.
  EXPECT_EQ(counter->CurrentMoney(), 10) << "the banked score counts once";
  OpenStore();
  EXPECT_EQ(data->Inventory().Money, 10);

  EXPECT_FALSE(counter->ShouldPlayRewardedAds());
  counter->RetryByAds();
  EXPECT_TRUE(counter->ShouldPlayRewardedAds());
  EXPECT_FALSE(counter->CanRetryByAds()) << "one rewarded video per run";
  // One retry by money and one by video.
  EXPECT_EQ(counter->RetryCount(), 2);
}

TEST_F(Counter, FinishWritesBestScoreCoinsStatisticsAndLevelRecordOnce) {
  data->Inventory().Money = 7;
  counter->SetCurrentLevel(3);
  counter->PickPickup(ActorType::PICKUP, 40);
  // Two shadows added and one removed, so the history should read Shadow 2 and ShadowKills 1.
  counter->AddShadow(Shadow());
  counter->AddShadow(Shadow());
  counter->RemoveLastShadow();
  counter->AddHeroKilled(nullptr);
  counter->AddShadowKiller(nullptr);
  counter->AddBoss(nullptr);
  counter->AddBossKills(1);

  counter->FinishGame();
  EXPECT_TRUE(counter->Finished());
  EXPECT_TRUE(counter->NewRecord());
  EXPECT_TRUE(counter->NewLevelRecord());
  // If this were to bank again, the money would be 87 instead of the 7 + 40 = 47 read back below.
  counter->FinishGame();  // a second finish writes nothing

  OpenStore();
  EXPECT_EQ(data->BestScore(), 40);
  EXPECT_EQ(data->Inventory().Money, 47);
  EXPECT_EQ(data->GetLevel(3).BestScore, 40);
  const HistoryData& h = data->History();
  EXPECT_EQ(h.Coin, 40);
  EXPECT_EQ(h.Shadow, 2);
  EXPECT_EQ(h.ShadowKills, 1);
  EXPECT_EQ(h.Killed, 1);
  EXPECT_EQ(h.ShadowKiller, 1);
  EXPECT_EQ(h.Boss, 1);
  EXPECT_EQ(h.BossKills, 1);

  // A second run adds to the lifetime record; a lower score beats neither best.
  nw::GameObject* next = World().CreateObject("Counter2");
  // The first counter is still alive, so it is forgotten as the singleton before the second is
  // added and can take its place.
  SingletonComponent<GameCounter>::Forget();
  GameCounter* second = next->AddComponent<GameCounter>();
  second->SetAccount(data.get());
  second->SetCurrentLevel(3);
  second->PickPickup(ActorType::PICKUP, 10);
  second->AddHeroKilled(nullptr);
  second->FinishGame();
  EXPECT_FALSE(second->NewRecord());
  EXPECT_FALSE(second->NewLevelRecord());
  OpenStore();
  EXPECT_EQ(data->BestScore(), 40);
  // 47 from the first run plus 10. The lifetime coins likewise go from 40 to 50, while both best
  // scores stay at 40.
  EXPECT_EQ(data->Inventory().Money, 57);
  EXPECT_EQ(data->History().Killed, 2);
  EXPECT_EQ(data->History().Coin, 50);
  // Both runs were on level 3, so they share one entry.
  EXPECT_EQ(data->LevelRecords().Data.size(), 1u);
}

TEST_F(Counter, AScorelessRunSetsNoRecordButStillCountsTheLevel) {
  counter->SetCurrentLevel(5);
  counter->FinishGame();
  EXPECT_FALSE(counter->NewRecord());
  EXPECT_FALSE(counter->NewLevelRecord());
  OpenStore();
  EXPECT_EQ(data->GetLevel(5).BestScore, 0);
  // The stored list is checked as well as GetLevel, because a best score of 0 alone would not show
  // that an entry was written.
  ASSERT_EQ(data->LevelRecords().Data.size(), 1u);
  EXPECT_EQ(data->LevelRecords().Data[0].Level, 5);
}

}  // namespace

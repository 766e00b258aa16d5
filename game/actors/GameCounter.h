#pragma once
// The numbers of one run, kept on the game scene: the score, the coins picked, the live shadows in the
// order they came, the run's statistics record, the retry bookkeeping and the results written when the
// run ends. Pickups, the boss and the hero report to it; it fires the counter events the HUD and the
// spawners follow, gives each new shadow its follow delay and picks the shadow that dies when one is
// removed. A scene singleton found anew in every game scene and made with it. It knows nothing of the
// application: the run hands it the player's saved data.
#include <cstdint>
#include <vector>

#include "actors/ActorType.h"
#include "data/HistoryData.h"
#include "nw/core/Component.h"
#include "nw/core/Handle.h"
#include "services/YomobAds.h"

namespace nw {
class World;
}

namespace nightwick {

class Actor;
class GameData;
class HeroActor;
class ShadowActor;

/// The run's counter; see the file comment.
class GameCounter : public nw::Component {
 public:
  /// Body: the coins picked (int32).
  static constexpr const char* EVENT_PICKUP_COUNT_CHANGE = "Event.GameCounter.Pickup.Count.Change";
  /// Body: the treasures picked (int32).
  static constexpr const char* EVENT_TREASURE_COUNT_CHANGE = "Event.GameCounter.Treasure.Count.Change";
  /// Body: the live shadows (int32).
  static constexpr const char* EVENT_SHADOW_COUNT_CHANGE = "Event.GameCounter.Shadow.Count.Change";
  /// Body: the run's shadows ever (int64).
  static constexpr const char* EVENT_SHADOW_TOTAL_COUNT_CHANGE = "Event.GameCounter.Shadow.TotalCount.Change";
  /// Body: the score (int32).
  static constexpr const char* EVENT_SCORE_UPDATED = "Event.GameCounter.Score.Updated";
  /// Body: the run's boss kills (int64).
  static constexpr const char* EVENT_BOSS_KILL_CHANGE = "Event.GameCounter.Score.BossKills.Change";
  /// Body: the run's shadow kills (int64).
  static constexpr const char* EVENT_SHADOW_KILL_CHANGE = "Event.GameCounter.Score.ShadowKills.Change";
  /// The rewarded-video placement that pays for a revive.
  static constexpr const char* REVIVE_VIDEO_PLACEMENT = YomobAds::ADS_REVIVE;
  /// Seconds every shadow waits on top of its delay steps.
  static constexpr float SHADOW_DELAY_BASE = 0.5f;

  /// The counter of the current game scene, or nullptr.
  static GameCounter* CurrentGame(nw::World& world);

  /// The player's saved data the results go to and the retries are paid from; the run sets it before the
  /// counter is used. Without it the run counts but banks and saves nothing.
  void SetAccount(GameData* account) { _account = account; }
  GameData* Account() const { return _account; }

  /// The level being played (the game scene sets it when the run starts).
  int32_t CurrentLevel() const { return _levelId; }
  /// Sets the level being played.
  void SetCurrentLevel(int32_t level) { _levelId = level; }

  /// The run's results have been written.
  bool Finished() const { return _finished; }
  void SetFinished(bool finished) { _finished = finished; }
  /// Retries used in this run.
  int32_t RetryCount() const { return _retryCount; }
  /// A rewarded video was watched in this run.
  bool RewardedAdsPlayed() const { return _rewardedAdsPlayed; }
  /// Sets it; a video marked watched before it played is owed to the result screen.
  void SetRewardedAdsPlayed(bool played) { _rewardedAdsPlayed = _rewardedAdsOwed = played; }
  /// The run's score.
  int32_t Score() const { return _score; }
  /// Stores the score and fires EVENT_SCORE_UPDATED.
  void SetScore(int32_t score);
  /// Set by FinishGame: the run beat the saved best score / the level's best score.
  bool NewRecord() const { return _newRecord; }
  bool NewLevelRecord() const { return _newLevelRecord; }
  /// Live shadows.
  int32_t ShadowCount() const { return _shadowCount; }
  /// Coins picked.
  int32_t PickupPicked() const { return _pickupPicked; }
  /// Stores it, logs "Pickup: {0}" and fires EVENT_PICKUP_COUNT_CHANGE.
  void SetPickupPicked(int32_t count);
  /// Treasures picked.
  int32_t TreasurePicked() const { return _treasurePicked; }
  /// Stores it, logs "Treasure: {0}" and fires EVENT_TREASURE_COUNT_CHANGE.
  void SetTreasurePicked(int32_t count);
  /// The run's boss and shadow kills.
  int64_t BossKills() const { return _gameData.BossKills; }
  int64_t ShadowKills() const { return _gameData.ShadowKills; }
  /// The run's statistics record.
  const HistoryData& RunRecord() const { return _gameData; }
  /// The live shadows, oldest first (entries read empty once a shadow is gone).
  const std::vector<nw::Handle<ShadowActor>>& Shadows() const { return _shadows; }

  /// A pickup of `kind` worth `score` was collected: a coin (PICKUP) raises the coin count; every pickup
  /// adds its value to the score and to the run's coin record.
  void PickPickup(ActorType kind, int32_t score);
  /// A new shadow joins the live ones and starts following the active hero with a delay of its delay
  /// step x live shadows + 0.5 s.
  void AddShadow(ShadowActor* shadow);
  /// The newest live shadow dies (a shadow kill); nothing without live shadows.
  void RemoveLastShadow();
  /// The run met a boss.
  void AddBoss(Actor* boss);
  /// Adds boss kills and fires EVENT_BOSS_KILL_CHANGE with the run's total.
  void AddBossKills(int64_t count);
  /// The hero was killed once more.
  void AddHeroKilled(HeroActor* hero);
  /// A shadow killer was taken.
  void AddShadowKiller(Actor* pickup);
  /// Adds shadow kills and fires EVENT_SHADOW_KILL_CHANGE with the run's total.
  void AddShadowKills(int64_t count);

  /// No retry used yet.
  bool CanRetry() const { return _retryCount <= 0; }
  /// The inventory's coins, plus the score while the run is not finished (it is banked at the finish).
  int64_t CurrentMoney() const;
  /// CurrentMoney() covers the retry price of the hero catalogue.
  bool CanRetryByMoney() const;
  /// Pays the retry price from the inventory at once (saved and flushed; the balance may go below zero
  /// until the score is banked) and counts the retry.
  void RetryByMoney();
  /// No rewarded video watched yet, and the revive video (or else an interstitial) is ready.
  bool CanRetryByAds() const;
  /// Marks the rewarded video watched and counts the retry; the result screen owes the video.
  void RetryByAds();
  /// Counts a retry paid by a rewarded video already watched to its end: nothing is owed.
  void RetryByWatchedAds();
  /// Whether the result screen should play the rewarded video.
  bool ShouldPlayRewardedAds() const { return _rewardedAdsOwed; }

  /// Writes the run's results once: best score (flushed), coins banked, lifetime statistics, level
  /// record, then one flush of the preference store.
  void FinishGame();

  /// A fresh run record and counts; the coin count and score fire their events once with 0.
  void OnCreate() override;

 private:
  void resetCounter();
  int32_t retryPrice() const;

  bool _finished = false;
  int32_t _retryCount = 0;
  bool _rewardedAdsPlayed = false;
  bool _rewardedAdsOwed = false;
  int32_t _levelId = 0;
  int32_t _score = 0;
  bool _newRecord = false;
  bool _newLevelRecord = false;
  int32_t _shadowCount = 0;
  int32_t _pickupPicked = 0;
  int32_t _treasurePicked = 0;
  HistoryData _gameData;
  std::vector<nw::Handle<ShadowActor>> _shadows;
  GameData* _account = nullptr;
};

}  // namespace nightwick

/*
 * Holds one run's tallies and passes them on in two ways. During the run, the setters and adders
 * store a new value first and then fire its event, so a listener that reads the counter back sees
 * the number it was sent. At the end, FinishGame copies score and statistics into the player's
 * data and raises the finished flag, which also changes how CurrentMoney adds up.
 */
#include "actors/GameCounter.h"

#include <algorithm>
#include <limits>

#include "actors/HeroActor.h"
#include "actors/ShadowActor.h"
#include "data/DataConfig.h"
#include "data/GameData.h"
#include "framework/LumControlCenter.h"
#include "framework/Singleton.h"
#include "nw/core/Log.h"
#include "services/AdsManager.h"

namespace nightwick {

namespace {
/// a + b, held at the ends of int32 (pickup values come from content).
int32_t SaturatingAdd(int32_t a, int32_t b) {
  // Widened before adding, since int32 overflow is undefined: 2147483647 + 1 gives 2147483648 here
  // and is clamped back to 2147483647.
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void Fire(const char* event, const LumBox& body) {
  LumControlCenter::Instance().FireEvent(event, body);
}
}  // namespace

GameCounter* GameCounter::CurrentGame(nw::World& world) {
  return SingletonComponent<GameCounter>::Instance(world);
}

void GameCounter::OnCreate() {
  resetCounter();
}

void GameCounter::resetCounter() {
  _gameData = HistoryData{};
  _shadowCount = 0;
  _shadows.clear();
  SetPickupPicked(0);
  SetScore(0);
}

void GameCounter::SetScore(int32_t score) {
  _score = score;
  Fire(EVENT_SCORE_UPDATED, _score);
}

void GameCounter::SetPickupPicked(int32_t count) {
  _pickupPicked = count;
  nw::Log::Info("Pickup: {0}", _pickupPicked);
  Fire(EVENT_PICKUP_COUNT_CHANGE, _pickupPicked);
}

void GameCounter::SetTreasurePicked(int32_t count) {
  _treasurePicked = count;
  nw::Log::Info("Treasure: {0}", _treasurePicked);
  Fire(EVENT_TREASURE_COUNT_CHANGE, _treasurePicked);
}

void GameCounter::PickPickup(ActorType kind, int32_t score) {
  if (kind == ActorType::PICKUP) SetPickupPicked(SaturatingAdd(_pickupPicked, 1));
  SetScore(SaturatingAdd(_score, score));
  _gameData.AddCoin(score);
}

void GameCounter::AddShadow(ShadowActor* shadow) {
  if (!shadow) return;
  _gameData.AddShadow(1);
  // Raised before the delay is worked out, so the first shadow gets factor 1: with a DelayMove()
  // of 0.2 it waits 0.2 x 1 + 0.5 = 0.7 s, the third 1.1 s.
  ++_shadowCount;
  _shadows.emplace_back(shadow);
  // Each further shadow trails the hero by one more delay step.
  const float delay = shadow->DelayMove() * static_cast<float>(_shadowCount) + SHADOW_DELAY_BASE;
  shadow->StartFollowHero(HeroActor::ActiveHero(GetWorld()), delay);
  Fire(EVENT_SHADOW_COUNT_CHANGE, _shadowCount);
  Fire(EVENT_SHADOW_TOTAL_COUNT_CHANGE, _gameData.Shadow);
}

void GameCounter::RemoveLastShadow() {
  if (_shadows.empty()) return;
  --_shadowCount;
  const nw::Handle<ShadowActor> newest = _shadows.back();
  _shadows.pop_back();
  // The entry is already popped, so code reached from Dead() finds the list and count without it.
  // An empty handle skips the call, yet the kill is still counted.
  if (ShadowActor* shadow = newest.Get()) shadow->Dead();
  Fire(EVENT_SHADOW_COUNT_CHANGE, _shadowCount);
  AddShadowKills(1);
}

void GameCounter::AddBoss(Actor*) {
  _gameData.AddBoss(1);
}

void GameCounter::AddBossKills(int64_t count) {
  _gameData.AddBossKills(count);
  Fire(EVENT_BOSS_KILL_CHANGE, _gameData.BossKills);
}

void GameCounter::AddHeroKilled(HeroActor*) {
  _gameData.AddKilled(1);
}

void GameCounter::AddShadowKiller(Actor*) {
  _gameData.AddShadowKiller(1);
}

void GameCounter::AddShadowKills(int64_t count) {
  _gameData.AddShadowKills(count);
  Fire(EVENT_SHADOW_KILL_CHANGE, _gameData.ShadowKills);
}

int64_t GameCounter::CurrentMoney() const {
  const int64_t coins = _account ? _account->Inventory().Money : 0;
  return _finished ? coins : coins + _score;
}

int32_t GameCounter::retryPrice() const {
  const DataConfig* config = DataConfig::Instance(GetWorld());
  // Without a config in the world, the price is the one a default-built DataConfig carries.
  return config ? config->_RetryPrice : DataConfig{}._RetryPrice;
}

bool GameCounter::CanRetryByMoney() const {
  return CurrentMoney() >= retryPrice();
}

void GameCounter::RetryByMoney() {
  if (_account) {
    // The score helps to qualify but is not spent here: with 20 coins, a score of 40 and a price
    // of 50, 60 covers it and the inventory drops to -30 until FinishGame adds the 40.
    _account->Inventory().ConsumeMoney(retryPrice());
    _account->SaveInventory(true);
  }
  ++_retryCount;
}

bool GameCounter::CanRetryByAds() const {
  if (_rewardedAdsPlayed) return false;
  return AdsManager::IsVideoAdsReady(REVIVE_VIDEO_PLACEMENT) || AdsManager::IsInterstitialReady();
}

void GameCounter::RetryByAds() {
  _rewardedAdsPlayed = true;
  _rewardedAdsOwed = true;
  ++_retryCount;
}

void GameCounter::RetryByWatchedAds() {
  _rewardedAdsPlayed = true;
  ++_retryCount;
}

void GameCounter::FinishGame() {
  // A second pass would bank the score and add the history again.
  if (_finished) return;
  if (!_account) {
    // Tools and tests without saved data: the run still ends, once.
    nw::Log::Warning("GameCounter: no saved data, the run's results are not written");
    _finished = true;
    return;
  }
  GameData& data = *_account;
  _newRecord = data.UpdateScore(_score);  // saved with a flush when it beat the best

  data.Inventory().AddMoney(_score);
  data.SaveInventory(false);

  nw::Log::Info("CurrentGame: {0}", _gameData.ToString());
  data.History().Add(_gameData);
  nw::Log::Info("History: {0}", data.History().ToString());
  data.SaveHistory(false);

  LevelData level = data.GetLevel(_levelId);
  // Strictly less, so equalling the best is no record: against a best of 500, a score of 500
  // leaves it and 501 replaces it.
  _newLevelRecord = level.BestScore < _score;
  if (_newLevelRecord) level.BestScore = _score;
  level.Level = _levelId;
  data.UpdateLevelData(_levelId, level);
  data.SaveLevel(false);

  data.Save();
  // Raised after the score is in the inventory, because from here on CurrentMoney leaves the score
  // out.
  _finished = true;
}

}  // namespace nightwick

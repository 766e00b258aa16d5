#include "data/GameData.h"

#include <cmath>
#include <limits>

#include "data/BlobCodec.h"
#include "nw/core/Log.h"
#include "nw/prefs/PreferenceStore.h"

namespace nightwick {

namespace {
// 2000-01-01 00:00:00 UTC in Unix seconds.
constexpr double kEpoch2000 = 946684800.0;
}  // namespace

GameData::GameData(nw::PreferenceStore& store, UtcClock clock) : _store(store), _clock(std::move(clock)) {
  if (!_clock) _clock = [] { return std::chrono::system_clock::now(); };
}

double GameData::NowSecondsExact() const {
  return std::chrono::duration<double>(_clock().time_since_epoch()).count() - kEpoch2000;
}

float GameData::NowSeconds() const {
  return static_cast<float>(NowSecondsExact());
}

float GameData::SecondsRoundedUp(double seconds) {
  float f = static_cast<float>(seconds);
  if (static_cast<double>(f) < seconds) f = std::nextafter(f, std::numeric_limits<float>::infinity());
  return f;
}

template <class T>
GameData::BlobState GameData::loadBlob(const char* key, T& record) {
  const std::string text = _store.GetString(key, "");
  if (text.empty()) return BlobState::Absent;
  std::string error;
  if (BlobCodec::Base64StringToObject(text, record, &error)) return BlobState::Loaded;
  // Moved aside, not copied, so a later save of the default cannot lose it and the store does not grow
  // past its limit. The store file it came from never becomes the backup: that still holds the state
  // before it.
  const std::string aside = std::string(key) + CORRUPT_SUFFIX;
  _store.PreserveBackup();
  _store.SetString(aside, text);
  _store.DeleteKey(key);
  nw::Log::Warning("Saved data [{0}] unreadable ({1}); using defaults, old text kept under [{2}]", key, error,
                   aside);
  return BlobState::Damaged;
}

template <class T>
void GameData::saveBlob(const char* key, const T& record, bool saveToDisk) {
  _store.SetString(key, BlobCodec::ObjectToBase64String(record));
  if (saveToDisk) Save();
}

void GameData::load() {
  // Every blob is decoded before anything is flushed: a damaged one must be known before the first
  // flush, which would otherwise make the store file holding it the backup.
  const bool newPlayer = _store.GetString(KEY_INVENTORY, "").empty();
  if (!newPlayer) loadBlob(KEY_INVENTORY, _inventory);  // unreadable: the starting inventory in memory stays
  if (loadBlob(KEY_HISTORY, _history) == BlobState::Damaged) _history = HistoryData();
  if (loadBlob(KEY_LEVELSCORE, _levelData) == BlobState::Damaged) _levelData = Levels();

  _bestScore = _store.GetInt(KEY_BESTSCORE, 0);
  _lastAdsBonusTime = _store.GetFloat(KEY_ADS_TIME, 0);
  _lastAdsBonusExact = _lastAdsBonusTime;
  if (_lastAdsBonusTime <= 0) SetFirstAds();
  if (newPlayer) SaveInventory(true);  // the starting inventory becomes the saved one
}

bool GameData::UpdateScore(int32_t newScore) {
  if (newScore <= _bestScore) return false;
  _bestScore = newScore;
  saveBestRecord(true);
  return true;
}

void GameData::saveBestRecord(bool saveToDisk) {
  _store.SetInt(KEY_BESTSCORE, _bestScore);
  if (saveToDisk) Save();
}

void GameData::SaveInventory(bool saveToDisk) {
  saveBlob(KEY_INVENTORY, _inventory, saveToDisk);
}
void GameData::SaveHistory(bool saveToDisk) {
  saveBlob(KEY_HISTORY, _history, saveToDisk);
}
void GameData::SaveLevel(bool saveToDisk) {
  saveBlob(KEY_LEVELSCORE, _levelData, saveToDisk);
}

bool GameData::Save() {
  std::string error;
  if (_store.Flush(&error)) return true;
  nw::Log::Warning("Saving player data failed: {0}", error);
  return false;
}

void GameData::ResetInventory(nw::Random& random) {
  _inventory = InventoryData();
  _inventory.Init(random);
  SaveInventory(false);
  _history = HistoryData();
  SaveHistory(true);
}

void GameData::SetFirstAds() {
  _lastAdsBonusExact = NowSecondsExact() - 3600.0;
  _lastAdsBonusTime = SecondsRoundedUp(_lastAdsBonusExact);
  saveLastAdsPlayedTime(true);
}

void GameData::SetLastAdsPlayed(bool save) {
  _lastAdsBonusExact = NowSecondsExact();
  _lastAdsBonusTime = SecondsRoundedUp(_lastAdsBonusExact);
  if (save) saveLastAdsPlayedTime(true);
}

float GameData::GetTimeSinceLastAdsPlayed() const {
  return static_cast<float>(NowSecondsExact() - _lastAdsBonusExact);
}

void GameData::saveLastAdsPlayedTime(bool saveToDisk) {
  _store.SetFloat(KEY_ADS_TIME, _lastAdsBonusTime);
  if (saveToDisk) Save();
}

}  // namespace nightwick

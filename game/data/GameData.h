#pragma once
// The player's saved progress in the device preference store: best score, advertisement bonus time,
// and three blobs (inventory, lifetime statistics, level records).
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "data/HistoryData.h"
#include "data/InventoryData.h"
#include "data/LevelData.h"

namespace nw {
class PreferenceStore;
class Random;
}  // namespace nw

namespace nightwick {

/// Saved player data. A blob that cannot be decoded is moved aside to "<key>.CORRUPT" (with a warning)
/// and its record keeps its default, so one damaged record never costs the others; the store then keeps
/// its backup from before the damaged file.
class GameData {
 public:
  static constexpr const char* KEY_BESTSCORE = "GAMEDATA.BEST_SCORE";
  static constexpr const char* KEY_ADS_TIME = "GAMEDATA.ADS.TIME";
  static constexpr const char* KEY_INVENTORY = "GAMEDATA.INVENTORY";
  static constexpr const char* KEY_HISTORY = "GAMEDATA.HISTORY";
  static constexpr const char* KEY_LEVELSCORE = "GAMEDATA.LEVEL";
  /// Appended to a key to keep a blob that could not be decoded.
  static constexpr const char* CORRUPT_SUFFIX = ".CORRUPT";
  /// An advertisement bonus is ready this many seconds after the last one.
  static constexpr float ADS_BONUS_INTERVAL = 60.0f;

  /// The current UTC time (injectable for tests).
  using UtcClock = std::function<std::chrono::system_clock::time_point()>;

  /// Empty data kept in `store`; `clock` defaults to the system clock.
  explicit GameData(nw::PreferenceStore& store, UtcClock clock = {});

  HistoryData& History() { return _history; }
  InventoryData& Inventory() { return _inventory; }
  const Levels& LevelRecords() const { return _levelData; }
  int32_t BestScore() const { return _bestScore; }
  /// Sets the best score without saving.
  void SetBestScore(int32_t score) { _bestScore = score; }

  /// Reads everything from the store (once, at start-up, after the scramble key is set).
  void load();
  /// Raises and saves (with a flush) the best score when `newScore` beats it; true when it did.
  bool UpdateScore(int32_t newScore);
  /// The level's record (a fresh one, not added, when never played).
  LevelData GetLevel(int32_t level) const { return _levelData.GetLevel(level); }
  /// Replaces or appends the level's record (not saved).
  void UpdateLevelData(int32_t level, const LevelData& data) { _levelData.UpdateLevel(level, data); }

  void saveBestRecord(bool saveToDisk);
  void SaveInventory(bool saveToDisk);
  void SaveHistory(bool saveToDisk);
  void SaveLevel(bool saveToDisk);
  /// Flushes the store to storage; false (logged) when writing failed.
  bool Save();
  /// A new inventory with one random starting hero (saved), and a new empty history (saved, flushed).
  void ResetInventory(nw::Random& random);

  // The bonus time is saved as a 32-bit float of seconds since 2000, which near today's 8e8 s holds
  // only multiples of 64 s. So the exact time is kept beside it while the game runs, differences are
  // taken in double precision, and the saved float is rounded up, never down: a time read back from
  // the save is never earlier than the real one, so the 60-second wait can only grow (by less than
  // 64 s, and only across a restart), never end early.

  /// The bonus time becomes one hour ago (saved, flushed): a new player may take a bonus at once.
  void SetFirstAds();
  /// The bonus time becomes now; saved with a flush when `save`.
  void SetLastAdsPlayed(bool save);
  /// Seconds since the last bonus (exact within a session; see above).
  float GetTimeSinceLastAdsPlayed() const;
  /// More than 60 seconds since the last bonus.
  bool IsAdsReadyToPlay() const { return GetTimeSinceLastAdsPlayed() > ADS_BONUS_INTERVAL; }
  /// Seconds from 2000-01-01 00:00:00 UTC to the last bonus, as saved.
  float GetLastAdsPlayTime() const { return _lastAdsBonusTime; }
  void saveLastAdsPlayedTime(bool saveToDisk);
  /// Seconds from 2000-01-01 00:00:00 UTC to now, as a 32-bit float.
  float NowSeconds() const;
  /// The same in double precision.
  double NowSecondsExact() const;
  /// The smallest 32-bit float not earlier than `seconds`.
  static float SecondsRoundedUp(double seconds);

 private:
  enum class BlobState { Absent, Loaded, Damaged };
  /// Replaces `record` only when the blob under `key` decodes.
  template <class T>
  BlobState loadBlob(const char* key, T& record);
  template <class T>
  void saveBlob(const char* key, const T& record, bool saveToDisk);

  HistoryData _history;
  Levels _levelData;
  float _lastAdsBonusTime = 0;
  double _lastAdsBonusExact = 0;  // the same time unrounded (from the save: the saved float)
  int32_t _bestScore = 0;
  InventoryData _inventory;
  nw::PreferenceStore& _store;
  UtcClock _clock;
};

}  // namespace nightwick

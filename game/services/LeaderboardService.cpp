#include "services/LeaderboardService.h"

#include <algorithm>

#include "data/BlobCodec.h"
#include "data/GameData.h"
#include "framework/LumControlCenter.h"
#include "nw/core/Log.h"
#include "nw/prefs/PreferenceStore.h"

namespace nightwick {

LeaderboardService::LeaderboardService(nw::PreferenceStore& store) : _store(store) {
  load();
}

bool LeaderboardService::Keeps(const std::string& id) {
  return id == AppleGameCenter::LEADER_BOARD_BEST_SCORE || AppleGameCenter::LeaderBoardLevel(id).has_value();
}

void LeaderboardService::load() {
  const std::string text = _store.GetString(KEY_LEADERBOARD, "");
  if (text.empty()) return;
  std::string error;
  if (BlobCodec::Base64StringToObject(text, _tables, &error)) return;
  // As the other saved records: moved aside, the backup from before it kept, and the tables start empty.
  const std::string aside = std::string(KEY_LEADERBOARD) + GameData::CORRUPT_SUFFIX;
  _store.PreserveBackup();
  _store.SetString(aside, text);
  _store.DeleteKey(KEY_LEADERBOARD);
  nw::Log::Warning("Saved data [{0}] unreadable ({1}); using defaults, old text kept under [{2}]",
                   KEY_LEADERBOARD, error, aside);
}

void LeaderboardService::save() {
  _store.SetString(KEY_LEADERBOARD, BlobCodec::ObjectToBase64String(_tables));
  std::string error;
  if (!_store.Flush(&error)) nw::Log::Warning("Saving the leaderboards failed: {0}", error);
}

void LeaderboardService::Login(std::function<void(bool)> done) {
  if (done) done(true);
}

void LeaderboardService::UpdateLeaderBoard(const std::string& id, int64_t score, const LeaderboardRun& run) {
  UpdateLeaderBoards({id}, score, run);
}

void LeaderboardService::UpdateLeaderBoards(const std::vector<std::string>& ids, int64_t score,
                                            const LeaderboardRun& run) {
  if (std::none_of(ids.begin(), ids.end(), Keeps)) return;
  // A new latest run changes what a screen marks even when it makes no table, so it is saved either way.
  const int64_t number = _tables.BeginRun();
  for (const std::string& id : ids)
    if (Keeps(id)) _tables.Report(id, {score, run.hero, run.date, number});
  save();
}

void LeaderboardService::ShowLeaderBoardUI() {
  LumControlCenter::Instance().FireEvent(EVENT_SHOW);
}

}  // namespace nightwick

#pragma once
// The game's own leaderboard service: the best runs of every level and of all levels together, kept on
// this device in the preference store (one blob, like the other saved records). The player is always
// signed in. Showing the leaderboards fires EVENT_SHOW, which the home scene turns into its leaderboard
// screen. A saved blob that cannot be read is moved aside to "<key>.CORRUPT" with a warning and the
// tables start empty.
#include <string>

#include "services/AppleGameCenter.h"
#include "services/Leaderboard.h"

namespace nw {
class PreferenceStore;
}

namespace nightwick {

/// Local leaderboards; see the top of this file.
class LeaderboardService : public ILeaderboardService {
 public:
  /// The preference key of the tables.
  static constexpr const char* KEY_LEADERBOARD = "GAMEDATA.LEADERBOARD";
  /// Fired by ShowLeaderBoardUI.
  static constexpr const char* EVENT_SHOW = "Event.Leaderboard.Show";

  /// Reads the tables from `store`, which must outlive the service (the scramble key must be set).
  explicit LeaderboardService(nw::PreferenceStore& store);

  bool IsLoggedIn() const override { return true; }
  /// Answers true at once.
  void Login(std::function<void(bool)> done) override;
  /// Keeps scores of the best-score board and the level boards (other boards are a platform's) as a new
  /// run, then saves the tables with a flush.
  void UpdateLeaderBoard(const std::string& id, int64_t score, const LeaderboardRun& run) override;
  /// As UpdateLeaderBoard, for one run on several boards: its rows share the run's number.
  void UpdateLeaderBoards(const std::vector<std::string>& ids, int64_t score,
                          const LeaderboardRun& run) override;
  /// Fires EVENT_SHOW.
  void ShowLeaderBoardUI() override;

  /// The tables now.
  const Leaderboards& Tables() const { return _tables; }
  /// Whether this service keeps the board `id`.
  static bool Keeps(const std::string& id);

 private:
  void load();
  void save();

  nw::PreferenceStore& _store;
  Leaderboards _tables;
};

}  // namespace nightwick

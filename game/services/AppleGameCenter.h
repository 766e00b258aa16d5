#pragma once
// The game's facade over a leaderboard service, with the game's leaderboard names. Without a service
// installed every query answers false and every request does nothing. The game installs its own local
// service at start-up (LeaderboardService: the best runs of each stage and of all stages, kept in the
// preference store), so the home screen's leaderboard button has something to show.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nightwick {

/// Who played a reported score, and when.
struct LeaderboardRun {
  int32_t hero = -1;  ///< the hero id of the run; -1 when not known
  int64_t date = 0;   ///< Unix seconds, UTC
};

/// A leaderboard service: a platform's, or the game's local tables.
class ILeaderboardService {
 public:
  virtual ~ILeaderboardService() = default;
  /// The player is signed in to the service.
  virtual bool IsLoggedIn() const = 0;
  /// Signs the player in; `done` hears whether it worked.
  virtual void Login(std::function<void(bool)> done) = 0;
  /// Posts a score to the board `id`.
  virtual void UpdateLeaderBoard(const std::string& id, int64_t score, const LeaderboardRun& run) = 0;
  /// Posts one run's score to several boards (a service that tells runs apart keeps them as one).
  virtual void UpdateLeaderBoards(const std::vector<std::string>& ids, int64_t score,
                                  const LeaderboardRun& run) {
    for (const std::string& id : ids) UpdateLeaderBoard(id, score, run);
  }
  /// Shows the service's leaderboards to the player.
  virtual void ShowLeaderBoardUI() = 0;
};

/// Static leaderboard facade; see the top of this file.
class AppleGameCenter {
 public:
  /// The best score of any run.
  static constexpr const char* LEADER_BOARD_BEST_SCORE = "nightwick.best.record";
  static constexpr const char* LEADER_BOARD_HISTORY = "nightwick.history";
  static constexpr const char* LEADER_BOARD_KILLED = "nightwick.killed";
  static constexpr const char* LEADER_BOARD_SHADOW_KILLED = "nightwick.shadow.killed";
  /// The best score of one level; {0} is the level id.
  static constexpr const char* LEADER_BOARD_LEVEL = "nightwick.level.{0}.best";

  /// The board of level `level` ("nightwick.level.3.best").
  static std::string LevelLeaderBoard(int32_t level);
  /// The level whose board `id` is, or nothing for any other name.
  static std::optional<int32_t> LeaderBoardLevel(std::string_view id);

  /// Installs (or with nullptr removes) the service.
  static void SetService(std::unique_ptr<ILeaderboardService> service);
  /// The installed service, or nullptr.
  static ILeaderboardService* Service() { return _service.get(); }
  static bool HasService() { return _service != nullptr; }

  /// The service's answer; false without one.
  static bool IsLoggedIn() { return _service && _service->IsLoggedIn(); }
  /// Keeps `callback` for onLoginResult and asks the service to sign in; nothing without one.
  static void Login(std::function<void(bool)> callback);
  /// Posts a score played now by an unknown hero; nothing without a service.
  static void UpdateLeaderBoard(const std::string& id, int64_t score);
  /// Posts a score with who played it and when; nothing without a service.
  static void UpdateLeaderBoard(const std::string& id, int64_t score, const LeaderboardRun& run);
  /// A finished run's score to the boards it counts for: the best score and its level's.
  static void ReportRun(int32_t level, int64_t score, const LeaderboardRun& run);
  /// The service's leaderboards (the home screen's leaderboard button); nothing without a service.
  static void ShowLeaderBoardUI();
  /// Passes a sign-in's result to the callback kept by Login, when there is one.
  static void onLoginResult(bool result);

 private:
  static inline std::function<void(bool)> _loginCallback;
  static inline std::unique_ptr<ILeaderboardService> _service;
};

}  // namespace nightwick

/*
 * Forwards sign-in, scores and the leaderboard screen to the installed service, and translates
 * between level numbers and board names. A sign-in goes out through Login, which keeps the
 * callback, and comes back through onLoginResult. One callback is held at a time, so a second
 * Login replaces the first.
 */
#include "services/AppleGameCenter.h"

#include <charconv>
#include <chrono>

namespace nightwick {

namespace {
constexpr std::string_view kLevelPrefix = "nightwick.level.";
constexpr std::string_view kLevelSuffix = ".best";
}  // namespace

std::string AppleGameCenter::LevelLeaderBoard(int32_t level) {
  return std::string(kLevelPrefix) + std::to_string(level) + std::string(kLevelSuffix);
}

std::optional<int32_t> AppleGameCenter::LeaderBoardLevel(std::string_view id) {
  // The length test comes first because the prefix and suffix can share a dot:
  // nightwick.level.best matches both at 20 characters, one short of their 21, and the subtraction
  // below would wrap.
  if (id.size() <= kLevelPrefix.size() + kLevelSuffix.size() || !id.starts_with(kLevelPrefix) ||
      !id.ends_with(kLevelSuffix))
    return std::nullopt;
  const std::string_view number =
      id.substr(kLevelPrefix.size(), id.size() - kLevelPrefix.size() - kLevelSuffix.size());
  int32_t level = 0;
  // A number too large for int32_t sets ec and so names no level.
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), level);
  // Only the form LevelLeaderBoard writes: "+3", "03" or "3x" name no level.
  if (ec != std::errc() || end != number.data() + number.size() || LevelLeaderBoard(level) != id)
    return std::nullopt;
  return level;
}

void AppleGameCenter::SetService(std::unique_ptr<ILeaderboardService> service) {
  _service = std::move(service);
  // A callback kept for the previous service is dropped with it.
  _loginCallback = nullptr;
}

void AppleGameCenter::Login(std::function<void(bool)> callback) {
  if (!_service) return;
  // Stored before the request, so a service that answers at once still finds it.
  _loginCallback = std::move(callback);
  _service->Login([](bool result) { onLoginResult(result); });
}

void AppleGameCenter::UpdateLeaderBoard(const std::string& id, int64_t score) {
  const auto now = std::chrono::system_clock::now();
  UpdateLeaderBoard(id, score,
                    {-1, std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count()});
}

void AppleGameCenter::UpdateLeaderBoard(const std::string& id, int64_t score, const LeaderboardRun& run) {
  if (_service) _service->UpdateLeaderBoard(id, score, run);
}

void AppleGameCenter::ReportRun(int32_t level, int64_t score, const LeaderboardRun& run) {
  if (_service) _service->UpdateLeaderBoards({LEADER_BOARD_BEST_SCORE, LevelLeaderBoard(level)}, score, run);
}

void AppleGameCenter::ShowLeaderBoardUI() {
  if (_service) _service->ShowLeaderBoardUI();
}

void AppleGameCenter::onLoginResult(bool result) {
  if (_loginCallback) _loginCallback(result);
}

}  // namespace nightwick

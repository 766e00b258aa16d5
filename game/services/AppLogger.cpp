/*
 * Formats level, role and score numbers into fixed-pattern names and remembers the id of the
 * current level. StartLevel sets that id, FinishLevel and FailLevel may replace it, and ScoreEvent
 * reads it, so an event built before any of them carries an empty level.
 */
#include "services/AppLogger.h"

#include <cstdio>

#include "services/AppLoggerConfigs.h"

namespace nightwick {

namespace {
// A number with at least `digits` digits, the sign in front ("-03").
std::string Padded(int32_t value, int digits) {
  char buffer[24];
  const long long v = value;
  // Negating the widened value is defined even for INT32_MIN; -3 with two digits prints the sign,
  // then 03.
  std::snprintf(buffer, sizeof buffer, v < 0 ? "-%0*lld" : "%0*lld", digits, v < 0 ? -v : v);
  return buffer;
}
}  // namespace

const std::string& AppLogger::UMENG_IOS_ID() {
  return AppLoggerConfigs::Current().umengIOS;
}

const std::string& AppLogger::UMENG_ANDROID() {
  return AppLoggerConfigs::Current().umengAndroid;
}

std::string AppLogger::Level(int32_t level, int32_t subLevel) {
  return "level." + Padded(level, 2) + "." + Padded(subLevel, 2);
}

std::string AppLogger::RoleId(int32_t role) {
  return "Hero_" + Padded(role, 2);
}

std::string AppLogger::BestScoreBucket(int32_t score) {
  if (score > 149) return "BestScore150plus";
  // Integer division names a bucket by the bound above it: 0 to 9 give 010, and 149 gives 14 * 10
  // + 10 = 150.
  return "BestScore" + Padded(score / 10 * 10 + 10, 3);
}

void AppLogger::StartLevel(const std::string& levelId) {
  _currentLevelId = levelId.empty() ? LEVEL_DEFAULT : levelId;
}

void AppLogger::FinishLevel(const std::string& levelId) {
  if (!levelId.empty()) _currentLevelId = levelId;
}

void AppLogger::FailLevel(const std::string& levelId) {
  if (!levelId.empty()) _currentLevelId = levelId;
}

std::string AppLogger::BuyRole(int32_t role, int32_t) {
  return RoleId(role);
}

std::map<std::string, std::string> AppLogger::ScoreEvent(int32_t) const {
  return {{"Level", _currentLevelId}};
}

}  // namespace nightwick

#pragma once
// The game's analytics names: level ids, role ids, best-score buckets, and the level now played. It
// builds names only; nothing it builds is sent anywhere (LumAppLogger is the door to a service).
#include <cstdint>
#include <map>
#include <string>

#include "framework/Singleton.h"

namespace nightwick {

/// Analytics naming; see the top of this file.
class AppLogger : public ISingleton {
 public:
  /// The level id of a run with no id of its own.
  static constexpr const char* LEVEL_DEFAULT = "level.99.00";

  /// Distribution channel names.
  struct ChannelId {
    static constexpr const char* APPLE = "Apple";
    static constexpr const char* GLOBAL = "Global";
    static constexpr const char* GOOGLE_PLAY = "GooglePlay";
    static constexpr const char* AMAZON = "Amazon";
    static constexpr const char* CHINA = "China";
    static constexpr const char* CHINA_163 = "163";
    static constexpr const char* CHINA_TAPTAP = "TapTap";
    static constexpr const char* CHINA_4399 = "4399";
    static constexpr const char* CHINA_360 = "360";
    static constexpr const char* CHINA_Xiao7 = "Xiao7";
    static constexpr const char* CHINA_Shanyou = "Qishizhushou";
    static constexpr const char* CHINA_Kuan = "CoolApk";
    static constexpr const char* CHINA_MEIZU = "Meizu";
  };
  struct ITEMS {
    static constexpr const char* RETRY_BY_MONEY = "RetryByMoney";
    static constexpr const char* RETRY_BY_ADS = "RetryByAds";
  };

  /// The one instance.
  static AppLogger* Instance() { return Singleton<AppLogger>::Instance(); }
  /// The analytics service's application keys (settings, see AppLoggerConfigs).
  static const std::string& UMENG_IOS_ID();
  static const std::string& UMENG_ANDROID();

  bool Init() override { return true; }

  /// "level.{0:D2}.{1:D2}".
  static std::string Level(int32_t level, int32_t subLevel);
  /// "Hero_{0:D2}".
  static std::string RoleId(int32_t role);
  /// "BestScore150plus" above 149, else "BestScore" and (score / 10) × 10 + 10 in three digits.
  static std::string BestScoreBucket(int32_t score);

  /// The level now played ("" before any).
  const std::string& CurrentLevelId() const { return _currentLevelId; }
  /// The current level becomes `levelId`, or LEVEL_DEFAULT for an empty one.
  void StartLevel(const std::string& levelId);
  void StartLevel(int32_t level, int32_t subLevel) { StartLevel(Level(level, subLevel)); }
  /// The current level becomes `levelId` unless it is empty.
  void FinishLevel(const std::string& levelId);
  void FailLevel(const std::string& levelId);
  void RetryByMoney() {}
  void RetryByAds() {}
  /// The role id it would report.
  std::string BuyRole(int32_t role, int32_t price);
  void UseRole(int32_t) {}
  /// The parameters of a score event: {"Level": the current level}.
  std::map<std::string, std::string> ScoreEvent(int32_t score) const;
  /// The bucket name it would report.
  std::string BestScoreEvent(int32_t score) const { return BestScoreBucket(score); }

 private:
  std::string _currentLevelId;
};

}  // namespace nightwick

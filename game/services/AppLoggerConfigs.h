#pragma once
// The analytics settings and names: the application keys of the analytics service (settings of
// content/config/analytics.json, never in code; empty until an account is set up), whether the local
// sink is on, and the names of the events and items the game reports.
#include <cstdint>
#include <string>

#include "nw/core/Content.h"

namespace nightwick {

/// What the analytics settings file holds.
struct AnalyticsSettings {
  std::string appKeyIOS;
  std::string appKeyAndroid;
  std::string umengIOS;
  std::string umengAndroid;
  bool localSink = false;  ///< append every analytics call to a file in the data folder
};

/// Analytics keys and names; see the top of this file.
class AppLoggerConfigs {
 public:
  static constexpr const char* CONFIG_PATH = "config/analytics.json";
  static constexpr size_t APP_KEY_LENGTH = 32;    ///< lower-case hexadecimal
  static constexpr size_t UMENG_KEY_LENGTH = 24;  ///< lower-case hexadecimal

  using Settings = AnalyticsSettings;

  struct Events {
    static constexpr const char* SCORE = "Score";
    /// "SCORE/{0}" with score / 100.
    static std::string ScoreEvent(int32_t score);
  };
  struct Items {
    static constexpr const char* BOOST = "Boost";
    static constexpr const char* CUBE = "Cube";
    static constexpr const char* FIRST_BLOOD = "FirstBlood";
    static constexpr const char* RETRY_BY_AD = "Retry.AD";
    static constexpr const char* RETRY_BY_CA = "Retry.CA";
    static constexpr const char* RETRY = "Retry.All";
    static constexpr const char* NO_RETRY = "Retry.NO";
    /// "FirstBlood/{0}" with score / 100.
    static std::string FirstBlood(int32_t score);
  };

  static const std::string& AppKeyIOS() { return _settings.appKeyIOS; }
  static const std::string& AppKeyAndroid() { return _settings.appKeyAndroid; }
  /// The Android key.
  static const std::string& Key() { return _settings.appKeyAndroid; }
  /// No channel.
  static std::string Channel() { return {}; }
  static const Settings& Current() { return _settings; }
  static void Configure(Settings settings) { _settings = std::move(settings); }

  /// Reads settings from a parsed file; false with a reason naming `source` and the field (`out`
  /// unchanged) when a value has the wrong kind or a key is not empty or lower-case hex of its length.
  static bool FromJson(const nw::Json& json, const std::string& source, Settings& out, std::string* error);
  /// Reads CONFIG_PATH; a missing or wrong file gives the defaults (no keys, sink off) and the reason.
  static Settings Load(nw::Content& content, std::string* error = nullptr);

 private:
  static inline Settings _settings;
};

}  // namespace nightwick

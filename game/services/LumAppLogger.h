#pragma once
// The door to an analytics service. This build has none, so the service calls do nothing; the
// conversion of online configuration values from text works. With the local sink set (a setting, off
// by default), every call appends one JSON line to a file, so a developer can read what a real service
// would be told. The sink never writes an application key, cuts every text it writes to
// MAX_TEXT_BYTES and stops (saying so once) when the file reaches MAX_FILE_BYTES.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "nw/core/Content.h"
#include "nw/core/Log.h"

namespace nightwick {

/// Analytics facade; see the top of this file.
class LumAppLogger {
 public:
  static constexpr size_t MAX_TEXT_BYTES = 200;
  static constexpr uintmax_t MAX_FILE_BYTES = 4u << 20;
  /// File name of the sink in the data folder.
  static constexpr const char* SINK_FILE = "analytics.jsonl";

  /// Starts the service (once) with an application key and a channel.
  static void Init(const std::string& appKey, const std::string& channel);
  static bool Inited() { return _inited; }
  static void BeginLevel(const std::string& levelName);
  static void EndCurrentLevel(bool success);
  static void LogEvent(const std::string& eventName);
  static void Collect(const std::string& itemId, int32_t count);
  static void UserItem(const std::string& itemId, int32_t count);
  /// Always true.
  static bool HasOnlineKey(const std::string&) { return true; }
  /// The default (no online configuration in this build).
  template <class T>
  static T OnlineValue(const std::string&, T defaultValue) {
    return defaultValue;
  }

  /// `text` converted to T (text, 32-bit integer, 32-bit float, boolean); the default for no text, an
  /// empty one (except to text), a failed conversion (with a warning) or an unsupported type (with an
  /// error). Booleans: "yes" or "true" in any case, else the text as an integer above 0.
  template <class T>
  static T StringToType(std::optional<std::string_view> text, T defaultValue);

  /// Appends every call to `file` from now on (empty: no sink).
  static void SetLocalSink(std::filesystem::path file);
  static const std::filesystem::path& LocalSink() { return _sink; }
  /// Forgets the sink and the started state (tests).
  static void Reset();

 private:
  static std::optional<int32_t> parseInt(std::string_view text);
  static std::optional<float> parseFloat(std::string_view text);
  /// Appends {"call": call, fields...} as one line, when a sink is set.
  static void sink(const nw::Json& line);

  static inline bool _inited = false;
  static inline std::filesystem::path _sink;
  static inline bool _sinkFull = false;
};

template <class T>
T LumAppLogger::StringToType(std::optional<std::string_view> text, T defaultValue) {
  if (!text) return defaultValue;
  if constexpr (std::is_same_v<T, std::string>) {
    return std::string(*text);
  } else {
    if (text->empty()) return defaultValue;
    if constexpr (std::is_same_v<T, int32_t>) {
      if (auto v = parseInt(*text)) return *v;
      nw::Log::Warning("[StringToType] Can't convert [{0}] to int value", std::string(*text));
      return defaultValue;
    } else if constexpr (std::is_same_v<T, float>) {
      if (auto v = parseFloat(*text)) return *v;
      nw::Log::Warning("[StringToType] Can't convert [{0}] to float value", std::string(*text));
      return defaultValue;
    } else if constexpr (std::is_same_v<T, bool>) {
      std::string lower(*text);
      for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      if (lower == "yes" || lower == "true") return true;
      return StringToType<int32_t>(text, 0) > 0;
    } else {
      nw::Log::Error("[StringToType] Don't support converting [{0}] to type [{1}]", std::string(*text),
                     std::string(typeid(T).name()));
      return defaultValue;
    }
  }
}

}  // namespace nightwick

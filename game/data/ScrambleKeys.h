#pragma once
// The scramble keys of the saved data. They are settings in content/config/app.json, not code, and
// must keep their values across versions: saves scrambled with one start-up key read only with it.
#include <string>

namespace nw {
class Content;
}

namespace nightwick {

/// The configured keys of the protected value store.
struct ScrambleKeys {
  std::string startupKey;  ///< set at start-up; scrambles every saved blob (27 characters)
  std::string debugKey;    ///< a throw-away key for development tools (8 characters); never for saves

  static constexpr size_t STARTUP_KEY_LENGTH = 27;
  static constexpr size_t DEBUG_KEY_LENGTH = 8;
  /// Content path of the settings file.
  static constexpr const char* CONFIG_PATH = "config/app";

  /// Reads "startupKey" and "debugKey" from the settings file; false with a reason when the file is
  /// missing or a key is absent or of the wrong length.
  static bool Load(nw::Content& content, ScrambleKeys& keys, std::string* error = nullptr);
};

}  // namespace nightwick

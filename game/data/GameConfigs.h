#pragma once
// The player's two settings, sound on or off and the preferred language: kept in the device preference
// store and announced as events. Initialised once during start-up; before that, sound is on and no
// language is chosen.
#include <cstdint>

#include "data/LanguageEnum.h"
#include "nw/platform/Locale.h"

namespace nw {
class Engine;
class PreferenceStore;
}  // namespace nw

namespace nightwick {

/// Event names of the settings.
struct GameConfigEvents {
  /// Body: the sound setting (bool).
  static constexpr const char* ENABLE_SOUND = "Event.GameConfig.Enable.Sound";
  /// Body: the language (LanguageEnum).
  static constexpr const char* PREFERED_LANGUAGE_CHANGE = "Event.GameConfig.Prefered.Language.Change";
};

/// The sound and language settings; see the top of this file.
class GameConfigs {
 public:
  /// Stored integer: 1 sound on, 0 off; absent means on.
  static constexpr const char* KEY_SOUND_ON = "CONFIG.SOUND.ON";
  /// Stored integer: a LanguageEnum; absent or 0 follows the device.
  static constexpr const char* KEY_PREFERED_LANGUAGE = "CONFIG.PREFERED.LANGUAGE";

  /// Reads sound, then the language, from `engine`'s store and platform (and keeps using that engine's
  /// store and audio controller). Fires ENABLE_SOUND and PREFERED_LANGUAGE_CHANGE.
  static void Init(nw::Engine& engine);
  /// The sound setting.
  static bool EnableSound() { return _sound; }
  /// Stores a changed value (with a flush); in every case passes the setting to the audio controller and
  /// fires ENABLE_SOUND.
  static void SetEnableSound(bool enable);
  /// The preferred language (UNKNOWN before Init).
  static LanguageEnum Language() { return _language; }
  /// A changed language is stored (with a flush) and announced; UNKNOWN changes the value in memory only.
  static void SetLanguage(LanguageEnum language);
  /// Forgets the stored preference (flushed) and chooses again from the device.
  static void ResetLanguage();
  /// The language a device language asks for: CHINESE for plain or Simplified Chinese, else ENGLISH.
  static LanguageEnum FromDevice(nw::SystemLanguage device);

  /// Back to the process-start state (sound on, no language, no engine).
  static void Reset();
  /// Stops using `engine` (called when the application object goes away with it).
  static void Release(nw::Engine& engine);

 private:
  static void initLanguage();
  static nw::PreferenceStore* store();
  static void flush();

  static inline bool _sound = true;
  static inline LanguageEnum _language = LanguageEnum::UNKNOWN;
  static inline nw::Engine* _engine = nullptr;
};

}  // namespace nightwick

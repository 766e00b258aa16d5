#pragma once
// The player's settings: sound on or off, the preferred language, music and effects volume, screen shake,
// fullscreen and the key and controller bindings. Kept in the device preference store and announced as
// events, so each takes effect at once. Initialised once during start-up; before that, sound is on, no
// language is chosen and everything else has its default. Absent keys keep the defaults.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "data/LanguageEnum.h"
#include "nw/core/Fields.h"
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
  /// Body: the music volume in percent (int32).
  static constexpr const char* MUSIC_VOLUME = "Event.GameConfig.Music.Volume";
  /// Body: the effects volume in percent (int32).
  static constexpr const char* EFFECTS_VOLUME = "Event.GameConfig.Effects.Volume";
  /// Body: screen shake on (bool).
  static constexpr const char* SCREEN_SHAKE = "Event.GameConfig.Screen.Shake";
  /// Body: fullscreen on (bool).
  static constexpr const char* FULLSCREEN = "Event.GameConfig.Fullscreen";
  /// A key or controller binding changed; no body.
  static constexpr const char* BINDINGS_CHANGE = "Event.GameConfig.Bindings.Change";
};

/// What a binding steers; the numbers index the binding tables.
enum class GameAction : int32_t {
  LEFT = 0,   ///< move left
  RIGHT = 1,  ///< move right
  JUMP = 2,   ///< jump (held: dash)
};
/// Content and tool names of the actions.
std::span<const nw::EnumEntry<GameAction>> EnumEntries(GameAction);

/// The sound and language settings; see the top of this file.
class GameConfigs {
 public:
  /// Stored integer: 1 sound on, 0 off; absent means on.
  static constexpr const char* KEY_SOUND_ON = "CONFIG.SOUND.ON";
  /// Stored integer: a LanguageEnum; absent or 0 follows the device.
  static constexpr const char* KEY_PREFERED_LANGUAGE = "CONFIG.PREFERED.LANGUAGE";
  /// Stored integer: music volume, 0 to 100; absent means 100.
  static constexpr const char* KEY_MUSIC_VOLUME = "CONFIG.MUSIC.VOLUME";
  /// Stored integer: effects volume, 0 to 100; absent means 100.
  static constexpr const char* KEY_EFFECTS_VOLUME = "CONFIG.EFFECTS.VOLUME";
  /// Stored integer: 1 the camera shakes on hits, 0 it stays still; absent means 1.
  static constexpr const char* KEY_SCREEN_SHAKE = "CONFIG.SCREEN.SHAKE";
  /// Stored integer: 1 fullscreen, 0 a window; absent leaves it to the command line.
  static constexpr const char* KEY_FULLSCREEN = "CONFIG.FULLSCREEN";
  /// Stored integers "CONFIG.KEY.<ACTION>.<slot>" (slot 1 to KEY_SLOTS): an SDL scancode, 0 for none;
  /// absent or not bindable keeps the slot's default.
  static constexpr const char* KEY_BINDING_PREFIX = "CONFIG.KEY.";
  /// Stored integer: the SDL controller button that jumps; absent or not bindable means south (A).
  static constexpr const char* KEY_PAD_JUMP = "CONFIG.PAD.JUMP";

  /// Keys per action.
  static constexpr int KEY_SLOTS = 3;
  /// Number of actions.
  static constexpr int ACTION_COUNT = 3;
  using KeySlots = std::array<int32_t, KEY_SLOTS>;
  /// Today's keys: A or Left, D or Right, Space, W or Up.
  static constexpr std::array<KeySlots, ACTION_COUNT> DEFAULT_KEYS{{{4, 80, 0}, {7, 79, 0}, {44, 26, 82}}};
  /// The south button (SDL_CONTROLLER_BUTTON_A).
  static constexpr int32_t DEFAULT_PAD_JUMP = 0;
  /// Volumes are whole percents.
  static constexpr int32_t MAX_VOLUME = 100;

  /// Reads sound, then the language, then the other settings from `engine`'s store and platform (and
  /// keeps using that engine's store). Fires ENABLE_SOUND and PREFERED_LANGUAGE_CHANGE.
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
  /// Whether the language follows the device (no preference stored).
  static bool LanguageFollowsDevice() { return !_languageStored; }
  /// The language a device language asks for: CHINESE for plain or Simplified Chinese, else ENGLISH.
  static LanguageEnum FromDevice(nw::SystemLanguage device);

  /// Music volume, 0 to 100.
  static int32_t MusicVolume() { return _musicVolume; }
  /// Clamps to 0..100; a change is stored (with a flush) and announced.
  static void SetMusicVolume(int32_t percent);
  /// Effects volume, 0 to 100.
  static int32_t EffectsVolume() { return _effectsVolume; }
  /// Clamps to 0..100; a change is stored (with a flush) and announced.
  static void SetEffectsVolume(int32_t percent);
  /// Whether the camera shakes.
  static bool ScreenShake() { return _screenShake; }
  /// A change is stored (with a flush) and announced.
  static void SetScreenShake(bool on);
  /// The stored fullscreen choice (nullopt while none was stored).
  static std::optional<bool> Fullscreen() { return _fullscreen; }
  /// Stored (with a flush) and announced, also when unchanged (the window may have been switched by F11).
  static void SetFullscreen(bool on);

  /// The keys of an action, slot by slot (0 for an empty slot).
  static const KeySlots& Keys(GameAction action);
  /// Whether `scancode` triggers `action`.
  static bool IsKeyFor(GameAction action, int32_t scancode);
  /// Binds `scancode` to a slot. A key used by another slot moves: that slot takes this slot's old key.
  /// Keys that cannot be bound (outside the scancode range, Escape, the back key, F3, F11, F12) are
  /// refused with false. Stored (with a flush) and announced.
  static bool SetKey(GameAction action, int slot, int32_t scancode);
  /// Whether a key may be bound (0, an empty slot, counts as bindable).
  static bool IsBindableKey(int32_t scancode);
  /// The controller button that jumps.
  static int32_t PadJump() { return _padJump; }
  /// Binds the jump to a controller button; false (nothing changes) for the start, back and guide
  /// buttons, the d-pad and unknown buttons. Stored (with a flush) and announced.
  static bool SetPadJump(int32_t button);
  /// Whether a controller button may jump.
  static bool IsBindablePadButton(int32_t button);
  /// Every key and the controller back to today's defaults (stored keys deleted, flushed, announced).
  static void ResetBindings();
  /// The preference key of an action's slot ("CONFIG.KEY.JUMP.2").
  static std::string KeyName(GameAction action, int slot);

  /// Back to the process-start state (sound on, no language, defaults, no engine).
  static void Reset();
  /// Stops using `engine` (called when the application object goes away with it).
  static void Release(nw::Engine& engine);

 private:
  static void initLanguage();
  static void initOthers();
  static nw::PreferenceStore* store();
  static void flush();
  static void storeInt(const char* key, int32_t value);

  static inline bool _sound = true;
  static inline LanguageEnum _language = LanguageEnum::UNKNOWN;
  static inline bool _languageStored = false;
  static inline int32_t _musicVolume = MAX_VOLUME;
  static inline int32_t _effectsVolume = MAX_VOLUME;
  static inline bool _screenShake = true;
  static inline std::optional<bool> _fullscreen;
  static inline std::array<KeySlots, ACTION_COUNT> _keys = DEFAULT_KEYS;
  static inline int32_t _padJump = DEFAULT_PAD_JUMP;
  static inline nw::Engine* _engine = nullptr;
};

}  // namespace nightwick

/*
 * Keeps the player's settings in static members, loads them from the engine's preference store and
 * writes changes back. Init remembers the engine, then reads the sound, the language and the rest.
 * A setter that announces a change updates the member first, then stores and flushes it, then
 * fires the event, so a listener calling the getter already sees the new value. With no store,
 * changes still take effect in memory and are announced, but do not outlast the process. The
 * engine is held as a plain pointer, so Release has to run before settings are used after that
 * engine is gone.
 */
#include "data/GameConfigs.h"

#include <SDL.h>

#include <algorithm>

#include "framework/LumControlCenter.h"
#include "nw/core/Engine.h"
#include "nw/core/Log.h"
#include "nw/platform/Platform.h"
#include "nw/prefs/PreferenceStore.h"

namespace nightwick {

// The header writes the default bindings as plain numbers. These checks break the build if a
// number stops matching its SDL constant.
static_assert(GameConfigs::DEFAULT_KEYS[0][0] == SDL_SCANCODE_A &&
              GameConfigs::DEFAULT_KEYS[0][1] == SDL_SCANCODE_LEFT);
static_assert(GameConfigs::DEFAULT_KEYS[1][0] == SDL_SCANCODE_D &&
              GameConfigs::DEFAULT_KEYS[1][1] == SDL_SCANCODE_RIGHT);
static_assert(GameConfigs::DEFAULT_KEYS[2][0] == SDL_SCANCODE_SPACE &&
              GameConfigs::DEFAULT_KEYS[2][1] == SDL_SCANCODE_W &&
              GameConfigs::DEFAULT_KEYS[2][2] == SDL_SCANCODE_UP);
static_assert(GameConfigs::DEFAULT_PAD_JUMP == SDL_CONTROLLER_BUTTON_A);

std::span<const nw::EnumEntry<GameAction>> EnumEntries(GameAction) {
  static constexpr nw::EnumEntry<GameAction> kNames[] = {
      {"LEFT", GameAction::LEFT}, {"RIGHT", GameAction::RIGHT}, {"JUMP", GameAction::JUMP}};
  return kNames;
}

// Looked up afresh on each call. The result is null before Init and after Reset, so callers test
// it.
nw::PreferenceStore* GameConfigs::store() {
  return _engine ? _engine->Get<nw::PreferenceStore>() : nullptr;
}

void GameConfigs::flush() {
  nw::PreferenceStore* s = store();
  if (!s) return;
  std::string error;
  // A failed write is only logged; the new value stays in memory and the caller is not told.
  if (!s->Flush(&error)) nw::Log::Warning("Saving settings failed: {0}", error);
}

void GameConfigs::Init(nw::Engine& engine) {
  _engine = &engine;
  const nw::PreferenceStore* s = store();
  // Going through the setter fires ENABLE_SOUND even when the stored value equals the current one.
  SetEnableSound((s ? s->GetInt(KEY_SOUND_ON, 1) : 1) > 0);
  initLanguage();
  initOthers();
}

void GameConfigs::initOthers() {
  const nw::PreferenceStore* s = store();
  // Without a store the members keep their present values, which are the defaults at process
  // start.
  if (!s) return;
  // An out-of-range stored volume is corrected in memory only: 250 reads as 100 and -5 as 0.
  _musicVolume = std::clamp(s->GetInt(KEY_MUSIC_VOLUME, MAX_VOLUME), 0, MAX_VOLUME);
  _effectsVolume = std::clamp(s->GetInt(KEY_EFFECTS_VOLUME, MAX_VOLUME), 0, MAX_VOLUME);
  _screenShake = s->GetInt(KEY_SCREEN_SHAKE, 1) > 0;
  // An absent key stays distinct from a stored 0, so "never chosen" is not mistaken for
  // "windowed".
  _fullscreen =
      s->HasKey(KEY_FULLSCREEN) ? std::optional<bool>(s->GetInt(KEY_FULLSCREEN, 0) > 0) : std::nullopt;
  for (int a = 0; a < ACTION_COUNT; ++a)
    for (int slot = 0; slot < KEY_SLOTS; ++slot) {
      // Slots count from 0 in the array but from 1 in preference keys: _keys[2][1] is stored as
      // "CONFIG.KEY.JUMP.2".
      const std::string key = KeyName(static_cast<GameAction>(a), slot + 1);
      const int32_t stored = s->GetInt(key, DEFAULT_KEYS[a][slot]);
      // A hand-edited or foreign value falls back to the default rather than binding Escape.
      _keys[a][slot] = s->HasKey(key) && IsBindableKey(stored) ? stored : DEFAULT_KEYS[a][slot];
    }
  const int32_t pad = s->GetInt(KEY_PAD_JUMP, DEFAULT_PAD_JUMP);
  _padJump = IsBindablePadButton(pad) ? pad : DEFAULT_PAD_JUMP;
}

void GameConfigs::storeInt(const char* key, int32_t value) {
  if (nw::PreferenceStore* s = store()) {
    s->SetInt(key, value);
    flush();
  }
}

void GameConfigs::SetMusicVolume(int32_t percent) {
  // Clamping comes before the comparison, so asking for 150 while at 100 is no change: nothing is
  // written or fired.
  percent = std::clamp(percent, 0, MAX_VOLUME);
  if (percent == _musicVolume) return;
  _musicVolume = percent;
  storeInt(KEY_MUSIC_VOLUME, percent);
  LumControlCenter::Instance().FireEvent(GameConfigEvents::MUSIC_VOLUME, percent);
}

void GameConfigs::SetEffectsVolume(int32_t percent) {
  percent = std::clamp(percent, 0, MAX_VOLUME);
  if (percent == _effectsVolume) return;
  _effectsVolume = percent;
  storeInt(KEY_EFFECTS_VOLUME, percent);
  LumControlCenter::Instance().FireEvent(GameConfigEvents::EFFECTS_VOLUME, percent);
}

void GameConfigs::SetScreenShake(bool on) {
  if (on == _screenShake) return;
  _screenShake = on;
  storeInt(KEY_SCREEN_SHAKE, on ? 1 : 0);
  LumControlCenter::Instance().FireEvent(GameConfigEvents::SCREEN_SHAKE, on);
}

void GameConfigs::SetFullscreen(bool on) {
  _fullscreen = on;
  storeInt(KEY_FULLSCREEN, on ? 1 : 0);
  LumControlCenter::Instance().FireEvent(GameConfigEvents::FULLSCREEN, on);
}

std::string GameConfigs::KeyName(GameAction action, int slot) {
  for (const auto& e : EnumEntries(action))
    if (e.value == action)
      return std::string(KEY_BINDING_PREFIX) + std::string(e.name) + "." + std::to_string(slot);
  // An action without a name uses its number: action 7, slot 1 gives "CONFIG.KEY.7.1".
  return std::string(KEY_BINDING_PREFIX) + std::to_string(static_cast<int32_t>(action)) + "." +
         std::to_string(slot);
}

const GameConfigs::KeySlots& GameConfigs::Keys(GameAction action) {
  const auto a = static_cast<size_t>(action);
  // A negative action becomes a huge size_t, so one comparison covers both ends. Anything out of
  // range gets the keys of LEFT.
  return _keys[a < _keys.size() ? a : 0];
}

bool GameConfigs::IsKeyFor(GameAction action, int32_t scancode) {
  // 0 marks an empty slot; without this test it would match an action with an unused slot, as LEFT
  // has by default.
  if (scancode <= 0) return false;
  const KeySlots& keys = Keys(action);
  return std::find(keys.begin(), keys.end(), scancode) != keys.end();
}

bool GameConfigs::IsBindableKey(int32_t scancode) {
  if (scancode == 0) return true;
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return false;
  // Escape and the back key leave screens and the game; F3, F11 and F12 are the debug, fullscreen and
  // screenshot keys.
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
    case SDL_SCANCODE_F3:
    case SDL_SCANCODE_F11:
    case SDL_SCANCODE_F12:
      return false;
    default:
      return true;
  }
}

bool GameConfigs::SetKey(GameAction action, int slot, int32_t scancode) {
  const auto a = static_cast<size_t>(action);
  // All arguments are checked before anything changes, so a refusal leaves bindings and store as
  // they were.
  if (a >= _keys.size() || slot < 0 || slot >= KEY_SLOTS || !IsBindableKey(scancode)) return false;
  const int32_t old = _keys[a][static_cast<size_t>(slot)];
  if (old == scancode) return true;
  // One key, one slot: a key taken from elsewhere leaves this slot's old key in its place.
  if (scancode != 0)
    for (size_t other = 0; other < _keys.size(); ++other)
      for (int s = 0; s < KEY_SLOTS; ++s)
        if (_keys[other][static_cast<size_t>(s)] == scancode) {
          // With the defaults, binding 4 to the first JUMP slot puts 44 in the first LEFT slot. If
          // this slot was empty, the other slot becomes empty.
          _keys[other][static_cast<size_t>(s)] = old;
          if (nw::PreferenceStore* st = store())
            st->SetInt(KeyName(static_cast<GameAction>(other), s + 1), old);
        }
  // Assigned after the search; done earlier, the loop would find this very slot and put the old
  // key back.
  _keys[a][static_cast<size_t>(slot)] = scancode;
  // The flush in here also saves the swapped slot, which was set above without one.
  storeInt(KeyName(action, slot + 1).c_str(), scancode);
  LumControlCenter::Instance().FireEvent(GameConfigEvents::BINDINGS_CHANGE);
  return true;
}

// A list of permitted buttons, so a button SDL adds later is refused until it is named here.
bool GameConfigs::IsBindablePadButton(int32_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_Y:
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return true;
    default:
      return false;
  }
}

bool GameConfigs::SetPadJump(int32_t button) {
  if (!IsBindablePadButton(button)) return false;
  if (button == _padJump) return true;
  _padJump = button;
  storeInt(KEY_PAD_JUMP, button);
  LumControlCenter::Instance().FireEvent(GameConfigEvents::BINDINGS_CHANGE);
  return true;
}

void GameConfigs::ResetBindings() {
  _keys = DEFAULT_KEYS;
  _padJump = DEFAULT_PAD_JUMP;
  if (nw::PreferenceStore* s = store()) {
    // Deleting the keys rather than storing the defaults lets later loads follow DEFAULT_KEYS. The
    // nine slot keys and the controller key share one flush.
    for (int a = 0; a < ACTION_COUNT; ++a)
      for (int slot = 1; slot <= KEY_SLOTS; ++slot) s->DeleteKey(KeyName(static_cast<GameAction>(a), slot));
    s->DeleteKey(KEY_PAD_JUMP);
    flush();
  }
  LumControlCenter::Instance().FireEvent(GameConfigEvents::BINDINGS_CHANGE);
}

void GameConfigs::SetEnableSound(bool enable) {
  if (enable != _sound) {
    _sound = enable;
    if (nw::PreferenceStore* s = store()) {
      s->SetInt(KEY_SOUND_ON, _sound ? 1 : 0);
      flush();
    }
  }
  // The audio controller listens to this event (it sits above the settings).
  LumControlCenter::Instance().FireEvent(GameConfigEvents::ENABLE_SOUND, _sound);
}

LanguageEnum GameConfigs::FromDevice(nw::SystemLanguage device) {
  return nw::UsesSimplifiedChinese(device) ? LanguageEnum::CHINESE : LanguageEnum::ENGLISH;
}

void GameConfigs::initLanguage() {
  const nw::PreferenceStore* s = store();
  const int32_t stored = s ? s->GetInt(KEY_PREFERED_LANGUAGE, 0) : 0;
  // A value no version ever wrote counts as no preference, so the texts always have a language.
  if (stored == static_cast<int32_t>(LanguageEnum::CHINESE) ||
      stored == static_cast<int32_t>(LanguageEnum::ENGLISH)) {
    _language = static_cast<LanguageEnum>(stored);
    _languageStored = true;
  } else {
    // A language taken from the device is not written to the store, so the next Init asks the
    // device again.
    _languageStored = false;
    const nw::Platform* platform = _engine ? _engine->Get<nw::Platform>() : nullptr;
    _language = FromDevice(platform ? platform->Language() : nw::SystemLanguage::Unknown);
  }
  LumControlCenter::Instance().FireEvent(GameConfigEvents::PREFERED_LANGUAGE_CHANGE, _language);
}

void GameConfigs::SetLanguage(LanguageEnum language) {
  if (language == _language) return;
  _language = language;
  // Leaves before the store and the event, so a saved preference survives and a later Init reads
  // it again.
  if (language == LanguageEnum::UNKNOWN) return;
  if (nw::PreferenceStore* s = store()) {
    s->SetInt(KEY_PREFERED_LANGUAGE, static_cast<int32_t>(language));
    flush();
  }
  _languageStored = true;
  LumControlCenter::Instance().FireEvent(GameConfigEvents::PREFERED_LANGUAGE_CHANGE, language);
}

void GameConfigs::ResetLanguage() {
  _language = LanguageEnum::UNKNOWN;
  if (nw::PreferenceStore* s = store()) {
    s->DeleteKey(KEY_PREFERED_LANGUAGE);
    flush();
  }
  // Runs after the deletion; otherwise it would read the old preference back. It also fires the
  // language event.
  initLanguage();
}

// Resets memory only: stored preferences remain and no event is fired. A later Init loads them
// again.
void GameConfigs::Reset() {
  _sound = true;
  _language = LanguageEnum::UNKNOWN;
  _languageStored = false;
  _musicVolume = MAX_VOLUME;
  _effectsVolume = MAX_VOLUME;
  _screenShake = true;
  _fullscreen.reset();
  _keys = DEFAULT_KEYS;
  _padJump = DEFAULT_PAD_JUMP;
  _engine = nullptr;
}

void GameConfigs::Release(nw::Engine& engine) {
  // The comparison protects a newer engine: after Init with A and then B, releasing A leaves B in
  // use.
  if (_engine == &engine) _engine = nullptr;
}

}  // namespace nightwick

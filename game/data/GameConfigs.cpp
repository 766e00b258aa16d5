#include "data/GameConfigs.h"

#include "framework/LumControlCenter.h"
#include "nw/core/Engine.h"
#include "nw/core/Log.h"
#include "nw/platform/Platform.h"
#include "nw/prefs/PreferenceStore.h"

namespace nightwick {

nw::PreferenceStore* GameConfigs::store() {
  return _engine ? _engine->Get<nw::PreferenceStore>() : nullptr;
}

void GameConfigs::flush() {
  nw::PreferenceStore* s = store();
  if (!s) return;
  std::string error;
  if (!s->Flush(&error)) nw::Log::Warning("Saving settings failed: {0}", error);
}

void GameConfigs::Init(nw::Engine& engine) {
  _engine = &engine;
  const nw::PreferenceStore* s = store();
  SetEnableSound((s ? s->GetInt(KEY_SOUND_ON, 1) : 1) > 0);
  initLanguage();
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
  } else {
    const nw::Platform* platform = _engine ? _engine->Get<nw::Platform>() : nullptr;
    _language = FromDevice(platform ? platform->Language() : nw::SystemLanguage::Unknown);
  }
  LumControlCenter::Instance().FireEvent(GameConfigEvents::PREFERED_LANGUAGE_CHANGE, _language);
}

void GameConfigs::SetLanguage(LanguageEnum language) {
  if (language == _language) return;
  _language = language;
  if (language == LanguageEnum::UNKNOWN) return;
  if (nw::PreferenceStore* s = store()) {
    s->SetInt(KEY_PREFERED_LANGUAGE, static_cast<int32_t>(language));
    flush();
  }
  LumControlCenter::Instance().FireEvent(GameConfigEvents::PREFERED_LANGUAGE_CHANGE, language);
}

void GameConfigs::ResetLanguage() {
  _language = LanguageEnum::UNKNOWN;
  if (nw::PreferenceStore* s = store()) {
    s->DeleteKey(KEY_PREFERED_LANGUAGE);
    flush();
  }
  initLanguage();
}

void GameConfigs::Reset() {
  _sound = true;
  _language = LanguageEnum::UNKNOWN;
  _engine = nullptr;
}

void GameConfigs::Release(nw::Engine& engine) {
  if (_engine == &engine) _engine = nullptr;
}

}  // namespace nightwick

/*
 * Routes music and sound effects to player objects made under the controller, with volumes scaled
 * by the settings. OnCreate first settles whether this controller stays, then reads the sound
 * switch and makes the music player. While enabled, OnEvent passes changed settings on to the
 * switch or to the music player's volume. PlaySound picks from a pool per identifier and PlayMusic
 * reuses a single player. Players call back into GetAudioClip when their id changes and keep the
 * result, so a table edited later does not reach a player whose id stays the same.
 */
#include "audio/AudioController.h"

#include <algorithm>

#include "audio/KetAudioSource.h"
#include "data/GameConfigs.h"
#include "framework/LumControlCenter.h"
#include "framework/Singleton.h"
#include "nw/audio/Audio.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"

namespace nightwick {

void AudioController::DescribeFields(nw::FieldTable<AudioController>& t) {
  t.Field("PredefinedAudioObject", &AudioController::PredefinedAudioObject)
      .Field("MusicConfigs", &AudioController::MusicConfigs)
      .Field("SoundConfigs", &AudioController::SoundConfigs);
}

AudioController* AudioController::Instance(nw::World& world) {
  return SingletonComponent<AudioController>::Instance(world);
}

void AudioController::OnCreate() {
  // A copy being removed makes no player: it would outlive its destroyed parent as a stray root.
  if (SingletonComponent<AudioController>::DestroyExtraObjects(*this)) return;
  _enableSound = GameConfigs::EnableSound();
  musicPlayer();
}

void AudioController::OnEnable() {
  LumControlCenter::Instance().RegisterEventObserverEx(*this);
}

void AudioController::OnDisable() {
  LumControlCenter::Instance().UnregisterEventObserverEx(*this);
}

std::vector<std::string> AudioController::InterestedEvents() const {
  return {GameConfigEvents::ENABLE_SOUND, GameConfigEvents::MUSIC_VOLUME};
}

bool AudioController::OnEvent(ILumEvent& event) {
  if (event.Name() == GameConfigEvents::ENABLE_SOUND) {
    // A body that holds no bool leaves the switch as it was.
    if (const auto enable = event.Body().As<bool>()) OnSoundOnUpdate(*enable);
  } else if (event.Name() == GameConfigEvents::MUSIC_VOLUME) {
    // The music playing follows the slider at once; effects take the new volume when they next play.
    if (KetAudioSource* music = _BGMSource.Get()) music->SetVolumn(_musicVolume * musicScale());
  }
  return true;
}

float AudioController::musicScale() {
  // Converting before dividing keeps the fraction: half of MAX_VOLUME gives 0.5, where integer
  // division would give 0.
  return static_cast<float>(GameConfigs::MusicVolume()) / static_cast<float>(GameConfigs::MAX_VOLUME);
}

float AudioController::effectsScale() {
  return static_cast<float>(GameConfigs::EffectsVolume()) / static_cast<float>(GameConfigs::MAX_VOLUME);
}

KetAudioSource* AudioController::makePlayer() {
  nw::GameObject* copy = nullptr;
  if (PredefinedAudioObject.IsEmpty())
    copy = GetWorld().CreateObject("AudioSource", &Object());
  else
    copy = GetEngine().Instantiate(PredefinedAudioObject, &Object());
  if (!copy) return nullptr;
  KetAudioSource* source = copy->GetComponent<KetAudioSource>();
  if (!source) source = copy->AddComponent<KetAudioSource>();
  return source;
}

KetAudioSource* AudioController::musicPlayer() {
  // The handle reads as empty once its player is destroyed, so the next PlayMusic gets a
  // replacement instead of failing.
  if (!_BGMSource) {
    _BGMSource = makePlayer();
    if (_BGMSource) _BGMSource->Object().SetName("BGMSource");
  }
  return _BGMSource.Get();
}

void AudioController::SetEnableSound(bool enable) {
  // Without this check a repeated "on" would restart the music that is already playing.
  if (enable == _enableSound) return;
  // Must change before Play below, because KetAudioSource::Play asks EnableSound() and would stay
  // silent on the old value.
  _enableSound = enable;
  KetAudioSource* music = _BGMSource.Get();
  if (!music) return;
  if (enable) {
    // The clip is the one loaded by the last PlayMusic that got through; music requested while the
    // switch was off was not remembered, so it does not start here.
    if (!music->TheAudioClip().IsEmpty()) music->Play();
  } else {
    music->Stop();
  }
}

void AudioController::PlaySound(SoundEnum sound, bool loop) {
  if (!_enableSound) return;
  auto& pool = soundSources[sound];
  // A player destroyed from outside leaves the pool; it is not coming back.
  std::erase_if(pool, [](const nw::Handle<KetAudioSource>& h) { return !h; });
  KetAudioSource* free = nullptr;
  // Handles are dereferenced unchecked here, which relies on the dead ones having just been
  // erased. If two players of this sound are both playing, a third request falls through and adds
  // a third player; once one of them ends, it is reused.
  for (const auto& h : pool)
    if (!h->IsPlaying()) {
      free = h.Get();
      break;
    }
  if (!free) {
    free = makePlayer();
    if (!free) return;
    // Set once, when the player joins the pool; its clip is looked up at this moment and kept for
    // later plays.
    free->SetSoundId(sound);
    pool.emplace_back(free);
  }
  free->SetVolumn(effectsScale());
  free->Play(loop ? 1 : 0);
}

void AudioController::PlayMusic(MusicEnum music, bool loop, float volumn) {
  if (!_enableSound) return;
  // Recorded before a player is known to exist, so CurrentBGM names this music even when no player
  // could be made.
  _currentBGM = music;
  KetAudioSource* player = musicPlayer();
  if (!player) return;
  player->SetMusicId(music);
  // Keeps the unscaled request so that a volume event can scale it afresh: 0.75 at half the
  // setting plays at 0.375, and moving the setting to full gives 0.75 again.
  _musicVolume = volumn;
  player->SetVolumn(volumn * musicScale());
  player->Play(loop ? 1 : 0);
}

void AudioController::StopMuisc() {
  if (KetAudioSource* music = _BGMSource.Get()) music->Stop();
}

void AudioController::PauseMusic(bool pause) {
  if (KetAudioSource* music = _BGMSource.Get()) music->Pause(pause);
}

void AudioController::Pause() {
  if (nw::Audio* audio = GetEngine().Get<nw::Audio>()) audio->SetPaused(true);
}

void AudioController::Resume() {
  if (nw::Audio* audio = GetEngine().Get<nw::Audio>()) audio->SetPaused(false);
}

nw::AssetRef AudioController::GetAudioClip(SoundEnum soundId) const {
  if (soundId == SoundEnum::NONE) return {};
  for (const auto& c : SoundConfigs)
    if (c.SoundId == soundId) return c.Clip;
  return {};
}

nw::AssetRef AudioController::GetAudioClip(MusicEnum musicId) const {
  if (musicId == MusicEnum::NONE) return {};
  for (const auto& c : MusicConfigs)
    if (c.MusicId == musicId) return c.Clip;
  return {};
}

KetAudioSource* AudioController::BGMSource() const {
  return _BGMSource.Get();
}

std::vector<KetAudioSource*> AudioController::SoundPlayers(SoundEnum sound) const {
  std::vector<KetAudioSource*> out;
  // Looks the pool up with find, so asking about a sound that was never played adds no empty pool.
  auto it = soundSources.find(sound);
  if (it == soundSources.end()) return out;
  // Dead handles are only skipped here; they stay in the pool until the next PlaySound of this
  // sound.
  for (const auto& h : it->second)
    if (h) out.push_back(h.Get());
  return out;
}

}  // namespace nightwick

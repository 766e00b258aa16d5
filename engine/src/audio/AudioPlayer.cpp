/*
 * Component that plays one clip through the engine's Audio module and holds at most one voice. Its
 * fields are the settings for the next Play, and volume and mute changes also reach the voice now
 * playing. Enabling can start it, disabling stops it. Without an Audio module, playback calls do
 * nothing.
 */
#include "nw/audio/AudioPlayer.h"

#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"

namespace nw {

void AudioPlayer::DescribeFields(FieldTable<AudioPlayer>& t) {
  t.Field("_Clip", &AudioPlayer::_Clip)
      .Field("_Loop", &AudioPlayer::_Loop)
      .Field("_Volume", &AudioPlayer::_Volume)
      .Field("_Mute", &AudioPlayer::_Mute)
      .Field("_PlayOnEnable", &AudioPlayer::_PlayOnEnable)
      .Field("_IsMusic", &AudioPlayer::_IsMusic);
}

Audio* AudioPlayer::GetAudio() const {
  return GetEngine().Get<Audio>();
}

// Restarts from the beginning: the old voice is stopped first, even when the component is disabled
// and nothing new starts.
void AudioPlayer::Play() {
  Audio* audio = GetAudio();
  if (!audio) return;
  audio->Stop(voice_);
  voice_ = {};
  if (!IsActiveAndEnabled()) {
    Log::Debug("AudioPlayer on '{0}': not playing while disabled", Object().Name());
    return;
  }
  voice_ = audio->Play(_Clip.path, {_Loop, _Volume, _Mute, _IsMusic});
}

void AudioPlayer::Stop() {
  if (Audio* audio = GetAudio()) audio->Stop(voice_);
  // Cleared even without a module, so no old id is kept.
  voice_ = {};
}

void AudioPlayer::Pause() {
  if (Audio* audio = GetAudio()) audio->SetVoicePaused(voice_, true);
}

void AudioPlayer::UnPause() {
  if (Audio* audio = GetAudio()) audio->SetVoicePaused(voice_, false);
}

bool AudioPlayer::IsPlaying() const {
  const Audio* audio = GetAudio();
  return audio && audio->IsPlaying(voice_);
}

bool AudioPlayer::IsPaused() const {
  const Audio* audio = GetAudio();
  return audio && audio->IsPaused(voice_);
}

// Setting the same clip leaves playback alone. A different one stops it, and the new clip waits
// for a call to Play.
void AudioPlayer::SetClip(const AssetRef& clip) {
  if (clip == _Clip) return;
  Stop();
  _Clip = clip;
}

// The field is stored even when nothing plays, so the next Play uses it.
void AudioPlayer::SetVolume(float volume) {
  _Volume = volume;
  if (Audio* audio = GetAudio()) audio->SetVoiceVolume(voice_, _Volume, _Mute);
}

void AudioPlayer::SetMute(bool mute) {
  _Mute = mute;
  if (Audio* audio = GetAudio()) audio->SetVoiceVolume(voice_, _Volume, _Mute);
}

void AudioPlayer::OnEnable() {
  if (_PlayOnEnable) Play();
}

void AudioPlayer::OnDisable() {
  Stop();
}

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Register<AudioPlayer>("AudioPlayer");
}

}  // namespace nw

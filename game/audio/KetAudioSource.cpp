/*
 * Plays one clip through the engine player on its own object. Setting an id fetches the matching
 * clip from the controller; Play then hands the loop flag, music flag and clip to the engine
 * player and starts it if the sound switch allows. Play, Mute and SetVolumn find or add the engine
 * player on first need, whereas Stop, Pause and SetLoop touch it only if an earlier call has done
 * so.
 */
#include "audio/KetAudioSource.h"

#include "audio/AudioController.h"
#include "nw/audio/AudioPlayer.h"
#include "nw/core/GameObject.h"

namespace nightwick {

void KetAudioSource::DescribeFields(nw::FieldTable<KetAudioSource>& t) {
  t.Field("_audioClip", &KetAudioSource::_audioClip)
      .Field("_soundId", &KetAudioSource::_soundId)
      .Field("_musicId", &KetAudioSource::_musicId)
      .Field("_loop", &KetAudioSource::_loop);
}

void KetAudioSource::SetSoundId(SoundEnum id) {
  // The same id keeps the present clip, even one put in by SetTheAudioClip or left empty because
  // no controller was found.
  if (id == _soundId) return;
  _soundId = id;
  const AudioController* controller = AudioController::Instance(GetWorld());
  _audioClip = controller ? controller->GetAudioClip(id) : nw::AssetRef{};
}

void KetAudioSource::SetMusicId(MusicEnum id) {
  if (id == _musicId) return;
  _musicId = id;
  const AudioController* controller = AudioController::Instance(GetWorld());
  _audioClip = controller ? controller->GetAudioClip(id) : nw::AssetRef{};
}

void KetAudioSource::SetLoop(bool loop) {
  _loop = loop;
  if (_audioSource) _audioSource->SetLoop(loop);
}

bool KetAudioSource::IsPlaying() const {
  return _audioSource && _audioSource->IsPlaying();
}

nw::AudioPlayer* KetAudioSource::audioSource() {
  // A destroyed component must not add a new engine player to its object; callers get nullptr and
  // do nothing.
  if (!_audioSource && !IsDestroyed()) {
    nw::AudioPlayer* player = Object().GetComponent<nw::AudioPlayer>();
    if (!player) player = Object().AddComponent<nw::AudioPlayer>();
    // Passes on a loop flag that was loaded or set before the engine player was in hand.
    player->SetLoop(_loop);
    _audioSource = player;
  }
  return _audioSource.Get();
}

void KetAudioSource::Play(int loop) {
  nw::AudioPlayer* player = audioSource();
  if (!player) return;
  if (loop == 0)
    _loop = false;
  else if (loop > 0)
    _loop = true;
  player->SetLoop(_loop);
  player->SetIsMusic(IsMusic());
  player->SetClip(_audioClip);
  if (_audioClip.IsEmpty()) {
    // An identifier without a clip: whatever played before ends, and nothing new starts.
    player->Stop();
    return;
  }
  const AudioController* controller = AudioController::Instance(GetWorld());
  // No controller counts as sound on. With the switch off, the clip and flags are already set but
  // nothing starts.
  if (!controller || controller->EnableSound()) player->Play();
}

void KetAudioSource::Stop() {
  // A paused player does not count as playing, so it is tested separately; otherwise Pause(false)
  // could still resume it after a Stop.
  if (_audioSource && (_audioSource->IsPlaying() || _audioSource->IsPaused())) _audioSource->Stop();
}

void KetAudioSource::Pause(bool pause) {
  if (!_audioSource) return;
  if (pause)
    _audioSource->Pause();
  else
    _audioSource->UnPause();
}

void KetAudioSource::Mute(bool mute) {
  if (nw::AudioPlayer* player = audioSource()) player->SetMute(mute);
}

void KetAudioSource::SetVolumn(float volume) {
  if (nw::AudioPlayer* player = audioSource()) player->SetVolume(volume);
}

}  // namespace nightwick

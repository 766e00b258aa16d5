#pragma once
// One player of the audio controller: a thin wrapper around one engine audio player on the same object,
// which knows the sound or music identifier it plays and fetches its clip from the controller's tables.
#include "audio/SoundEnum.h"
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class AudioPlayer;
}

namespace nightwick {

/// A sound-effect or music player; see the top of this file.
class KetAudioSource : public nw::Component {
 public:
  nw::AssetRef _audioClip;               ///< the clip to play
  SoundEnum _soundId = SoundEnum::NONE;  ///< set for a sound-effect player
  MusicEnum _musicId = MusicEnum::NONE;  ///< set for the music player
  bool _loop = false;                    ///< start again at the end

  /// Serialized fields: "_audioClip", "_soundId", "_musicId", "_loop".
  static void DescribeFields(nw::FieldTable<KetAudioSource>& t);

  /// The clip to play.
  const nw::AssetRef& TheAudioClip() const { return _audioClip; }
  /// Replaces the clip (takes effect at the next Play).
  void SetTheAudioClip(const nw::AssetRef& clip) { _audioClip = clip; }
  SoundEnum SoundId() const { return _soundId; }
  /// A new id loads its clip from the controller's sound table; the music id stays.
  void SetSoundId(SoundEnum id);
  MusicEnum MusicId() const { return _musicId; }
  /// A new id loads its clip from the controller's music table; the sound id stays.
  void SetMusicId(MusicEnum id);
  /// Plays music: no sound id, a music id.
  bool IsMusic() const { return _soundId == SoundEnum::NONE && _musicId != MusicEnum::NONE; }
  /// Plays a sound effect: a sound id, no music id.
  bool IsSound() const { return _soundId != SoundEnum::NONE && _musicId == MusicEnum::NONE; }
  bool Loop() const { return _loop; }
  /// Looping applies from the next Play.
  void SetLoop(bool loop);
  /// The engine player exists and plays (a paused player does not count).
  bool IsPlaying() const;

  /// Play(-1): keeps the current Loop.
  void Play() { Play(-1); }
  /// Plays the clip from the beginning when the sound switch is on; `loop` 0 turns looping off, a
  /// positive value on, a negative value keeps it. An empty clip stops the player (nothing is heard).
  void Play(int loop);
  /// Stops if playing.
  void Stop();
  /// Pauses (true) or resumes (false).
  void Pause(bool pause);
  /// Mutes or unmutes, also while playing.
  void Mute(bool mute);
  /// Volume 0..1, also while playing.
  void SetVolumn(float volume);

 private:
  /// The engine player on this object, added (with the current Loop) when there is none.
  nw::AudioPlayer* audioSource();
  nw::Handle<nw::AudioPlayer> _audioSource;
};

}  // namespace nightwick

#pragma once
// A component that plays one clip: sound effects overlap freely, a player marked as music uses the one
// music stream. Players reach the Audio module through their engine and are silent without one.
#include "nw/audio/Audio.h"
#include "nw/core/Component.h"
#include "nw/core/ComponentRegistry.h"
#include "nw/core/Fields.h"

namespace nw {

/// Plays one clip on an object; see the top of this file.
class AudioPlayer : public Component {
 public:
  /// The clip, an asset path such as "audio/sfx/coin.wav".
  AssetRef _Clip;
  /// Start again at the end.
  bool _Loop = false;
  /// 0..1.
  float _Volume = 1;
  bool _Mute = false;
  /// Play whenever the component is enabled.
  bool _PlayOnEnable = false;
  /// Play on the music stream (one music at a time).
  bool _IsMusic = false;

  /// The serialized fields, under the names above.
  static void DescribeFields(FieldTable<AudioPlayer>& t);

  /// Plays the clip from the beginning (restarting it when already playing).
  void Play();
  /// Stops playing; the next Play starts from the beginning.
  void Stop();
  /// Holds the clip where it is.
  void Pause();
  /// Continues a paused clip.
  void UnPause();
  /// Playing and not paused (ended, stopped and paused players are not playing).
  bool IsPlaying() const;
  /// Paused and not ended.
  bool IsPaused() const;

  /// Replaces the clip; a playing player stops.
  void SetClip(const AssetRef& clip);
  /// The clip's asset path.
  const AssetRef& Clip() const { return _Clip; }
  /// Looping applies from the next Play.
  void SetLoop(bool loop) { _Loop = loop; }
  /// Changes the volume (0..1), also of a clip that is playing.
  void SetVolume(float volume);
  /// Mutes or unmutes, also a clip that is playing.
  void SetMute(bool mute);
  /// Switches between the effect channels and the music stream from the next Play.
  void SetIsMusic(bool music) { _IsMusic = music; }

  /// Plays when _PlayOnEnable is set.
  void OnEnable() override;
  /// Stops: a disabled player is silent.
  void OnDisable() override;

 private:
  Audio* GetAudio() const;
  VoiceId voice_;
};

/// Registers the audio module's component types.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace nw

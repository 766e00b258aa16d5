#pragma once
// The audio module: clips cached by asset path, voices (one playing of a clip) on many effect channels
// and one music stream, a global pause, a master mute and volume. Two backends share these semantics:
// SDL_mixer on a real device, and a silent one for headless runs in which a voice plays for its clip's
// length on the engine's real-time clock (virtual in headless runs). The mixer backend falls back to the
// silent one when no audio device can be opened.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nw/core/Engine.h"
#include "nw/core/SlotAllocator.h"

namespace nw {

namespace audio {
class Backend;
class BackendClip;
}  // namespace audio

/// Which backend the module uses.
enum class AudioBackendKind {
  Auto,    ///< silent in headless engines, SDL_mixer otherwise
  Mixer,   ///< SDL_mixer, falling back to silent when no device opens
  Silent,  ///< no device; voices end by the clock
};

/// How the audio module starts.
struct AudioConfig {
  AudioBackendKind backend = AudioBackendKind::Auto;
  /// Effect channels mixed at once (SDL_mixer).
  int channels = 32;
  /// Output sample rate in Hz (SDL_mixer).
  int frequency = 44100;
  /// Start with the global pause on (the game lifts it once it has started up).
  bool startPaused = false;
};

/// One playing of a clip; reads as finished once the voice ends or a newer voice took its slot. True
/// when it names a voice at all (it may have ended since).
using VoiceId = SlotId;

/// How a voice plays.
struct PlaySettings {
  bool loop = false;
  /// 0..1, scaled by the master volume.
  float volume = 1;
  bool muted = false;
  /// Plays on the one music stream (streamed from the file), replacing any music playing.
  bool music = false;
};

/// The audio module; one per engine, reached with Engine::Get<Audio>().
class Audio : public Module {
 public:
  /// Opens the backend (see AudioConfig); `engine` gives the clock and the asset folder.
  explicit Audio(Engine& engine, AudioConfig config = {});
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  /// No device: voices are timed by the clock only.
  bool IsSilent() const;
  /// "SDL_mixer" or "silent".
  const char* BackendName() const;

  // ---- Clips ----
  /// Loads (once) the clip at an asset path such as "audio/sfx/coin.wav"; false, with one logged warning
  /// per path, when the file is missing or cannot be read.
  bool LoadClip(const std::string& path);
  /// Length of a clip in seconds; nullopt when it cannot be loaded or its length is unknown.
  std::optional<double> ClipLength(const std::string& path);

  // ---- Voices ----
  /// Starts a clip; an empty id when the clip cannot be loaded or no channel is free.
  VoiceId Play(const std::string& path, const PlaySettings& settings);
  /// Ends a voice (no effect when it already ended).
  void Stop(VoiceId voice);
  /// Pauses or resumes one voice; a paused voice keeps its place in the clip.
  void SetVoicePaused(VoiceId voice, bool paused);
  /// Changes the volume (0..1) and mute of a live voice.
  void SetVoiceVolume(VoiceId voice, float volume, bool muted);
  /// Started, not yet ended or stopped, and not paused by SetVoicePaused. The global pause stops the
  /// clock of every voice but leaves them playing.
  bool IsPlaying(VoiceId voice) const;
  /// Paused by SetVoicePaused and not ended.
  bool IsPaused(VoiceId voice) const;
  /// Voices that have not ended, paused ones included.
  size_t LiveVoiceCount() const;
  /// Ends every voice.
  void StopAll();

  // ---- Everything at once ----
  /// Pauses all audio output (true) or resumes it (false).
  void SetPaused(bool paused);
  /// The global pause is on.
  bool Paused() const { return paused_; }
  /// Silences all output without stopping anything.
  void SetMuted(bool muted);
  /// The master mute is on.
  bool Muted() const { return muted_; }
  /// Scales every voice's volume, 0..1.
  void SetMasterVolume(float volume);
  /// The master volume, 0..1.
  float MasterVolume() const { return masterVolume_; }

  /// A live voice as seen by code that mixes the sound itself (a video of a run).
  struct VoiceView {
    VoiceId id;
    const std::string& path;  ///< the clip's asset path
    float gain;               ///< 0..1, volume, mutes and master volume applied
    bool loop;
    bool music;
    bool paused;  ///< by SetVoicePaused or the global pause
  };
  /// Calls `visit` with every live voice, in slot order.
  void ForEachVoice(const std::function<void(const VoiceView&)>& visit) const;

  /// Forgets voices that ended.
  void BeginFrame(Engine& engine) override;

 private:
  struct Clip {
    std::unique_ptr<audio::BackendClip> data;  // null when the clip failed to load
  };
  struct Voice {
    VoiceId id;  // while live
    bool live = false;
    uint64_t token = 0;  // the backend's voice
    audio::BackendClip* clip = nullptr;
    PlaySettings settings;
    bool paused = false;  // paused by SetVoicePaused
    std::string path;
  };
  audio::BackendClip* FindOrLoad(const std::string& path);
  Voice* Live(VoiceId id);
  const Voice* Live(VoiceId id) const;
  float Gain(const Voice& v) const;
  double Now() const;
  void ApplyPause(Voice& v);
  void Release(Voice& v);

  Engine& engine_;
  AudioConfig config_;
  std::unique_ptr<audio::Backend> backend_;
  std::map<std::string, Clip> clips_;
  SlotAllocator voiceSlots_;
  std::vector<Voice> voices_;  // by slot index
  VoiceId music_;
  bool paused_ = false;
  bool muted_ = false;
  float masterVolume_ = 1;
};

}  // namespace nw

// SDL_mixer: effects on a pool of channels, music streamed from its file on the one music stream. The
// mix is made in float, where SDL adds voices without clipping, and the soft limiter then brings
// whatever passed full scale back under it before the device sees it. Effects in 16-bit PCM at the
// device's rate stay in their own samples while loaded (CompactSound); others are converted on load.
#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <vector>

#include "audio/Backend.h"
#include "audio/ClipInfo.h"
#include "audio/CompactSound.h"
#include "audio/Limiter.h"
#include "nw/core/Log.h"

namespace nw::audio {

namespace {

class MixerClip;

// The one open music stream and the clip it was opened for. Only the track playing keeps its file and
// decoder open: a track that starts closes the one before, and a clip that goes closes its own.
struct MusicStream {
  Mix_Music* music = nullptr;
  const MixerClip* clip = nullptr;

  void Close() {
    if (music) Mix_FreeMusic(music);  // halts it first when it plays
    music = nullptr;
    clip = nullptr;
  }
};

class MixerClip : public BackendClip {
 public:
  MixerClip(std::filesystem::path file, MusicStream& stream) : file_(std::move(file)), stream_(stream) {
    std::string ignored;
    length_ = ReadClipLength(file_, ignored);
  }
  ~MixerClip() override {
    if (chunk_ && !compact_) Mix_FreeChunk(chunk_);
    if (stream_.clip == this) stream_.Close();
  }
  std::optional<double> Length() const override { return length_; }

  // Read on first use as an effect: kept compact when it can be (`compactRate`: the device's rate, or 0
  // when the device is not float stereo), else decoded into the device's format.
  Mix_Chunk* Chunk(int compactRate, SilentPages& silence, std::string& error) {
    if (!chunk_ && !chunkFailed_ && compactRate > 0) {
      std::string unread;
      compact_ = CompactSound::Load(file_, compactRate, silence, unread);
      if (compact_) {
        chunk_ = compact_->Chunk();
        if (!length_) length_ = double(compact_->Frames()) / compactRate;
      }
    }
    if (!chunk_ && !chunkFailed_) {
      chunk_ = Mix_LoadWAV(file_.c_str());
      chunkFailed_ = !chunk_;
      if (chunk_ && !length_) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0)
          length_ = chunk_->alen / double(freq * channels * (SDL_AUDIO_BITSIZE(format) / 8));
      }
    }
    if (!chunk_) error = file_.string() + ": " + Mix_GetError();
    return chunk_;
  }
  /// The compact form, when the chunk is its stand-in.
  CompactSound* Compact() const { return compact_.get(); }
  // Opened (not decoded) as the music stream, in place of the track before; it streams while it plays.
  Mix_Music* Music(std::string& error) {
    if (stream_.clip == this) return stream_.music;
    if (musicFailed_) {
      error = file_.string() + ": cannot be played as music";
      return nullptr;
    }
    stream_.Close();
    stream_.music = Mix_LoadMUS(file_.c_str());
    if (!stream_.music) {
      musicFailed_ = true;
      error = file_.string() + ": " + Mix_GetError();
      return nullptr;
    }
    stream_.clip = this;
    return stream_.music;
  }

 private:
  std::filesystem::path file_;
  std::optional<double> length_;
  Mix_Chunk* chunk_ = nullptr;  // the compact sound's stand-in, or a chunk of its own
  std::unique_ptr<CompactSound> compact_;
  MusicStream& stream_;  // the backend's; it outlives its clips
  bool chunkFailed_ = false;
  bool musicFailed_ = false;
};

int ToMixVolume(float gain) {
  if (gain <= 0) return 0;
  if (gain >= 1) return MIX_MAX_VOLUME;
  return static_cast<int>(gain * MIX_MAX_VOLUME + 0.5f);
}

// Runs on SDL's audio thread after every voice has been mixed into `stream`.
void LimitMix(void* limiter, Uint8* stream, int bytes) {
  auto* l = static_cast<Limiter*>(limiter);
  const size_t frames = static_cast<size_t>(bytes) / (sizeof(float) * static_cast<size_t>(l->Channels()));
  l->Process(reinterpret_cast<float*>(stream), frames);
}

class MixerBackend : public Backend {
 public:
  MixerBackend(int channels)
      : channelVoice_(static_cast<size_t>(channels), 0), feeders_(static_cast<size_t>(channels)) {
    int rate = 0, outChannels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &outChannels) && format == AUDIO_F32SYS &&
        outChannels <= Limiter::kMaxChannels) {
      limiter_ = std::make_unique<Limiter>(outChannels, rate);
      Mix_SetPostMix(LimitMix, limiter_.get());
      if (outChannels == CompactSound::CHANNELS) compactRate_ = rate;
    } else {
      Log::Warning("audio: the mix is not in float; loud moments may clip");
    }
  }
  ~MixerBackend() override {
    Mix_SetPostMix(nullptr, nullptr);  // before the limiter goes
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    music_.Close();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* Name() const override { return "SDL_mixer"; }
  bool Silent() const override { return false; }

  std::unique_ptr<BackendClip> Open(const std::filesystem::path& file, std::string& error) override {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      error = "no sound file at " + file.string();
      return nullptr;
    }
    return std::make_unique<MixerClip>(file, music_);
  }

  uint64_t Start(BackendClip& base, bool music, bool loop, float gain, bool paused, double /*now*/,
                 std::string& error) override {
    auto& clip = static_cast<MixerClip&>(base);
    const uint64_t token = next_++;
    if (music) {
      Mix_Music* m = clip.Music(error);
      if (!m) return 0;
      Mix_VolumeMusic(ToMixVolume(gain));
      if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        error = Mix_GetError();
        return 0;
      }
      if (paused) Mix_PauseMusic();
      musicVoice_ = token;
      return token;
    }
    Mix_Chunk* chunk = clip.Chunk(compactRate_, silence_, error);
    if (!chunk) return 0;
    const int channel =
        clip.Compact() ? PlayCompact(*clip.Compact(), loop) : Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelVoice_.size())) {
      error = "no free channel";
      if (channel >= 0) Mix_HaltChannel(channel);
      return 0;
    }
    Mix_Volume(channel, ToMixVolume(gain));
    if (paused) Mix_Pause(channel);
    channelVoice_[static_cast<size_t>(channel)] = token;  // an older voice on this channel has ended
    return token;
  }

  bool Active(uint64_t voice, double) const override {
    if (voice == 0) return false;
    if (voice == musicVoice_) return Mix_PlayingMusic() != 0;
    const int ch = Channel(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
  }

  void SetPaused(uint64_t voice, bool paused, double) override {
    if (voice != 0 && voice == musicVoice_) {
      paused ? Mix_PauseMusic() : Mix_ResumeMusic();
    } else if (const int ch = Channel(voice); ch >= 0) {
      paused ? Mix_Pause(ch) : Mix_Resume(ch);
    }
  }

  void SetGain(uint64_t voice, float gain) override {
    if (voice != 0 && voice == musicVoice_)
      Mix_VolumeMusic(ToMixVolume(gain));
    else if (const int ch = Channel(voice); ch >= 0)
      Mix_Volume(ch, ToMixVolume(gain));
  }

  void Stop(uint64_t voice) override {
    if (voice != 0 && voice == musicVoice_) {
      Mix_HaltMusic();
      musicVoice_ = 0;
    } else if (const int ch = Channel(voice); ch >= 0) {
      Mix_HaltChannel(ch);
      channelVoice_[static_cast<size_t>(ch)] = 0;
    }
  }

 private:
  // The channel Mix_PlayChannel(-1, ...) would take, fed by the sound's samples from their start: the
  // effect goes on while the channel is idle, so the channel's first mix already has it.
  int PlayCompact(CompactSound& sound, bool loop) {
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= static_cast<int>(feeders_.size())) return -1;
    CompactSound::Feeder& feeder = feeders_[static_cast<size_t>(channel)];
    feeder = sound.Start();
    if (!Mix_RegisterEffect(channel, CompactSound::Effect, nullptr, &feeder)) return -1;
    const int played = Mix_PlayChannel(channel, sound.Chunk(), loop ? -1 : 0);
    if (played < 0) Mix_UnregisterAllEffects(channel);
    return played;
  }

  int Channel(uint64_t voice) const {
    if (voice == 0) return -1;
    for (size_t i = 0; i < channelVoice_.size(); ++i)
      if (channelVoice_[i] == voice) return static_cast<int>(i);
    return -1;
  }
  std::vector<uint64_t> channelVoice_;  // the voice each channel plays, 0 for none
  // Where each channel is in the compact sound it plays; the audio thread reads a channel's while its
  // effect is on (from Mix_RegisterEffect until the channel stops or ends).
  std::vector<CompactSound::Feeder> feeders_;
  int compactRate_ = 0;               // the device's rate when effects can be kept compact, else 0
  SilentPages silence_;               // outlives the clips that point into it (Audio frees its clips first)
  std::unique_ptr<Limiter> limiter_;  // used by the audio thread while set as the post-mix
  MusicStream music_;                 // outlives the clips too
  uint64_t musicVoice_ = 0;
  uint64_t next_ = 1;
};

}  // namespace

std::unique_ptr<Backend> MakeMixerBackend(int frequency, int channels, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);  // without it only WAV plays; that is not fatal
  // Float, so voices add up past full scale unclipped and the limiter can bring them back.
  if (Mix_OpenAudio(frequency, AUDIO_F32SYS, 2, 1024) != 0) {
    error = std::string("cannot open an audio device: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(channels);
  return std::make_unique<MixerBackend>(channels);
}

}  // namespace nw::audio

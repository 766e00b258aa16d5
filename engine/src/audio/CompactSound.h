#pragma once
// A sound effect kept in its file's own 16-bit samples and turned into the mixer's float stereo only as
// it plays. SDL_mixer plays a chunk in the device's format, so a converted 16-bit mono effect takes four
// times its file's size for as long as the game runs; this one takes its file's size. SDL_mixer plays a
// stand-in chunk of the converted length that reads a shared stretch of untouched zero pages, and a
// channel effect writes the real samples over its copy of them, with SDL's own conversion arithmetic
// (x / 32768, a mono sample on both sides): the mix gets bit for bit what the converted chunk gave.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace nw::audio {

/// Zero bytes that are only ever read, for the stand-in chunks: pages never written stay off the
/// resident set. Grows by a fresh stretch (the old ones stay while a chunk may point into them).
class SilentPages {
 public:
  SilentPages() = default;
  ~SilentPages();
  SilentPages(const SilentPages&) = delete;
  SilentPages& operator=(const SilentPages&) = delete;
  /// At least `bytes` zero bytes, or null when they cannot be had.
  const uint8_t* Get(size_t bytes);

 private:
  struct Stretch {
    uint8_t* bytes = nullptr;
    size_t size = 0;
    Stretch* older = nullptr;
  };
  Stretch* newest_ = nullptr;
};

class CompactSound {
 public:
  /// The device the samples are made for: float stereo at `rate`.
  static constexpr int CHANNELS = 2;

  /// Reads `file` when it is 16-bit PCM (mono or stereo) at `rate`; null otherwise (the caller converts
  /// it the usual way), with `error` set only when the file cannot be read at all.
  static std::unique_ptr<CompactSound> Load(const std::filesystem::path& file, int rate, SilentPages& silence,
                                            std::string& error);
  ~CompactSound();
  CompactSound(const CompactSound&) = delete;
  CompactSound& operator=(const CompactSound&) = delete;

  /// The stand-in chunk to play; give the channel Feed first (see Feeder).
  Mix_Chunk* Chunk() { return chunk_; }
  /// Sample frames.
  size_t Frames() const { return frames_; }

  /// Where one channel is in the sound it plays; read by the audio thread while the channel plays.
  struct Feeder {
    const int16_t* samples = nullptr;
    int channels = 1;
    size_t frames = 0;
    size_t at = 0;  // the next frame
  };
  /// A feeder at the sound's start.
  Feeder Start() const { return Feeder{samples_, channels_, frames_, 0}; }
  /// Writes the next `frames` float stereo frames of `feeder` to `out`, from the start again after its end
  /// (a loop starts over exactly where SDL_mixer starts the stand-in chunk over).
  static void Feed(Feeder& feeder, float* out, size_t frames);
  /// The channel effect (Mix_EffectFunc_t) over a Feeder given as `udata`.
  static void SDLCALL Effect(int channel, void* stream, int bytes, void* udata);

 private:
  CompactSound() = default;
  Uint8* wav_ = nullptr;  // SDL_LoadWAV's buffer
  const int16_t* samples_ = nullptr;
  int channels_ = 1;
  size_t frames_ = 0;
  Mix_Chunk* chunk_ = nullptr;
};

}  // namespace nw::audio

#include "audio/CompactSound.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace nw::audio {

namespace {

// SDL's own factor for 16-bit samples to float (SDL_audiotypecvt.c), exact in float.
constexpr float kFromS16 = 0.000030517578125f;

uint8_t* ZeroStretch(size_t bytes) {
#if defined(__EMSCRIPTEN__)
  return static_cast<uint8_t*>(std::calloc(1, bytes));
#else
  // Mapped read-only, so an accidental write through a chunk faults instead of putting noise into
  // all the sounds that share it.
  void* p = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
#endif
}

void FreeStretch(uint8_t* bytes, size_t size) {
#if defined(__EMSCRIPTEN__)
  (void)size;
  std::free(bytes);
#else
  munmap(bytes, size);
#endif
}

}  // namespace

SilentPages::~SilentPages() {
  while (Stretch* s = newest_) {
    newest_ = s->older;
    FreeStretch(s->bytes, s->size);
    delete s;
  }
}

const uint8_t* SilentPages::Get(size_t bytes) {
  // The newest stretch is also the largest, as each is at least twice the one before, so checking
  // it alone is enough.
  if (newest_ && newest_->size >= bytes) return newest_->bytes;
  // Twice what is asked, so a few longer sounds later do not each take a stretch of their own.
  const size_t size = std::max(bytes, newest_ ? newest_->size * 2 : size_t{1} << 20);
  uint8_t* zeros = ZeroStretch(size);
  if (!zeros) return nullptr;
  newest_ = new Stretch{zeros, size, newest_};
  return zeros;
}

std::unique_ptr<CompactSound> CompactSound::Load(const std::filesystem::path& file, int rate,
                                                 SilentPages& silence, std::string& error) {
  SDL_AudioSpec spec{};
  Uint8* wav = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &wav, &bytes)) {
    error = file.string() + ": " + SDL_GetError();
    return nullptr;
  }
  const size_t frameBytes = sizeof(int16_t) * spec.channels;
  const size_t frames = spec.channels ? bytes / frameBytes : 0;
  // Size after conversion: 44100 mono frames take 88200 bytes in the file and 352800 here.
  const size_t standIn = frames * CHANNELS * sizeof(float);
  const uint8_t* zeros = nullptr;
  // The zeros are asked for last, so a file refused for its format does not grow the shared
  // stretch. The size limit is there because alen holds 32 bits. Error stays untouched on this
  // path, which tells the caller to convert the file instead.
  if (spec.format != AUDIO_S16SYS || spec.freq != rate || spec.channels < 1 || spec.channels > 2 ||
      frames == 0 || standIn > SDL_MAX_UINT32 || !(zeros = silence.Get(standIn))) {
    SDL_FreeWAV(wav);
    return nullptr;
  }
  // Allocated with SDL's allocator because Mix_FreeChunk releases the struct with SDL's own free.
  auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
  if (!chunk) {
    SDL_FreeWAV(wav);
    return nullptr;
  }
  chunk->allocated = 0;  // the zeros are not the chunk's
  chunk->abuf = const_cast<Uint8*>(zeros);
  chunk->alen = static_cast<Uint32>(standIn);
  chunk->volume = MIX_MAX_VOLUME;
  std::unique_ptr<CompactSound> sound(new CompactSound());
  sound->wav_ = wav;
  sound->samples_ = reinterpret_cast<const int16_t*>(wav);
  sound->channels_ = spec.channels;
  sound->frames_ = frames;
  sound->chunk_ = chunk;
  return sound;
}

CompactSound::~CompactSound() {
  // Must precede freeing the samples, which a playing channel's effect still reads.
  Mix_FreeChunk(chunk_);  // halts the channels that play it first
  SDL_FreeWAV(wav_);
}

// Leaves out as it was when the feeder has no samples. Otherwise it advances feeder.at, so each
// playing channel needs a Feeder of its own.
void CompactSound::Feed(Feeder& feeder, float* out, size_t frames) {
  if (!feeder.samples || feeder.frames == 0) return;
  const int last = feeder.channels - 1;  // a mono sample goes to both sides
  for (size_t i = 0; i < frames; ++i) {
    // Wraps just before a read, so at may equal frames between calls. This also restarts a sound
    // shorter than one buffer several times within it.
    if (feeder.at >= feeder.frames) feeder.at = 0;
    const int16_t* s = feeder.samples + feeder.at * static_cast<size_t>(feeder.channels);
    // Full scale maps to -1 up to just under 1: 16384 becomes 0.5.
    out[2 * i] = static_cast<float>(s[0]) * kFromS16;
    out[2 * i + 1] = static_cast<float>(s[last]) * kFromS16;
    ++feeder.at;
  }
}

// The size is in bytes of float stereo, 8 to a frame, so 4096 bytes ask for 512 frames.
void SDLCALL CompactSound::Effect(int /*channel*/, void* stream, int bytes, void* udata) {
  if (bytes <= 0) return;
  Feed(*static_cast<Feeder*>(udata), static_cast<float*>(stream),
       static_cast<size_t>(bytes) / (CHANNELS * sizeof(float)));
}

}  // namespace nw::audio

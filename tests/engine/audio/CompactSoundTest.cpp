// Effects kept in their own 16-bit samples give the mix exactly what SDL_mixer's converted chunk gave:
// fed in uneven blocks and across a loop's start, and played on the dummy device.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "AudioTestUtil.h"
#include "audio/CompactSound.h"
#include "support/ScopedEnv.h"

using namespace audiotest;
using nw::audio::CompactSound;
using nw::audio::SilentPages;

namespace {

// The reference conversion, the sounds to be loaded and the device must all share this rate. The
// device test skips itself when the device opens at another.
constexpr int kRate = 44100;

/// What Mix_LoadWAV makes of `file` for a float stereo device at kRate: SDL's reader and converter.
std::vector<float> ConvertedAsSdlMixerDoes(const fs::path& file) {
  SDL_AudioSpec spec{};
  Uint8* wav = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &wav, &bytes)) return {};
  SDL_AudioCVT cvt;
  SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, kRate);
  // The low byte of an SDL format is its sample size in bits, so 16-bit mono gives 2 bytes a frame
  // and 16-bit stereo 4. The mask on the next line drops a partial last frame, and works only
  // because these sizes are powers of two.
  const Uint32 frameBytes = static_cast<Uint32>((spec.format & 0xFF) / 8 * spec.channels);
  cvt.len = static_cast<int>(bytes & ~(frameBytes - 1));
  // SDL converts in place, so the buffer must have room for the largest stage and not just for the
  // input. Going from 16-bit mono to float stereo alone turns 2 bytes a frame into 8.
  std::vector<Uint8> buf(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult));
  std::memcpy(buf.data(), wav, static_cast<size_t>(cvt.len));
  SDL_FreeWAV(wav);
  cvt.buf = buf.data();
  SDL_ConvertAudio(&cvt);
  // len_cvt is the size in bytes after conversion, which is smaller than the buffer when an
  // earlier stage needed more room.
  std::vector<float> out(static_cast<size_t>(cvt.len_cvt) / sizeof(float));
  std::memcpy(out.data(), buf.data(), out.size() * sizeof(float));
  return out;
}

}  // namespace

// Loads each file both ways and compares the floats: the converted samples are the reference, and
// CompactSound has to produce the same ones while it is being fed. Mono is covered as well as
// stereo because its samples must be spread over two channels.
TEST(CompactSound, FeedsBitForBitWhatTheConvertedChunkHolds) {
  TempDir dir;
  for (const uint16_t channels : {uint16_t{1}, uint16_t{2}}) {
    SCOPED_TRACE(channels == 1 ? "mono" : "stereo");
    WavSpec spec;
    spec.rate = kRate;
    spec.channels = channels;
    spec.seconds = 0.25;
    const fs::path file = dir.path / ("sound" + std::to_string(channels) + ".wav");
    WriteSineWav(file, spec);
    const std::vector<float> expected = ConvertedAsSdlMixerDoes(file);
    ASSERT_FALSE(expected.empty());

    SilentPages silence;
    std::string error;
    auto sound = CompactSound::Load(file, kRate, silence, error);
    ASSERT_TRUE(sound) << error;
    const size_t frames = expected.size() / 2;
    EXPECT_EQ(sound->Frames(), frames);
    // alen counts bytes of the converted sound. At 0.25 s there are 11025 frames, thus 22050
    // floats and 88200 bytes.
    EXPECT_EQ(sound->Chunk()->alen, expected.size() * sizeof(float)) << "plays as long as the converted one";
    // Mix_FreeChunk frees a chunk's sample buffer only when allocated is set, so 0 keeps SDL_mixer
    // from freeing memory that it does not own.
    EXPECT_EQ(sound->Chunk()->allocated, 0);

    // Twice through, as a loop plays it, in blocks that do not divide its length.
    CompactSound::Feeder feeder = sound->Start();
    std::vector<float> fed(frames * 2 * 2);
    for (size_t at = 0; at < frames * 2;) {
      // A block is cut short at the loop's end. With 11025 frames, eleven blocks of 997 leave one
      // of 58, and the next starts the second pass with the same feeder, which has to wrap round
      // by itself.
      const size_t block = std::min<size_t>(frames - at % frames, 997);
      CompactSound::Feed(feeder, fed.data() + 2 * at, block);
      at += block;
    }
    // Comparing bytes is stricter than comparing floats, which would let 0.0 and -0.0 pass as
    // equal. The second comparison shows that the pass after the wrap starts again at the first
    // sample.
    EXPECT_EQ(std::memcmp(fed.data(), expected.data(), expected.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(fed.data() + expected.size(), expected.data(), expected.size() * sizeof(float)), 0);
  }
}

TEST(CompactSound, OtherRatesAndSampleSizesAreLeftToTheConverter) {
  TempDir dir;
  SilentPages silence;
  // Each file differs from what Load accepts in one way only: the first in its rate, the second in
  // its sample size.
  const WavSpec others[] = {{0.1, 22050, 1, 16}, {0.1, kRate, 1, 8}};
  for (const WavSpec& spec : others) {
    const fs::path file =
        dir.path / ("other" + std::to_string(spec.rate) + "_" + std::to_string(spec.bits) + ".wav");
    WriteSineWav(file, spec);
    std::string error;
    EXPECT_FALSE(CompactSound::Load(file, kRate, silence, error)) << file;
    // An empty result has two meanings, told apart by the error: left empty, the caller should
    // convert the file as usual; filled, the file could not be read, as with the missing one
    // below.
    EXPECT_EQ(error, "") << "not an error: the usual conversion takes it";
  }
  std::string error;
  EXPECT_FALSE(CompactSound::Load(dir.path / "none.wav", kRate, silence, error));
  EXPECT_NE(error.find("none.wav"), std::string::npos) << error;
}

namespace {
// The mixed output before the limiter, block by block, as the audio thread makes it.
struct Capture {
  // The effect runs on SDL's audio thread while the test reads on its own, so both take this lock
  // to touch the blocks.
  std::mutex lock;
  std::vector<std::vector<float>> blocks;
  static void SDLCALL Effect(int, void* stream, int bytes, void* udata) {
    auto* c = static_cast<Capture*>(udata);
    const auto* f = static_cast<const float*>(stream);
    std::lock_guard<std::mutex> hold(c->lock);
    c->blocks.emplace_back(f, f + static_cast<size_t>(bytes) / sizeof(float));
  }
};
}  // namespace

TEST(CompactSound, ALoopingEffectOnTheDummyDeviceMixesTheConvertedSamples) {
  // Must come before the fixture, because SDL reads the variable when the audio device is opened.
  nwtest::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioFixture f(nw::AudioBackendKind::Mixer);
  if (f.audio->IsSilent()) GTEST_SKIP() << "SDL's dummy audio driver could not be opened here";
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
  if (rate != kRate || channels != 2) GTEST_SKIP() << "the device is not stereo at 44.1 kHz";
  WavSpec spec;
  spec.rate = kRate;
  spec.seconds = 0.05;  // a few loops within the capture
  WriteSineWav(f.dir.path / "audio" / "loop.wav", spec);
  const std::vector<float> expected = ConvertedAsSdlMixerDoes(f.dir.path / "audio" / "loop.wav");
  ASSERT_FALSE(expected.empty());

  Capture capture;
  // Registered before Play() so that the capture includes the sound's first sample.
  ASSERT_TRUE(Mix_RegisterEffect(MIX_CHANNEL_POST, Capture::Effect, nullptr, &capture));
  auto* player = f.Player("audio/loop.wav", true);
  player->Play();
  ASSERT_TRUE(player->IsPlaying());
  EXPECT_EQ(Mix_GetChunk(0)->allocated, 0) << "the compact sound's stand-in plays";
  // The dummy driver paces itself by real time, so the engine's virtual clock cannot move it on.
  // 300 ms is about six passes of a 50 ms sound.
  SDL_Delay(300);
  player->Stop();
  EXPECT_FALSE(player->IsPlaying());
  // The effect holds a pointer to the local capture, which is destroyed before the fixture closes
  // the device, so it has to be removed here.
  Mix_UnregisterAllEffects(MIX_CHANNEL_POST);

  // From the first block that holds the sound, every sample is the converted chunk's, looped.
  std::vector<float> mixed;
  {
    std::lock_guard<std::mutex> hold(capture.lock);
    bool started = false;
    for (const auto& block : capture.blocks) {
      if (!started)
        for (float v : block) started = started || v != 0.0f;
      // Blocks are kept whole from the first one with sound. The sine itself begins with a zero,
      // so trimming to the first non-zero sample would shift the comparison by a frame.
      if (started) mixed.insert(mixed.end(), block.begin(), block.end());
    }
  }
  ASSERT_GT(mixed.size(), expected.size() * 2) << "the capture covers a few loops";
  size_t differing = 0;
  // One pass is 2205 frames, or 4410 floats, so mixed[4410] is compared with expected[0] again.
  // The last 4096 floats are left out, since Stop() may already have silenced them.
  for (size_t i = 0; i + 4096 < mixed.size(); ++i) differing += mixed[i] != expected[i % expected.size()];
  EXPECT_EQ(differing, 0u);
}

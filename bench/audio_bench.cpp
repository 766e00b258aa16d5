// Cost of the audio bookkeeping in a headless frame: many effect voices started, queried and swept on the
// silent backend, and reading a clip's length from its header.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include <stdlib.h>

#include "nw/audio/Audio.h"
#include "nw/audio/AudioPlayer.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"

namespace {

namespace fs = std::filesystem;

// A folder with one short 16-bit mono WAV, removed at the end.
struct BenchAssets {
  fs::path dir;
  BenchAssets() {
    char tmpl[] = "/tmp/nw-audio-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    fs::create_directories(dir / "audio");
    const uint32_t rate = 22050, frames = rate / 4;
    std::string data;
    for (uint32_t i = 0; i < frames; ++i) {
      const auto v = static_cast<int16_t>(std::sin(i * 0.1) * 8000);
      data += static_cast<char>(v & 0xFF);
      data += static_cast<char>((v >> 8) & 0xFF);
    }
    auto u32 = [](std::string& s, uint32_t v) {
      for (int k = 0; k < 4; ++k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    std::string wav = "RIFF";
    u32(wav, 36 + static_cast<uint32_t>(data.size()));
    wav += "WAVEfmt ";
    u32(wav, 16);
    wav += std::string("\x01\x00\x01\x00", 4);
    u32(wav, rate);
    u32(wav, rate * 2);
    wav += std::string("\x02\x00\x10\x00", 4);
    wav += "data";
    u32(wav, static_cast<uint32_t>(data.size()));
    wav += data;
    std::ofstream(dir / "audio" / "blip.wav", std::ios::binary) << wav;
  }
  ~BenchAssets() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void BM_AudioFrameWithPlayers(benchmark::State& state) {
  nw::Log::SetEnabled(false);
  BenchAssets assets;
  nw::EngineConfig cfg;
  cfg.contentDir = cfg.assetDir = assets.dir;
  nw::Engine engine(cfg);
  nw::RegisterAudioComponents(engine.Registry());
  nw::AudioConfig ac;
  ac.backend = nw::AudioBackendKind::Silent;
  engine.AddModule(std::make_unique<nw::Audio>(engine, ac));
  std::vector<nw::AudioPlayer*> players;
  for (int i = 0; i < state.range(0); ++i) {
    auto* p = engine.GetWorld().CreateObject("P")->AddComponent<nw::AudioPlayer>();
    p->_Clip = {"audio/blip.wav"};
    players.push_back(p);
  }
  size_t frame = 0;
  for (auto _ : state) {
    // Every frame a tenth of the players (re)start and all are asked whether they play.
    for (size_t i = frame % 10; i < players.size(); i += 10) players[i]->Play();
    int playing = 0;
    for (auto* p : players) playing += p->IsPlaying();
    benchmark::DoNotOptimize(playing);
    engine.Frame(1.0 / 60);
    ++frame;
  }
  nw::Log::SetEnabled(true);
}
BENCHMARK(BM_AudioFrameWithPlayers)->Arg(32)->Arg(256);

void BM_ClipLengthFromHeader(benchmark::State& state) {
  nw::Log::SetEnabled(false);
  BenchAssets assets;
  nw::EngineConfig cfg;
  cfg.contentDir = cfg.assetDir = assets.dir;
  nw::Engine engine(cfg);
  for (auto _ : state) {
    // A fresh module each time, so the clip is opened rather than found in the cache.
    nw::AudioConfig ac;
    ac.backend = nw::AudioBackendKind::Silent;
    nw::Audio audio(engine, ac);
    benchmark::DoNotOptimize(audio.ClipLength("audio/blip.wav"));
  }
  nw::Log::SetEnabled(true);
}
BENCHMARK(BM_ClipLengthFromHeader);

}  // namespace

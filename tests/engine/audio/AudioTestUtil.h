#pragma once
// Sound files made at test time, and an engine on the virtual clock with the silent backend.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "support/TempDir.h"

#include <stdlib.h>

#include "nw/audio/Audio.h"
#include "nw/audio/AudioPlayer.h"
#include "nw/core/Engine.h"
#include "nw/core/Log.h"

namespace audiotest {

namespace fs = std::filesystem;

using nwtest::TempDir;

inline void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
inline void Put32(std::string& s, uint32_t v) {
  Put16(s, static_cast<uint16_t>(v & 0xFFFF));
  Put16(s, static_cast<uint16_t>(v >> 16));
}
inline void Put64(std::string& s, uint64_t v) {
  Put32(s, static_cast<uint32_t>(v));
  Put32(s, static_cast<uint32_t>(v >> 32));
}

struct WavSpec {
  double seconds = 0.3;
  uint32_t rate = 22050;
  uint16_t channels = 1;
  uint16_t bits = 16;
  /// A LIST chunk of odd size before the data (padded as the format wants).
  bool extraChunk = false;
  /// The data size written as 0xFFFFFFFF, as by writers that stream.
  bool unsizedData = false;
};

/// A sine of 440 Hz in a WAV file.
inline void WriteSineWav(const fs::path& file, const WavSpec& spec = {}) {
  const uint32_t frames = static_cast<uint32_t>(std::lround(spec.seconds * spec.rate));
  const uint16_t block = static_cast<uint16_t>(spec.channels * spec.bits / 8);
  std::string data;
  for (uint32_t i = 0; i < frames; ++i) {
    const double v = std::sin(2 * M_PI * 440.0 * i / spec.rate) * 0.5;
    for (uint16_t c = 0; c < spec.channels; ++c) {
      if (spec.bits == 8)
        data += static_cast<char>(static_cast<uint8_t>(128 + v * 127));
      else
        Put16(data, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)));
    }
  }
  std::string out = "RIFF";
  std::string body = "WAVE";
  body += "fmt ";
  Put32(body, 16);
  Put16(body, 1);
  Put16(body, spec.channels);
  Put32(body, spec.rate);
  Put32(body, spec.rate * block);
  Put16(body, block);
  Put16(body, spec.bits);
  if (spec.extraChunk) {
    body += "LIST";
    Put32(body, 5);
    body += "INFOx";
    body += '\0';  // pad byte
  }
  body += "data";
  Put32(body, spec.unsizedData ? 0xFFFFFFFFu : static_cast<uint32_t>(data.size()));
  body += data;
  Put32(out, static_cast<uint32_t>(body.size()));
  out += body;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << out;
}

/// One Ogg page holding `packet` (no CRC: the reader does not check it).
inline std::string OggPage(uint8_t type, uint64_t granule, uint32_t seq, const std::string& packet) {
  std::string p = "OggS";
  p += '\0';
  p += static_cast<char>(type);
  Put64(p, granule);
  Put32(p, 0x1234);
  Put32(p, seq);
  Put32(p, 0);
  p += static_cast<char>(1);
  p += static_cast<char>(packet.size());
  return p + packet;
}

/// A stream-shaped Ogg file of the codec's headers and a final page at `seconds`.
inline void WriteOgg(const fs::path& file, bool opus, uint32_t rate, double seconds, uint16_t preSkip = 0) {
  std::string ident;
  if (opus) {
    ident = "OpusHead";
    ident += static_cast<char>(1);
    ident += static_cast<char>(2);
    Put16(ident, preSkip);
    Put32(ident, rate);
    Put16(ident, 0);
    ident += '\0';
  } else {
    ident = "\x01vorbis";
    Put32(ident, 0);
    ident += static_cast<char>(2);
    Put32(ident, rate);
    Put32(ident, 0);
    Put32(ident, 128000);
    Put32(ident, 0);
    ident += static_cast<char>(0xB8);
    ident += static_cast<char>(1);
  }
  const uint32_t granuleRate = opus ? 48000 : rate;
  std::string out = OggPage(2, 0, 0, ident);
  out += OggPage(0, static_cast<uint64_t>(seconds * granuleRate / 2), 1, std::string(100, 'a'));
  out += OggPage(4, static_cast<uint64_t>(seconds * granuleRate) + preSkip, 2, std::string(100, 'b'));
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << out;
}

/// Warnings and errors written to the log while it lives.
struct LogCapture {
  std::vector<std::string> lines;
  nw::Log::Sink previous;
  LogCapture() {
    previous = nw::Log::SetSink([this](nw::LogLevel level, std::string_view text) {
      if (level >= nw::LogLevel::Warning) lines.emplace_back(text);
    });
  }
  ~LogCapture() { nw::Log::SetSink(previous); }
  size_t Count(const std::string& part) const {
    size_t n = 0;
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) ++n;
    return n;
  }
};

/// An engine whose asset folder is a temporary one, with the audio module on the silent backend.
struct AudioFixture {
  TempDir dir;
  std::unique_ptr<nw::Engine> engine;
  nw::Audio* audio = nullptr;

  explicit AudioFixture(nw::AudioBackendKind kind = nw::AudioBackendKind::Silent, bool withAudio = true) {
    nw::EngineConfig cfg;
    cfg.contentDir = dir.path;
    cfg.assetDir = dir.path;
    cfg.headless = true;
    engine = std::make_unique<nw::Engine>(cfg);
    nw::RegisterAudioComponents(engine->Registry());
    if (withAudio) {
      nw::AudioConfig ac;
      ac.backend = kind;
      audio = &engine->AddModule(std::make_unique<nw::Audio>(*engine, ac));
    }
  }
  /// A WAV of `seconds` under the asset folder; returns its asset path.
  std::string Clip(const std::string& name, double seconds) {
    WavSpec spec;
    spec.seconds = seconds;
    WriteSineWav(dir.path / "audio" / name, spec);
    return "audio/" + name;
  }
  nw::AudioPlayer* Player(const std::string& clip, bool loop = false) {
    auto* o = engine->GetWorld().CreateObject("Player");
    auto* p = o->AddComponent<nw::AudioPlayer>();
    p->_Clip = {clip};
    p->_Loop = loop;
    return p;
  }
  /// Runs frames of 1/100 s until about `seconds` of real time have passed (tests stay clear of edges).
  void Advance(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 100));
    for (int i = 0; i < frames; ++i) engine->Frame(0.01);
  }
};

}  // namespace audiotest

#pragma once
// `nightwick replay export FILE OUT.webm`: the recording is played back headless, on the virtual clock,
// and every other frame of the playback is drawn and written to a WebM video (30 pictures a second) with
// the game's sound, mixed here from the voices the audio module plays (a headless run has no device).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ReplayVideo.h"
#include "nw/core/Engine.h"

namespace nightwick {

/// See the top of this file. A module of the engine, added after the replay driver.
class ReplayExport : public nw::Module {
 public:
  /// Pictures a second of the video (the game runs 60 frames a second; every other one is kept).
  static constexpr int FPS = 30;
  /// Longest sound clip read.
  static constexpr double MAX_CLIP_SECONDS = 600;

  ReplayExport(nw::Engine& engine, std::filesystem::path out);
  /// Captures the frame's picture and sound while a playback runs.
  void EndFrame(nw::Engine& engine) override;
  /// Finishes the file; false with the reason.
  bool Finish(std::string& error);
  /// Seconds of video written.
  double Seconds() const { return static_cast<double>(_video.Pictures()) / FPS; }
  /// The first error met, if any.
  const std::string& Error() const { return _error; }

 private:
  void mix(size_t frames);
  const std::vector<float>* clip(const std::string& path);

  nw::Engine& _engine;
  std::filesystem::path _out;
  ReplayVideo _video;
  bool _opened = false;
  uint64_t _frames = 0;
  std::string _error;
  std::map<std::string, std::vector<float>> _clips;  // decoded once, by asset path
  struct Playing {
    size_t at = 0;  // the next sample frame of its clip
    bool seen = false;
  };
  std::map<uint64_t, Playing> _voices;  // by voice id
  std::vector<float> _mix;
};

}  // namespace nightwick

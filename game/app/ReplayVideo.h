#pragma once
// Writes a WebM video (VP8 pictures, Vorbis sound): pictures of the screen (24-bit RGB) at a fixed frame
// rate and interleaved stereo float samples. The encoding is done by the video module (libavformat and
// libavcodec, app/ReplayVideoModule.h), loaded on first use, so a game that exports nothing never loads
// those libraries.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ReplayVideoModule.h"

namespace nw {
struct Image;
}

namespace nightwick {

/// See the top of this file.
class ReplayVideo {
 public:
  static constexpr int SAMPLE_RATE = ReplayVideoModule::SAMPLE_RATE;
  static constexpr int CHANNELS = ReplayVideoModule::CHANNELS;

  ReplayVideo();
  ~ReplayVideo();
  ReplayVideo(const ReplayVideo&) = delete;
  ReplayVideo& operator=(const ReplayVideo&) = delete;

  /// Opens `file` for pictures of `width` x `height` at `fps` a second; false with the reason (a missing
  /// video module among them, named).
  bool Open(const std::filesystem::path& file, int width, int height, int fps, std::string& error);
  /// Adds the next picture (the size given to Open).
  bool AddPicture(const nw::Image& picture, std::string& error);
  /// Adds `frames` stereo samples (left, right, left, ...) in -1..1.
  bool AddSound(const float* samples, size_t frames, std::string& error);
  /// Flushes the encoders and closes the file; false with the reason.
  bool Finish(std::string& error);
  /// Pictures added.
  int64_t Pictures() const;

  /// Decodes a sound file (any format libavformat reads) into stereo float samples at SAMPLE_RATE; at
  /// most `maxSeconds` of it. False with the reason.
  bool DecodeSound(const std::filesystem::path& file, double maxSeconds, std::vector<float>& out,
                   std::string& error);

 private:
  struct State;
  std::unique_ptr<State> _state;
};

}  // namespace nightwick

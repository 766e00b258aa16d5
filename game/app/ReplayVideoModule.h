#pragma once
// What the video module (nightwick-video.so, built from game/videomodule/) offers ReplayVideo. The module
// holds everything that touches libavformat and libavcodec, so the game itself links none of them and a
// player who never exports a replay never loads them; ReplayVideo opens the module on first use. Both
// sides are built together by the same compiler, so the interface is plain C++ behind one C entry point,
// and a version number refuses a module left over from another build of the game.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nightwick {

/// One video being written; see ReplayVideo for what each call does.
class ReplayVideoEncoder {
 public:
  virtual ~ReplayVideoEncoder() = default;
  virtual bool Open(const std::string& file, int width, int height, int fps, std::string& error) = 0;
  /// `rgb`: `width` x `height` pictures of 24-bit RGB, rows without padding.
  virtual bool AddPicture(const uint8_t* rgb, int width, int height, std::string& error) = 0;
  virtual bool AddSound(const float* samples, size_t frames, std::string& error) = 0;
  virtual bool Finish(std::string& error) = 0;
};

/// The module's table, returned by its entry point.
struct ReplayVideoModule {
  /// The file the game looks for beside itself (and in its installed library folder).
  static constexpr const char* FILE_NAME = "nightwick-video.so";
  /// The entry point's name.
  static constexpr const char* ENTRY = "nightwick_video_module";
  /// Changes whenever the table or ReplayVideoEncoder changes.
  static constexpr uint32_t VERSION = 1;
  /// Sample rate and channels of what AddSound takes and DecodeSound gives.
  static constexpr int SAMPLE_RATE = 44100;
  static constexpr int CHANNELS = 2;

  uint32_t version = VERSION;
  /// A new encoder (owned by the caller; the module must stay loaded while it lives).
  std::unique_ptr<ReplayVideoEncoder> (*makeEncoder)() = nullptr;
  /// Decodes a sound file into interleaved stereo float samples at SAMPLE_RATE, at most `maxSeconds`.
  bool (*decodeSound)(const std::string& file, double maxSeconds, std::vector<float>& out,
                      std::string& error) = nullptr;
};

}  // namespace nightwick

extern "C" {
/// The module's one exported symbol (ReplayVideoModule::ENTRY).
using NightwickVideoModuleEntry = const nightwick::ReplayVideoModule* (*)();
}

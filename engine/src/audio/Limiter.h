#pragma once
// Soft limiter for the mixed output, run inside the audio callback. Each effect is built to a loudness
// target, but several at once over the music can add up past full scale; this bends such peaks under
// the ceiling instead of letting the device clip them. Below the threshold nothing changes (the output
// is only delayed by the look-ahead); above it the level follows a soft knee that approaches the
// ceiling and never reaches it. The gain is shared by all channels so the stereo image stays put, falls
// ahead of a peak (look-ahead) and recovers slowly, so it does not ride the waveform. No allocation
// after construction.
#include <array>
#include <cstddef>

namespace nw::audio {

class Limiter {
 public:
  /// Look-ahead in frames: 1.5 ms at 44.1 kHz, short enough to be unheard next to the device buffer.
  static constexpr int kLookahead = 64;
  static constexpr int kMaxChannels = 8;
  /// Levels are linear, 1 = full scale. The defaults leave a single effect at the build's peak
  /// ceiling (-1 dBFS) all but untouched.
  static constexpr float kThreshold = 0.7f;  // -3.1 dBFS
  static constexpr float kCeiling = 0.98f;   // -0.18 dBFS

  /// `channels` is clamped to 1..kMaxChannels; `rate` in Hz sets the recovery time.
  Limiter(int channels, int rate, float threshold = kThreshold, float ceiling = kCeiling);

  /// Limits `frames` interleaved frames in place.
  void Process(float* samples, size_t frames);
  /// Frames by which the output lags the input.
  static constexpr int Latency() { return kLookahead - 1; }
  int Channels() const { return channels_; }

 private:
  float Needed(float peak) const;

  int channels_;
  float threshold_;
  float ceiling_;
  float keep_;  // per frame, how much of the gain reduction is still there

  float below_ = 0;  // how far the gain is under one after the slow recovery, before look-ahead
  // Running minimum of the last kLookahead released gains: a monotonic queue in a ring.
  std::array<float, kLookahead> minValue_{};
  std::array<long long, kLookahead> minIndex_{};
  int minHead_ = 0;
  int minSize_ = 0;
  long long frame_ = 0;
  // Moving average of the last kLookahead minima, so the gain ramps over the look-ahead.
  std::array<float, kLookahead> box_{};
  double boxSum_ = kLookahead;
  int boxBelowOne_ = 0;  // entries under 1; at none the average is exactly 1 again
  int boxPos_ = 0;
  // The signal waits here while the gain ramps down ahead of it.
  std::array<float, (kLookahead - 1) * kMaxChannels> delay_{};
  int delayPos_ = 0;
};

}  // namespace nw::audio

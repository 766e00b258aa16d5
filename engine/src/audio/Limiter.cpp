#include "audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace nw::audio {

namespace {
constexpr int L = Limiter::kLookahead;
constexpr int kDelay = L - 1;
constexpr float kRecoverySeconds = 0.08f;
}  // namespace

Limiter::Limiter(int channels, int rate, float threshold, float ceiling)
    : channels_(std::clamp(channels, 1, kMaxChannels)),
      threshold_(std::max(threshold, 1e-3f)),
      ceiling_(std::max(ceiling, threshold_ + 1e-3f)),
      keep_(std::exp(-1.0f / (kRecoverySeconds * static_cast<float>(std::max(rate, 1))))) {
  box_.fill(1.0f);
}

float Limiter::Needed(float peak) const {
  if (peak <= threshold_) return 1.0f;
  // Soft knee: the level bends from the threshold towards the ceiling and never gets there.
  const float knee = ceiling_ - threshold_;
  return (threshold_ + knee * std::tanh((peak - threshold_) / knee)) / peak;
}

void Limiter::Process(float* samples, size_t frames) {
  for (size_t f = 0; f < frames; ++f, ++frame_, samples += channels_) {
    float peak = 0.0f;
    for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(samples[c]));

    // The gain drops at once to what this frame needs and climbs back slowly. Tracking how far it is
    // under one keeps the climb going in float all the way back to exactly one.
    below_ *= keep_;
    if (below_ < 1e-5f) below_ = 0.0f;
    below_ = std::max(below_, 1.0f - Needed(peak));
    const float released = 1.0f - below_;

    // Lowest gain over the last L frames. Entries older than the window leave first, so the ring
    // never holds more than L.
    if (minSize_ > 0 && minIndex_[minHead_] <= frame_ - L) {
      minHead_ = (minHead_ + 1) % L;
      --minSize_;
    }
    while (minSize_ > 0 && minValue_[(minHead_ + minSize_ - 1) % L] >= released) --minSize_;
    const int slot = (minHead_ + minSize_) % L;
    minValue_[slot] = released;
    minIndex_[slot] = frame_;
    ++minSize_;
    const float lowest = minValue_[minHead_];

    // Averaging L minima ramps the gain down over the look-ahead; every minimum in the average covers
    // the frame leaving the delay line now, so the average is no more than that frame needs.
    const float old = box_[boxPos_];
    if (old < 1.0f) --boxBelowOne_;
    if (lowest < 1.0f) ++boxBelowOne_;
    box_[boxPos_] = lowest;
    boxPos_ = (boxPos_ + 1) % L;
    boxSum_ += static_cast<double>(lowest) - static_cast<double>(old);
    if (boxBelowOne_ == 0) boxSum_ = L;  // back to unity exactly, without rounding left over
    const float gain = boxBelowOne_ == 0 ? 1.0f : static_cast<float>(boxSum_ / L);

    float* delayed = &delay_[static_cast<size_t>(delayPos_ * channels_)];
    for (int c = 0; c < channels_; ++c) {
      const float in = samples[c];
      samples[c] = delayed[c] * gain;
      delayed[c] = in;
    }
    delayPos_ = (delayPos_ + 1) % kDelay;
  }
}

}  // namespace nw::audio

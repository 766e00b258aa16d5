// The soft limiter on the mixed output: loud stacks stay inside full scale, quiet mixes pass untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "audio/Limiter.h"

using nw::audio::Limiter;

namespace {

constexpr int kRate = 44100;

// Runs a stereo signal through a fresh limiter in uneven blocks, as the audio callback would.
std::vector<float> Limit(std::vector<float> samples, Limiter& limiter) {
  const size_t frames = samples.size() / 2;
  size_t at = 0;
  for (size_t block = 1; at < frames; block = block * 7 % 1021 + 1) {
    const size_t n = std::min(block, frames - at);
    limiter.Process(samples.data() + at * 2, n);
    at += n;
  }
  return samples;
}

// Sample `i` of channel `c` in the output holds input frame i - latency.
float Delayed(const std::vector<float>& in, size_t frame, int c) {
  const size_t lag = Limiter::Latency();
  return frame < lag ? 0.0f : in[(frame - lag) * 2 + static_cast<size_t>(c)];
}

}  // namespace

TEST(Limiter, QuietMixPassesUnchangedOnlyDelayed) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> under(-Limiter::kThreshold, Limiter::kThreshold);
  std::vector<float> in(2 * kRate / 2);
  for (float& s : in) s = under(rng);
  Limiter limiter(2, kRate);
  const auto out = Limit(in, limiter);
  for (size_t f = 0; f < in.size() / 2; ++f)
    for (int c = 0; c < 2; ++c) ASSERT_EQ(out[f * 2 + c], Delayed(in, f, c)) << "frame " << f;
}

TEST(Limiter, StackedFullScaleVoicesStayInsideFullScaleAndRecover) {
  // Four full-scale square waves and a sine landing on top of each other, louder in the left channel,
  // then a second and a half of quiet music.
  const size_t loud = kRate, quiet = 3 * kRate / 2;
  std::vector<float> in(2 * (loud + quiet));
  for (size_t f = 0; f < loud; ++f) {
    const double t = double(f) / kRate;
    double sum = std::sin(2 * M_PI * 330 * t);
    for (double hz : {110.0, 220.0, 277.0, 415.0}) sum += std::sin(2 * M_PI * hz * t) > 0 ? 1.0 : -1.0;
    in[f * 2] = static_cast<float>(sum);
    in[f * 2 + 1] = static_cast<float>(0.25 * sum);
  }
  for (size_t f = loud; f < loud + quiet; ++f)
    in[f * 2] = in[f * 2 + 1] = static_cast<float>(0.3 * std::sin(2 * M_PI * 440 * double(f) / kRate));

  Limiter limiter(2, kRate);
  const auto out = Limit(in, limiter);
  float loudest = 0;
  for (size_t f = 0; f < loud; ++f) {
    for (int c = 0; c < 2; ++c) {
      ASSERT_LT(std::fabs(out[f * 2 + c]), 1.0f) << "frame " << f;
      loudest = std::max(loudest, std::fabs(out[f * 2 + c]));
    }
    // One gain for both channels keeps the balance between them.
    if (std::fabs(Delayed(in, f, 0)) > 0.1f) {
      EXPECT_NEAR(out[f * 2 + 1] / out[f * 2], 0.25f, 1e-4f) << "frame " << f;
    }
  }
  // Held at the ceiling (give or take rounding), not silenced.
  EXPECT_LE(loudest, Limiter::kCeiling + 1e-5f);
  EXPECT_GT(loudest, 0.9f * Limiter::kCeiling);
  // A second after the stack ends the gain is back to exactly one.
  for (size_t f = loud + kRate; f < loud + quiet; ++f)
    for (int c = 0; c < 2; ++c) ASSERT_EQ(out[f * 2 + c], Delayed(in, f, c)) << "frame " << f;
}

TEST(Limiter, GainGlidesDownAheadOfASuddenPeakInsteadOfJumping) {
  // A steady level, then a step to three times full scale: the look-ahead has the gain down by the time
  // the step comes out, and it never changes by more than 1/kLookahead from one frame to the next, so
  // limiting adds no click of its own.
  const size_t frames = 4000, step = 1000;
  std::vector<float> in(2 * frames);
  for (size_t f = 0; f < frames; ++f) in[f * 2] = in[f * 2 + 1] = f < step ? 0.5f : 3.0f;
  Limiter limiter(2, kRate);
  const auto out = Limit(in, limiter);
  float last = 1;
  for (size_t f = Limiter::Latency(); f < frames; ++f) {
    ASSERT_LE(out[f * 2], Limiter::kCeiling + 1e-5f) << "frame " << f;
    const float gain = out[f * 2] / Delayed(in, f, 0);
    ASSERT_LE(std::fabs(gain - last), 1.0f / Limiter::kLookahead + 1e-6f) << "frame " << f;
    last = gain;
  }
  EXPECT_GT(out[(step + Limiter::Latency()) * 2], 0.9f * Limiter::kCeiling);
}

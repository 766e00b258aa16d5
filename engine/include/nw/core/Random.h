#pragma once
// The one random source of the whole game; seed it for repeatable runs.
#include <cstdint>
#include <random>

namespace nw {

class Random {
 public:
  explicit Random(uint64_t seed = 0x9e3779b97f4a7c15ull) : rng_(seed) {}
  void Seed(uint64_t seed) { rng_.seed(seed); }
  /// A float between a and b, both ends included.
  float Range(float a, float b) {
    const double u = static_cast<double>(rng_()) / static_cast<double>(std::mt19937_64::max());
    return static_cast<float>(a + (b - a) * u);
  }
  /// An integer from a (included) to b (excluded); a when b <= a.
  int Range(int a, int b) {
    if (b <= a) return a;
    return a + static_cast<int>(rng_() % static_cast<uint64_t>(static_cast<int64_t>(b) - a));
  }
  /// A float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  std::mt19937_64& Engine() { return rng_; }

 private:
  std::mt19937_64 rng_;
};

}  // namespace nw

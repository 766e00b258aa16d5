#pragma once
// The pacing of advertisements on the result screen: every result screen counts one, every
// advertisement the result screen shows starts the count again, and a random interstitial is tried only
// after several result screens without one. Lives for the whole application run; never saved.
#include <cstdint>

namespace nightwick {

/// Result-screen advertisement pacing; see the top of this file.
class AdsMark {
 public:
  /// Result screens since the last advertisement shown from one.
  static int32_t Counter() { return _counter; }
  static void SetCounter(int32_t counter) { _counter = counter; }
  /// Counts one more result screen (saturating: a long session never wraps it).
  static void Increment() {
    if (_counter < INT32_MAX) ++_counter;
  }
  /// Starts the count again.
  static void ResetCounter() { _counter = 0; }
  /// Stored and read by nobody.
  static bool PlayLater() { return _playLater; }
  static void SetPlayLater(bool later) { _playLater = later; }
  /// Always false.
  static bool ShouldPlayAds() { return false; }

 private:
  static inline int32_t _counter = 0;
  static inline bool _playLater = false;
};

}  // namespace nightwick

#pragma once
// Clock texts for durations.
#include <string>

namespace nightwick {

/// Formatting of durations.
class TimeTools {
 public:
  /// Seconds (truncated toward zero) as "HH:MM:SS", each part at least two digits; hours grow past
  /// two digits as needed. Negative durations get a leading "-"; NaN reads as 0.
  static std::string FormatTimeHHMMSS(double seconds);
};

}  // namespace nightwick

#include "framework/TimeTools.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "nw/core/Log.h"

namespace nightwick {

std::string TimeTools::FormatTimeHHMMSS(double seconds) {
  if (std::isnan(seconds)) seconds = 0;
  // Converting a double outside int64's range is undefined; clamp first (about 2.9e11 years).
  constexpr double kLimit = 9.2e18;
  const double clamped = std::fmax(-kLimit, std::fmin(kLimit, seconds));
  const int64_t t = static_cast<int64_t>(std::trunc(clamped));
  const uint64_t m = t < 0 ? static_cast<uint64_t>(-t) : static_cast<uint64_t>(t);
  const std::string text = nw::Format("{0:D2}:{1:D2}:{2:D2}", m / 3600, (m % 3600) / 60, m % 60);
  return t < 0 ? "-" + text : text;
}

}  // namespace nightwick

#pragma once
// The ad-scene placements the game asks videos for, by use, under the second ad network's provider.
// That network is not part of this build and the provider adds nothing to the base (no instance is
// made): whichever provider AdsManager holds answers for every placement.
#include "services/AdsProvider.h"

namespace nightwick {

/// Rewarded-video placements; see the top of this file.
class YomobAds : public AdsProvider {
 public:
  /// A bonus video (no caller).
  static constexpr const char* ADS_BONUS = "nightwick-bonus-001";
  /// The video that pays for a revive.
  static constexpr const char* ADS_REVIVE = "nightwick-revive-01";
  /// The video that doubles a run's coins on the result screen.
  static constexpr const char* ADS_GOLD_X2 = "nightwick-goldx2-01";
  /// The random video of the result screen.
  static constexpr const char* ADS_RANDOM = "nightwick-random-01";
};

}  // namespace nightwick

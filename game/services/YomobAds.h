#pragma once
// The ad-scene placements the game asks videos for, by use. The network behind them is not part of this
// build: the ad provider installed in AdsManager answers for every placement (NoAdsProvider: nothing is
// ever ready).
namespace nightwick {

/// Rewarded-video placements; see the top of this file.
struct YomobAds {
  /// A bonus video (no caller).
  static constexpr const char* ADS_BONUS = "nightwick-bonus-001";
  /// The video owed for a revive, played when the run ends.
  static constexpr const char* ADS_REVIVE = "nightwick-revive-01";
  /// The video that doubles a run's coins on the result screen.
  static constexpr const char* ADS_GOLD_X2 = "nightwick-goldx2-01";
  /// The random video of the result screen.
  static constexpr const char* ADS_RANDOM = "nightwick-random-01";
};

}  // namespace nightwick

#pragma once
// The provider AdsManager talks to: three ordered lists of providers (banner, interstitial, rewarded
// video) and the rule by which each request fans out to them. One provider may stand in several lists.
// A video request handed to several ready providers still answers its caller exactly once: when the
// last of them has answered, with true when any of them saw the video watched to its end.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/AdsProvider.h"

namespace nightwick {

/// Fan-out over provider lists; see the top of this file.
class AdsBatchProvider : public AdsProvider {
 public:
  using ProviderPtr = std::shared_ptr<IAdsProvider>;

  void AddBannerProvider(ProviderPtr provider);
  void AddInterstitialProvider(ProviderPtr provider);
  void AddVideoProvider(ProviderPtr provider);
  const std::vector<ProviderPtr>& BannerProviders() const { return _bannerProviders; }
  const std::vector<ProviderPtr>& InterstitialProviders() const { return _interstitialProviders; }
  const std::vector<ProviderPtr>& VideoProviders() const { return _videoProviders; }

  /// Marks itself started, then starts every provider of each list in list order (banner, interstitial,
  /// video): a provider in three lists starts three times.
  void Init() override;
  /// The first banner provider only.
  void ShowBanner() override;
  void RemoveBanner() override;
  /// Any interstitial provider ready (asked in order, up to the first that is).
  bool IsInterstitialReady() override;
  /// Every interstitial provider.
  void LoadInterstitial() override;
  /// Every interstitial provider that is ready.
  void ShowInterstitial() override;
  /// Any video provider ready for `adId` (asked in order, up to the first that is).
  bool IsVideoReady(const std::string& adId) override;
  /// Every video provider.
  void LoadVideoAds() override;
  /// Every video provider ready for `adId`; `done` is called once, after the last of them answered.
  /// Nothing is shown, and `done` never called, when none is ready.
  void ShowVideoAds(const std::string& adId, std::function<void(bool)> done) override;
  /// Every video provider.
  void DebugView(const std::string& adId) override;

 private:
  std::vector<ProviderPtr> _bannerProviders;
  std::vector<ProviderPtr> _interstitialProviders;
  std::vector<ProviderPtr> _videoProviders;
};

}  // namespace nightwick

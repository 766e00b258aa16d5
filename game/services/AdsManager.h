#pragma once
// The game's one door to advertising: a static facade forwarding to the installed provider. Without
// one installed it uses NoAdsProvider, so a build without an ad network reports nothing ready.
#include <functional>
#include <memory>
#include <string>

#include "services/IAdsProvider.h"

namespace nightwick {

/// Static advertising facade; see the top of this file.
class AdsManager {
 public:
  /// Replaces the provider (nullptr goes back to NoAdsProvider). Install it before start-up calls Init.
  static void SetProvider(std::unique_ptr<IAdsProvider> provider);
  /// The provider requests go to.
  static IAdsProvider& Provider();

  /// Starts the provider (once, at start-up).
  static void Init() { Provider().Init(); }
  static void ShowBanner() { Provider().ShowBanner(); }
  static void RemoveBanner() { Provider().RemoveBanner(); }
  static void LoadInterstitial() { Provider().LoadInterstitial(); }
  static bool IsInterstitialReady() { return Provider().IsInterstitialReady(); }
  static void ShowInterstitial() { Provider().ShowInterstitial(); }
  static bool IsVideoAdsReady(const std::string& adId) { return Provider().IsVideoReady(adId); }
  static void LoadVideoAds() { Provider().LoadVideoAds(); }
  static void ShowVideoAds(const std::string& adId, std::function<void(bool)> done) {
    Provider().ShowVideoAds(adId, std::move(done));
  }
  static void DebugView(const std::string& adId) { Provider().DebugView(adId); }

 private:
  static inline std::unique_ptr<IAdsProvider> _ads;
};

}  // namespace nightwick

#pragma once
// The game's one door to advertising: a static facade over one AdsBatchProvider. Init builds the batch
// from the advertising settings when none was installed: the AdMob adapter when a platform build bound
// the plugin (and the settings allow it), else our own house ads, each in all three lists. Tests and
// tools may install a provider of their own instead; an empty install means a build with no ads.
#include <functional>
#include <memory>
#include <string>

#include "services/AdsBatchProvider.h"
#include "services/AdsSettings.h"

namespace nightwick {

class HouseAds;

/// Static advertising facade; see the top of this file.
class AdsManager {
 public:
  /// Settings for the batch Init builds (the defaults until set).
  static void Configure(AdsSettings settings);
  /// The platform's AdMob plugin, for Init to build the adapter over (before Init).
  static void BindAdmobPlugin(std::shared_ptr<AdmobPlugin> plugin);
  /// Installs a batch holding only `provider` in its three lists (none for nullptr: nothing is ever
  /// ready); Init then starts it and adds nothing.
  static void SetProvider(std::unique_ptr<IAdsProvider> provider);
  /// Forgets the batch, the settings and the plugin (the next Init builds from settings again).
  static void Reset();
  /// The batch requests go to (an empty one before Init).
  static AdsBatchProvider& Provider();
  /// The house-ad provider when the batch holds it (nullptr otherwise).
  static HouseAds* House() { return _house.get(); }

  /// Builds the batch when there is none (logging which provider it enables), then starts it.
  static void Init();
  static void ShowBanner() { Provider().ShowBanner(); }
  static void RemoveBanner() { Provider().RemoveBanner(); }
  static void LoadInterstitial() { Provider().LoadInterstitial(); }
  static bool IsInterstitialReady() { return Provider().IsInterstitialReady(); }
  static void ShowInterstitial() { Provider().ShowInterstitial(); }
  static bool IsVideoAdsReady(const std::string& adId) { return Provider().IsVideoReady(adId); }
  static void LoadVideoAds() { Provider().LoadVideoAds(); }
  /// `done` is called once with whether the video was watched to its end (never when nothing showed).
  static void ShowVideoAds(const std::string& adId, std::function<void(bool)> done) {
    Provider().ShowVideoAds(adId, std::move(done));
  }
  static void DebugView(const std::string& adId) { Provider().DebugView(adId); }

 private:
  static void build();

  static inline std::unique_ptr<AdsBatchProvider> _ads;
  static inline std::shared_ptr<HouseAds> _house;
  static inline std::shared_ptr<AdmobPlugin> _plugin;
  static inline AdsSettings _settings;
};

}  // namespace nightwick

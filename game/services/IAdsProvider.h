#pragma once
// What an advertising provider offers the game: a banner, interstitials and rewarded videos.
#include <functional>
#include <string>

namespace nightwick {

/// One advertising provider (an ad network adapter, or none).
class IAdsProvider {
 public:
  virtual ~IAdsProvider() = default;
  /// Starts the provider.
  virtual void Init() = 0;
  /// Shows the banner at the bottom of the screen.
  virtual void ShowBanner() = 0;
  /// Removes the banner.
  virtual void RemoveBanner() = 0;
  /// Whether an interstitial has loaded and can be shown.
  virtual bool IsInterstitialReady() = 0;
  /// Starts loading an interstitial.
  virtual void LoadInterstitial() = 0;
  /// Shows the loaded interstitial full screen.
  virtual void ShowInterstitial() = 0;
  /// Whether a rewarded video for `adId` has loaded.
  virtual bool IsVideoReady(const std::string& adId) = 0;
  /// Starts loading a rewarded video.
  virtual void LoadVideoAds() = 0;
  /// Shows a rewarded video; `done` gets whether the reward was earned, when the provider knows.
  virtual void ShowVideoAds(const std::string& adId, std::function<void(bool)> done) = 0;
  /// Opens the provider's debugging view.
  virtual void DebugView(const std::string& adId) = 0;
};

/// The provider of a build without advertising: nothing ever loads, so nothing is ready and nothing is
/// shown (the callers then keep their offers hidden).
class NoAdsProvider : public IAdsProvider {
 public:
  void Init() override {}
  void ShowBanner() override {}
  void RemoveBanner() override {}
  bool IsInterstitialReady() override { return false; }
  void LoadInterstitial() override {}
  void ShowInterstitial() override {}
  bool IsVideoReady(const std::string&) override { return false; }
  void LoadVideoAds() override {}
  /// Never shows anything, so `done` is never called.
  void ShowVideoAds(const std::string&, std::function<void(bool)>) override {}
  void DebugView(const std::string&) override {}
};

}  // namespace nightwick

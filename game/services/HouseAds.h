#pragma once
// Our own advertisements, for builds with no ad network: a banner strip, a full-screen card with a
// countdown (the interstitial) and a short clip with a countdown (the rewarded video), all drawn by
// the game. They need no download, so each is ready as soon as it has been asked to load, for as long
// as something in the running scene can show it (a HouseAdsPresenter, which the screens provide).
// One full-screen advertisement is up at a time. The video's completion callback is called exactly
// once: true only when the clip played to its end; false when it was closed early, or when the scene
// showing it went away first. The clip is a reward the player asks for, so it serves every placement
// but the result screen's random one: an advertisement nobody asked for is the card, which that screen
// shows in its place.
#include <functional>
#include <string>

#include "nw/core/LifeToken.h"
#include "services/AdsProvider.h"
#include "services/YomobAds.h"

namespace nightwick {

/// What draws the house advertisements (the screens' side).
class HouseAdsPresenter {
 public:
  virtual ~HouseAdsPresenter() = default;
  virtual void ShowBannerStrip() = 0;
  virtual void HideBannerStrip() = 0;
  /// Shows the card; `closed` once it has gone.
  virtual void ShowCard(std::function<void()> closed) = 0;
  /// Plays the clip; `ended` once it has gone, with whether it played to its end.
  virtual void PlayClip(std::function<void(bool complete)> ended) = 0;
};

/// The house-ad provider; see the top of this file.
class HouseAds : public AdsProvider {
 public:
  /// Log lines of what was shown and how it ended.
  static constexpr const char* LOG_VIDEO_DONE = "HouseAds: video {0} ({1})";
  /// The placement the clip does not serve: a video the player did not choose to watch.
  static constexpr const char* UNASKED_PLACEMENT = YomobAds::ADS_RANDOM;

  /// Where the advertisements are drawn from now on (nullptr: nowhere). The presenter going away
  /// while it shows a clip must answer the clip first (PlayClip's `ended`).
  void SetPresenter(HouseAdsPresenter* presenter);
  HouseAdsPresenter* Presenter() const { return _presenter; }
  /// Whether a card or a clip is up.
  bool Showing() const { return _showing; }
  /// Whether the banner is wanted (shown when a presenter is there).
  bool BannerWanted() const { return _bannerWanted; }

  void ShowBanner() override;
  void RemoveBanner() override;
  bool IsInterstitialReady() override;
  void LoadInterstitial() override { _interstitialLoaded = true; }
  void ShowInterstitial() override;
  /// One clip serves every placement but UNASKED_PLACEMENT.
  bool IsVideoReady(const std::string& adId) override;
  void LoadVideoAds() override { _videoLoaded = true; }
  void ShowVideoAds(const std::string& adId, std::function<void(bool)> done) override;

 private:
  bool canShow() const { return _presenter && !_showing; }

  HouseAdsPresenter* _presenter = nullptr;
  bool _interstitialLoaded = false;
  bool _videoLoaded = false;
  bool _bannerWanted = false;
  bool _showing = false;
  nw::LifeToken _life;  // a presenter answering after the provider is gone reaches nothing
};

}  // namespace nightwick

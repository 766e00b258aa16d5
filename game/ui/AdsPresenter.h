#pragma once
// Where the house advertisements appear in a scene: the banner strip, the interstitial card and the
// rewarded video, all children of this object. While enabled it is the house-ad provider's presenter.
// Time stands still while a card or a video is up (the run's clock, its tweens and routines), and runs
// again at the scale it had once the advertisement has gone, before its opener hears the outcome.
// Leaving the scene with a video up ends it unwatched.
#include <functional>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "services/HouseAds.h"

namespace nightwick {

class AdsInterstitialUI;
class AdsVideoUI;

/// The scene's house-ad presenter; see the top of this file.
class AdsPresenter : public nw::Component, public HouseAdsPresenter {
 public:
  /// Serialized fields: "_Banner", "_Card", "_Video".
  static void DescribeFields(nw::FieldTable<AdsPresenter>& t);

  void ShowBannerStrip() override;
  void HideBannerStrip() override;
  void ShowCard(std::function<void()> closed) override;
  void PlayClip(std::function<void(bool complete)> ended) override;

  nw::Handle<nw::GameObject> _Banner;
  nw::Handle<AdsInterstitialUI> _Card;
  nw::Handle<AdsVideoUI> _Video;

 protected:
  /// Presents the house ads from now on.
  void OnEnable() override;
  /// Ends what is up (children first) and stops presenting.
  void OnDisable() override;

 private:
  /// Stops time; the returned action restores it.
  std::function<void()> freezeTime();
};

}  // namespace nightwick

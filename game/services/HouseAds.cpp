#include "services/HouseAds.h"

#include "nw/core/Log.h"

namespace nightwick {

void HouseAds::SetPresenter(HouseAdsPresenter* presenter) {
  if (_presenter == presenter) return;
  if (_presenter && _bannerWanted) _presenter->HideBannerStrip();
  _presenter = presenter;
  _showing = false;  // whatever the old presenter showed went with it
  // The banner follows the screens, not the scene: a new scene's screens ask again when they want it.
  _bannerWanted = false;
}

void HouseAds::ShowBanner() {
  _bannerWanted = true;
  if (_presenter) _presenter->ShowBannerStrip();
}

void HouseAds::RemoveBanner() {
  _bannerWanted = false;
  if (_presenter) _presenter->HideBannerStrip();
}

bool HouseAds::IsInterstitialReady() {
  return _interstitialLoaded && canShow();
}

void HouseAds::ShowInterstitial() {
  if (!IsInterstitialReady()) return;
  _showing = true;
  HouseAdsPresenter* shownBy = _presenter;
  shownBy->ShowCard([this, shownBy, life = _life.Watch()] {
    if (life.Alive() && _presenter == shownBy) _showing = false;
  });
}

bool HouseAds::IsVideoReady(const std::string& adId) {
  return _videoLoaded && canShow() && adId != UNASKED_PLACEMENT;
}

void HouseAds::ShowVideoAds(const std::string& adId, std::function<void(bool)> done) {
  if (!IsVideoReady(adId)) {
    // Asked without a clip to show: the caller still hears once that nothing was earned.
    if (done) done(false);
    return;
  }
  AdsProvider::ShowVideoAds(adId, std::move(done));
  _showing = true;
  HouseAdsPresenter* shownBy = _presenter;
  shownBy->PlayClip([this, shownBy, adId, life = _life.Watch()](bool complete) {
    if (!life.Alive()) return;
    if (_presenter == shownBy) _showing = false;
    nw::Log::Info(LOG_VIDEO_DONE, adId, complete ? "watched to the end" : "closed early, no reward");
    answerVideo(complete);
  });
}

}  // namespace nightwick

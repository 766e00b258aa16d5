/*
 * Forwards ad requests to the plugin it was given, using the ad unit ids from the settings.
 * Without a plugin, requests show nothing and the readiness questions answer false. Only the
 * rewarded video reports back, through the callback kept by the base class.
 */
#include "services/AdmobAds.h"

#include "nw/core/Log.h"

namespace nightwick {

AdmobAds::AdmobAds(std::shared_ptr<AdmobPlugin> plugin, UnitIds ids)
    : _plugin(std::move(plugin)), _ids(std::move(ids)) {}

void AdmobAds::Init() {
  nw::Log::Info("Admob Inited");
  AdsProvider::Init();
  if (_plugin) _plugin->Initialize();
}

void AdmobAds::ShowBanner() {
  nw::Log::Info("Admob ShowBanner");
  if (_plugin) _plugin->ShowBannerRelative(_ids.ADS_BANNER_ID, BANNER_INSTANCE);
}

void AdmobAds::RemoveBanner() {
  nw::Log::Info("Admob Remove");
  if (_plugin) _plugin->RemoveBanner(BANNER_INSTANCE);
}

bool AdmobAds::IsInterstitialReady() {
  return _plugin && _plugin->IsInterstitialReady();
}

void AdmobAds::LoadInterstitial() {
  nw::Log::Info("Admob LoadInterstitial");
  if (_plugin) _plugin->LoadInterstitial(_ids.ADS_INTERSTITIAL_ID);
}

void AdmobAds::ShowInterstitial() {
  nw::Log::Info("Admob ShowInterstitial");
  if (_plugin) _plugin->ShowInterstitial();
}

bool AdmobAds::IsVideoReady(const std::string&) {
  return _plugin && _plugin->IsRewardedVideoReady();
}

void AdmobAds::LoadVideoAds() {
  nw::Log::Info("Admob LoadVideoAds");
  if (_plugin) _plugin->LoadRewardedVideo(_ids.ADS_VIDEO_ID);
}

void AdmobAds::ShowVideoAds(const std::string& adId, std::function<void(bool)> done) {
  // Goes first, so `done` is already kept if the plugin answers during the show call.
  AdsProvider::ShowVideoAds(adId, std::move(done));
  if (!_plugin) {
    // Answers at once, so the caller is not left waiting for a video that cannot play.
    answerVideo(false);
    return;
  }
  _plugin->ShowRewardedVideo([this, life = _life.Watch()](bool rewarded) {
    // Checked before `this` is used, since the plugin may hold the callback longer than the
    // adapter lives.
    if (life.Alive()) answerVideo(rewarded);
  });
}

}  // namespace nightwick

/*
 * Connects the house ads to the scene's widgets and stops time around the full-screen ones.
 * Enabling registers this object with HouseAds. ShowCard and PlayClip call freezeTime, pass its
 * undo action along to the screen they open, and run that undo before the caller's callback, which
 * can then change time or the banner without being overruled.
 */
#include "ui/AdsPresenter.h"

#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Time.h"
#include "services/AdsManager.h"
#include "ui/AdsInterstitialUI.h"
#include "ui/AdsVideoUI.h"

namespace nightwick {

void AdsPresenter::DescribeFields(nw::FieldTable<AdsPresenter>& t) {
  t.Field("_Banner", &AdsPresenter::_Banner)
      .Field("_Card", &AdsPresenter::_Card)
      .Field("_Video", &AdsPresenter::_Video);
}

void AdsPresenter::OnEnable() {
  if (HouseAds* house = AdsManager::House()) house->SetPresenter(this);
}

void AdsPresenter::OnDisable() {
  HouseAds* house = AdsManager::House();
  // Another presenter may have registered since; clearing the slot unchecked would drop it.
  if (house && house->Presenter() == this) house->SetPresenter(nullptr);
}

void AdsPresenter::ShowBannerStrip() {
  if (nw::GameObject* banner = _Banner.Get(); banner && !banner->ActiveSelf()) banner->SetActive(true);
}

void AdsPresenter::HideBannerStrip() {
  if (nw::GameObject* banner = _Banner.Get(); banner && banner->ActiveSelf()) banner->SetActive(false);
}

std::function<void()> AdsPresenter::freezeTime() {
  // The banner steps aside for a full-screen advertisement and comes back with the screen that wanted it.
  nw::GameObject* banner = _Banner.Get();
  const bool bannerUp = banner && banner->ActiveSelf();
  if (bannerUp) banner->SetActive(false);
  nw::Handle<nw::GameObject> bannerHandle(banner);
  nw::Time& time = GetEngine().GetTime();
  const float scale = time.TimeScale();
  time.SetTimeScale(0);
  // The undo action holds the engine and a banner handle instead of this presenter, so it does not
  // need the presenter to still exist.
  nw::Engine* engine = &GetEngine();
  // Only a clock still stopped is set going: whoever changed it meanwhile keeps their choice.
  return [engine, scale, bannerUp, bannerHandle] {
    // A scale of 1 goes to 0 and back to 1; if someone set 0.5 in between, 0.5 stays.
    if (engine->GetTime().TimeScale() == 0) engine->GetTime().SetTimeScale(scale);
    if (HouseAds* house = AdsManager::House(); bannerUp && house && house->BannerWanted())
      if (nw::GameObject* strip = bannerHandle.Get()) strip->SetActive(true);
  };
}

void AdsPresenter::ShowCard(std::function<void()> closed) {
  AdsInterstitialUI* card = _Card.Get();
  // Without a card the callback runs at once, with time never stopped, so the opener is not left
  // waiting.
  if (!card) {
    if (closed) closed();
    return;
  }
  card->Open([restore = freezeTime(), closed = std::move(closed)] {
    restore();
    if (closed) closed();
  });
}

void AdsPresenter::PlayClip(std::function<void(bool)> ended) {
  AdsVideoUI* video = _Video.Get();
  if (!video) {
    // A missing video counts as not watched to the end.
    if (ended) ended(false);
    return;
  }
  video->Play([restore = freezeTime(), ended = std::move(ended)](bool complete) {
    restore();
    if (ended) ended(complete);
  });
}

}  // namespace nightwick

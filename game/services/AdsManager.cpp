/*
 * Decides which advertising provider serves the game and hands out the batch that carries it. Init
 * builds the batch from the stored settings and plugin only when none exists, so Configure and
 * BindAdmobPlugin have to run before it. An installed provider and a built one both go into the
 * same three lists.
 */
#include "services/AdsManager.h"

#include "nw/core/Log.h"
#include "services/HouseAds.h"

namespace nightwick {

void AdsManager::Configure(AdsSettings settings) {
  _settings = std::move(settings);
}

void AdsManager::BindAdmobPlugin(std::shared_ptr<AdmobPlugin> plugin) {
  _plugin = std::move(plugin);
}

void AdsManager::SetProvider(std::unique_ptr<IAdsProvider> provider) {
  // Made before the null check, so that Init finds a batch even for nullptr and leaves it empty.
  _ads = std::make_unique<AdsBatchProvider>();
  _house.reset();
  if (!provider) return;
  std::shared_ptr<IAdsProvider> shared = std::move(provider);
  _ads->AddBannerProvider(shared);
  _ads->AddInterstitialProvider(shared);
  _ads->AddVideoProvider(shared);
}

void AdsManager::Reset() {
  _ads.reset();
  _house.reset();
  _plugin.reset();
  _settings = AdsSettings();
}

AdsBatchProvider& AdsManager::Provider() {
  if (!_ads) _ads = std::make_unique<AdsBatchProvider>();
  return *_ads;
}

void AdsManager::Init() {
  if (!_ads) build();
  _ads->Init();
}

void AdsManager::build() {
  _ads = std::make_unique<AdsBatchProvider>();
  using P = AdsSettings::Provider;
  // Auto with a bound plugin but an empty video id gives false here, so house ads are enabled.
  const bool admob = _plugin && _settings.AdmobConfigured() &&
                     (_settings.provider == P::Auto || _settings.provider == P::Admob);
  std::shared_ptr<IAdsProvider> provider;
  if (admob) {
    nw::Log::Info("Enable Admob");
    provider = std::make_shared<AdmobAds>(_plugin, _settings.admob);
  } else if (_settings.provider == P::None) {
    nw::Log::Info("Advertising off");
    // The empty batch stays in place, so a second Init does not build again.
    return;
  } else {
    if (_settings.provider == P::Admob) nw::Log::Warning("Admob asked for but not bound or not configured");
    nw::Log::Info("Enable HouseAds");
    _house = std::make_shared<HouseAds>();
    provider = _house;
  }
  _ads->AddBannerProvider(provider);
  _ads->AddInterstitialProvider(provider);
  _ads->AddVideoProvider(provider);
}

}  // namespace nightwick

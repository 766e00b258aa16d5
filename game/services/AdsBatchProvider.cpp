/*
 * Spreads ad requests over three provider lists, each request by its own rule: banners go to the
 * front entry, loads to a whole list, shows to the entries that report ready. Null providers are
 * dropped when added, so the loops call entries unchecked. Video answers are gathered in a shared
 * record that outlives the call.
 */
#include "services/AdsBatchProvider.h"

namespace nightwick {

void AdsBatchProvider::AddBannerProvider(ProviderPtr provider) {
  if (provider) _bannerProviders.push_back(std::move(provider));
}

void AdsBatchProvider::AddInterstitialProvider(ProviderPtr provider) {
  if (provider) _interstitialProviders.push_back(std::move(provider));
}

void AdsBatchProvider::AddVideoProvider(ProviderPtr provider) {
  if (provider) _videoProviders.push_back(std::move(provider));
}

void AdsBatchProvider::Init() {
  AdsProvider::Init();
  for (const auto& p : _bannerProviders) p->Init();
  for (const auto& p : _interstitialProviders) p->Init();
  for (const auto& p : _videoProviders) p->Init();
}

void AdsBatchProvider::ShowBanner() {
  if (!_bannerProviders.empty()) _bannerProviders.front()->ShowBanner();
}

void AdsBatchProvider::RemoveBanner() {
  if (!_bannerProviders.empty()) _bannerProviders.front()->RemoveBanner();
}

bool AdsBatchProvider::IsInterstitialReady() {
  for (const auto& p : _interstitialProviders)
    if (p->IsInterstitialReady()) return true;
  return false;
}

void AdsBatchProvider::LoadInterstitial() {
  for (const auto& p : _interstitialProviders) p->LoadInterstitial();
}

void AdsBatchProvider::ShowInterstitial() {
  for (const auto& p : _interstitialProviders)
    if (p->IsInterstitialReady()) p->ShowInterstitial();
}

bool AdsBatchProvider::IsVideoReady(const std::string& adId) {
  for (const auto& p : _videoProviders)
    if (p->IsVideoReady(adId)) return true;
  return false;
}

void AdsBatchProvider::LoadVideoAds() {
  for (const auto& p : _videoProviders) p->LoadVideoAds();
}

void AdsBatchProvider::ShowVideoAds(const std::string& adId, std::function<void(bool)> done) {
  // Collected before anything is shown, so the number of expected answers is fixed first.
  std::vector<IAdsProvider*> ready;
  for (const auto& p : _videoProviders)
    if (p->IsVideoReady(adId)) ready.push_back(p.get());
  if (ready.empty()) return;

  // Shared by the providers' answers: counts who still owes one and whether any saw a full view.
  struct Pending {
    std::function<void(bool)> done;
    size_t waiting = 0;
    bool rewarded = false;
  };
  auto pending = std::make_shared<Pending>();
  pending->done = std::move(done);
  // Set in full before the loop: a provider that answers inside its show call would otherwise
  // bring the count to zero while others are still to be asked.
  pending->waiting = ready.size();
  for (IAdsProvider* p : ready) {
    auto answered = std::make_shared<bool>(false);
    p->ShowVideoAds(adId, [pending, answered](bool rewarded) {
      if (*answered || pending->waiting == 0) return;  // one answer per provider
      *answered = true;
      // With two providers answering false, then true, `waiting` goes 2, 1, 0 and the caller gets
      // one true.
      pending->rewarded = pending->rewarded || rewarded;
      if (--pending->waiting > 0) return;
      // Moved out before the call, so a provider that holds on to its answer function does not
      // keep the caller's callback alive.
      std::function<void(bool)> callback = std::move(pending->done);
      pending->done = nullptr;
      if (callback) callback(pending->rewarded);
    });
  }
}

void AdsBatchProvider::DebugView(const std::string& adId) {
  for (const auto& p : _videoProviders) p->DebugView(adId);
}

}  // namespace nightwick

#include "services/AdsManager.h"

namespace nightwick {

void AdsManager::SetProvider(std::unique_ptr<IAdsProvider> provider) {
  _ads = std::move(provider);
}

IAdsProvider& AdsManager::Provider() {
  if (!_ads) _ads = std::make_unique<NoAdsProvider>();
  return *_ads;
}

}  // namespace nightwick

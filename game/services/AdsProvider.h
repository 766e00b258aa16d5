#pragma once
// The common base of the advertising providers: every operation is a virtual that does nothing, the
// readiness queries answer false, Init remembers that it ran and ShowVideoAds keeps the completion
// callback for the provider to answer later. A provider overrides only what its network offers.
#include <functional>
#include <string>

#include "services/IAdsProvider.h"

namespace nightwick {

/// Base provider; see the top of this file.
class AdsProvider : public IAdsProvider {
 public:
  void Init() override { _inited = true; }
  void ShowBanner() override {}
  void RemoveBanner() override {}
  bool IsInterstitialReady() override { return false; }
  void LoadInterstitial() override {}
  void ShowInterstitial() override {}
  bool IsVideoReady(const std::string&) override { return false; }
  void LoadVideoAds() override {}
  /// Keeps `done` until the provider knows how the video ended (see answerVideo).
  void ShowVideoAds(const std::string&, std::function<void(bool)> done) override {
    _videoShowAction = std::move(done);
  }
  void DebugView(const std::string&) override {}

  /// Whether Init has run.
  bool Inited() const { return _inited; }

 protected:
  /// Hands the kept callback its answer and forgets it, so a second answer for the same video (a
  /// network reporting both reward and close) reaches nobody.
  void answerVideo(bool rewarded) {
    std::function<void(bool)> done = std::move(_videoShowAction);
    _videoShowAction = nullptr;
    if (done) done(rewarded);
  }

  bool _inited = false;
  std::function<void(bool)> _videoShowAction;
};

}  // namespace nightwick

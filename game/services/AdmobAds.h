#pragma once
// The adapter over the AdMob advertising plugin. The plugin itself is platform code outside this
// build: a platform build implements AdmobPlugin over it and hands it to AdsManager before start-up.
// The adapter uses nine of the plugin's operations and one notification (a rewarded video closed,
// reward earned or not), which answers the video's completion callback once. Its three ad unit ids
// are settings (content/config/ads.json); none is built into the game.
#include <functional>
#include <memory>
#include <string>

#include "nw/core/LifeToken.h"
#include "services/AdsProvider.h"

namespace nightwick {

/// What the game needs of the AdMob plugin, as a platform build binds it.
class AdmobPlugin {
 public:
  virtual ~AdmobPlugin() = default;
  /// Starts the ad SDK with default ad properties.
  virtual void Initialize() = 0;
  /// Shows a smart-size banner placed at the bottom centre of the screen, margin 0.
  virtual void ShowBannerRelative(const std::string& unitId, const std::string& instanceName) = 0;
  /// Removes the banner of that instance name.
  virtual void RemoveBanner(const std::string& instanceName) = 0;
  virtual void LoadInterstitial(const std::string& unitId) = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void LoadRewardedVideo(const std::string& unitId) = 0;
  virtual bool IsRewardedVideoReady() = 0;
  /// Shows the loaded rewarded video; `closed` is called when it closes, with whether the reward was
  /// earned (a plugin may call it more than once; the adapter passes on the first).
  virtual void ShowRewardedVideo(std::function<void(bool rewarded)> closed) = 0;
};

/// The AdMob adapter; see the top of this file.
class AdmobAds : public AdsProvider {
 public:
  /// The one banner instance the game shows.
  static constexpr const char* BANNER_INSTANCE = "defaultBanner";

  /// The ad unit ids of the account (settings).
  struct UnitIds {
    std::string ADS_BANNER_ID;
    std::string ADS_INTERSTITIAL_ID;
    std::string ADS_VIDEO_ID;
  };

  AdmobAds(std::shared_ptr<AdmobPlugin> plugin, UnitIds ids);

  void Init() override;
  void ShowBanner() override;
  void RemoveBanner() override;
  bool IsInterstitialReady() override;
  void LoadInterstitial() override;
  void ShowInterstitial() override;
  /// One rewarded video serves every placement: the id is not looked at.
  bool IsVideoReady(const std::string& adId) override;
  void LoadVideoAds() override;
  /// Keeps `done` and shows the rewarded video; the plugin's close notification answers it.
  void ShowVideoAds(const std::string& adId, std::function<void(bool)> done) override;

  const UnitIds& Ids() const { return _ids; }

 private:
  std::shared_ptr<AdmobPlugin> _plugin;
  UnitIds _ids;
  nw::LifeToken _life;  // a plugin answering after the adapter is gone reaches nothing
};

}  // namespace nightwick

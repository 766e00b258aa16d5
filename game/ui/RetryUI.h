#pragma once
// The revive offer, shown when the hero has died and may still come back once this run: pay the revive
// price in coins, or take a rewarded video, or close (and the run ends). It only fires events; the run
// carries them out. A choice that is no longer possible shakes its button and fires nothing. The video
// button is inert while no video (or interstitial) is ready. A banner shows while it is open. The back
// key declines, as the close button does.
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "ui/UIBase.h"

namespace nw::ui {
class Button;
class Text;
}  // namespace nw::ui

namespace nightwick {

/// The revive offer; see the top of this file.
class RetryUI : public UIBase {
 public:
  /// The coin revive, fired only when it is affordable.
  static constexpr const char* EVENT_RETRY_BY_MONEY = "Event.UI.Retry.By.Money";
  /// The video revive, fired only when a video (or an interstitial) is ready and none was used.
  static constexpr const char* EVENT_RETRY_BY_ADS = "Event.UI.Retry.By.Ads";
  /// The offer declined.
  static constexpr const char* EVENT_NO_RETRY = "Event.UI.No.Retry";
  /// The type name of the offer.
  static constexpr const char* UI_TYPE = "UI_RETRY";
  /// The shake of a button whose choice is not possible: seconds, pixels, vibrations, randomness.
  static constexpr float SHAKE_DURATION = 0.5f;
  static constexpr float SHAKE_STRENGTH = 20;
  static constexpr int SHAKE_VIBRATO = 10;
  static constexpr float SHAKE_RANDOMNESS = 90;

  /// Serialized fields (after the screen's): "_CloseButton", "_MoneyRetryButton", "_AdsRetryButton",
  /// "_RetryPrice", "_MoneyText".
  static void DescribeFields(nw::FieldTable<RetryUI>& t);
  /// Child names "CloseButton", "RetryByMoneyButton", "RetryByAdsButton", "PriceText", "MoneyText"; the
  /// type name.
  void StaticBindUIComponents() override;

  /// Declines.
  bool OnBack() override;
  /// The player closed the revive video early: the video revive is not offered again this time.
  void DeclineVideo();

  nw::Handle<nw::ui::Button> _CloseButton;
  nw::Handle<nw::ui::Button> _MoneyRetryButton;
  nw::Handle<nw::ui::Button> _AdsRetryButton;
  nw::Handle<nw::ui::Text> _RetryPrice;  ///< the revive price
  nw::Handle<nw::ui::Text> _MoneyText;   ///< the coins, the run's score included

 protected:
  /// Close, coin and video buttons.
  void BindUIComponents() override;
  /// The price, the coins, and the video button usable exactly when a video revive is possible.
  void UpdateData() override;
  /// Then the banner.
  void onShowReady() override;
  /// Then the banner goes.
  void onHideReady() override;
  /// The inventory's coins.
  void addEventsToList() const override;
  /// The coins follow the inventory.
  bool OnEvent(ILumEvent& event) override;

 private:
  void onNoRetry();
  void onMoneyRetry();
  void onAdsRetry();
  void shake(nw::ui::Button* button);
  void showMoney(bool animate);

  bool _videoDeclined = false;
};

}  // namespace nightwick

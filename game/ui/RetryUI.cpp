/*
 * Offers the dead hero a way back and turns each choice into an event, leaving the revive and its
 * payment to whoever listens. Both retry handlers ask the current GameCounter again at the moment
 * of the press, so a choice that has lapsed since UpdateData shakes its button and fires nothing.
 * The coin label follows the money change event, while the price and the state of the video button
 * are set in UpdateData. The banner is tied to the show and hide hooks.
 */
#include "ui/RetryUI.h"

#include "actors/GameCounter.h"
#include "data/DataConfig.h"
#include "data/InventoryData.h"
#include "framework/ComponentExtension.h"
#include "framework/LumControlCenter.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/tween/Tweens.h"
#include "nw/ui/Button.h"
#include "nw/ui/Text.h"
#include "services/AdsManager.h"
#include "ui/CountingText.h"
#include "ui/UIUtils.h"

namespace nightwick {

void RetryUI::DescribeFields(nw::FieldTable<RetryUI>& t) {
  t.Field("_CloseButton", &RetryUI::_CloseButton)
      .Field("_MoneyRetryButton", &RetryUI::_MoneyRetryButton)
      .Field("_AdsRetryButton", &RetryUI::_AdsRetryButton)
      .Field("_RetryPrice", &RetryUI::_RetryPrice)
      .Field("_MoneyText", &RetryUI::_MoneyText);
}

void RetryUI::StaticBindUIComponents() {
  using ComponentExtension::GetComponentInChildrenByName;
  _UIType = UI_TYPE;
  _CloseButton = GetComponentInChildrenByName<nw::ui::Button>(this, "CloseButton");
  _MoneyRetryButton = GetComponentInChildrenByName<nw::ui::Button>(this, "RetryByMoneyButton");
  _AdsRetryButton = GetComponentInChildrenByName<nw::ui::Button>(this, "RetryByAdsButton");
  _RetryPrice = GetComponentInChildrenByName<nw::ui::Text>(this, "PriceText");
  _MoneyText = GetComponentInChildrenByName<nw::ui::Text>(this, "MoneyText");
}

void RetryUI::BindUIComponents() {
  UIBase::BindUIComponents();
  UIUtils::BindButtonEvent(
      _CloseButton.Get(), [this] { onNoRetry(); }, SoundEnum::UI_DEFAULT_CLICK_01);
  // Bound without a click sound: the handlers play it only when the choice is accepted, so a
  // refused press shakes the button without a click.
  UIUtils::BindButtonEvent(
      _MoneyRetryButton.Get(), [this] { onMoneyRetry(); }, SoundEnum::NONE);
  UIUtils::BindButtonEvent(
      _AdsRetryButton.Get(), [this] { onAdsRetry(); }, SoundEnum::NONE);
}

void RetryUI::UpdateData() {
  if (nw::ui::Text* price = _RetryPrice.Get())
    if (const DataConfig* config = DataConfig::Instance(GetWorld()))
      price->SetText(CountingText::Format(config->_RetryPrice, {}, {}));
  showMoney(false);
  const GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  // The video button goes inert when no video revive is possible or one was declined. The coin
  // button is left pressable, and a refused press shakes it.
  if (nw::ui::Button* video = _AdsRetryButton.Get())
    video->SetInteractable(counter && counter->CanRetryByAds() && !_videoDeclined);
}

void RetryUI::DeclineVideo() {
  // Remembered as well as applied, so that a later UpdateData does not enable the button again.
  _videoDeclined = true;
  if (nw::ui::Button* video = _AdsRetryButton.Get()) video->SetInteractable(false);
}

// Without a current game the label keeps its last text.
void RetryUI::showMoney(bool animate) {
  if (const GameCounter* counter = GameCounter::CurrentGame(GetWorld()))
    CountingText::Set(_MoneyText.Get(), counter->CurrentMoney(), animate);
}

void RetryUI::onShowReady() {
  UIBase::onShowReady();
  AdsManager::ShowBanner();
}

void RetryUI::onHideReady() {
  UIBase::onHideReady();
  AdsManager::RemoveBanner();
}

void RetryUI::addEventsToList() const {
  // OnEvent tests for this same name, so the two have to stay in step.
  addInterestedEvent(InventoryData::EVENT_MONEY_CHANGE);
}

bool RetryUI::OnEvent(ILumEvent& event) {
  if (event.Name() == InventoryData::EVENT_MONEY_CHANGE) showMoney(true);
  // The base class still gets the event and decides the result.
  return UIBase::OnEvent(event);
}

bool RetryUI::OnBack() {
  UIUtils::PlayClick(*this, SoundEnum::UI_DEFAULT_CLICK_01);
  onNoRetry();
  return true;
}

void RetryUI::onNoRetry() {
  LumControlCenter::Instance().FireEvent(EVENT_NO_RETRY);
}

void RetryUI::onMoneyRetry() {
  const GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  if (counter && counter->CanRetryByMoney()) {
    UIUtils::PlayClick(*this, SoundEnum::UI_DEFAULT_CLICK_01);
    LumControlCenter::Instance().FireEvent(EVENT_RETRY_BY_MONEY);
    return;
  }
  shake(_MoneyRetryButton.Get());
}

void RetryUI::onAdsRetry() {
  const GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  if (counter && counter->CanRetryByAds()) {
    UIUtils::PlayClick(*this, SoundEnum::UI_DEFAULT_CLICK_01);
    LumControlCenter::Instance().FireEvent(EVENT_RETRY_BY_ADS);
    return;
  }
  shake(_AdsRetryButton.Get());
}

// The shake runs along x only, with a strength of 20 for half a second, and is skipped when there
// is no button or no tween system.
void RetryUI::shake(nw::ui::Button* button) {
  nw::Tweens* tweens = nw::Tweens::Of(GetEngine());
  if (!button || !tweens) return;
  nw::GameObject& target = button->Object();
  // A second press while it shakes starts over from where the button belongs.
  tweens->KillTweensOf(target, true);
  // Real time: the game stands still while the offer is up.
  tweens
      ->ShakePosition(target, SHAKE_DURATION, {SHAKE_STRENGTH, 0, 0}, SHAKE_VIBRATO, SHAKE_RANDOMNESS, false)
      .SetUnscaled();
}

}  // namespace nightwick

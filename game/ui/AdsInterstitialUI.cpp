/*
 * Runs the card's countdown and tells the opener when the card has gone. Open resets the time left
 * before showing the card, OnUpdate counts it down, and showCountdown swaps the badge for the
 * close button at zero. close only starts the hiding; the opener is told in OnDisable.
 */
#include "ui/AdsInterstitialUI.h"

#include <cmath>

#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Time.h"
#include "nw/ui/Button.h"
#include "nw/ui/EventSystem.h"
#include "nw/ui/Text.h"
#include "ui/UIUtils.h"

namespace nightwick {

void AdsInterstitialUI::DescribeFields(nw::FieldTable<AdsInterstitialUI>& t) {
  t.Field("_CloseButton", &AdsInterstitialUI::_CloseButton)
      .Field("_CountdownText", &AdsInterstitialUI::_CountdownText)
      .Field("_Countdown", &AdsInterstitialUI::_Countdown)
      .Field("_Seconds", &AdsInterstitialUI::_Seconds);
}

void AdsInterstitialUI::BindUIComponents() {
  UIBase::BindUIComponents();
  UIUtils::BindButtonEvent(
      _CloseButton.Get(), [this] { close(); }, SoundEnum::UI_DEFAULT_CLICK_01);
}

void AdsInterstitialUI::Open(std::function<void()> closed) {
  _closed = std::move(closed);
  _left = _Seconds;
  _closing = false;
  Show(true, nullptr);
}

void AdsInterstitialUI::UpdateData() {
  // No count equals -1, so the next call refreshes the widgets even if the number is the one shown
  // last time.
  _shownSeconds = -1;
  showCountdown();
}

void AdsInterstitialUI::OnUpdate() {
  if (_left <= 0 || _closing) return;
  // Unscaled time, because AdsPresenter sets the time scale to 0 while the card is up.
  _left = std::max(0.0f, _left - GetTime().UnscaledDeltaTime());
  showCountdown();
}

void AdsInterstitialUI::showCountdown() {
  // Rounded up, so 4.2 left reads 5, and 0 appears only when the time is really over.
  const int seconds = static_cast<int>(std::ceil(_left));
  if (seconds == _shownSeconds) return;
  _shownSeconds = seconds;
  const bool counting = seconds > 0;
  if (nw::ui::Text* text = _CountdownText.Get()) text->SetText(std::to_string(seconds));
  if (nw::GameObject* badge = _Countdown.Get(); badge && badge->ActiveSelf() != counting)
    badge->SetActive(counting);
  if (nw::ui::Button* button = _CloseButton.Get()) {
    if (button->Object().ActiveSelf() == counting) button->Object().SetActive(!counting);
    if (!counting)
      if (auto* events = nw::ui::EventSystem::Of(GetEngine())) events->SetFocus(button, false);
  }
}

bool AdsInterstitialUI::OnBack() {
  if (_left <= 0) close();
  return true;
}

void AdsInterstitialUI::close() {
  if (_closing || _left > 0) return;
  _closing = true;
  Hide(true, nullptr);
}

void AdsInterstitialUI::OnDisable() {
  UIBase::OnDisable();
  // Moved out and cleared before the call, so a callback that opens the card again does not lose
  // its new one.
  std::function<void()> closed = std::move(_closed);
  _closed = nullptr;
  if (closed) closed();
}

}  // namespace nightwick

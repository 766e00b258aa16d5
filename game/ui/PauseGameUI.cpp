/*
 * Turns the pause screen's buttons and the back key into events for the run to handle; nothing
 * here resumes or leaves the run itself. StaticBindUIComponents finds the widgets by child name,
 * BindUIComponents attaches the events to them, and the show and hide hooks keep the ad banner
 * paired with the screen.
 */
#include "ui/PauseGameUI.h"

#include "actors/GameCounter.h"
#include "framework/ComponentExtension.h"
#include "framework/LumControlCenter.h"
#include "nw/ui/Button.h"
#include "nw/ui/Image.h"
#include "nw/ui/Text.h"
#include "services/AdsManager.h"
#include "ui/CountingText.h"
#include "ui/UIUtils.h"

namespace nightwick {

void PauseGameUI::DescribeFields(nw::FieldTable<PauseGameUI>& t) {
  t.Field("_ResumeButton", &PauseGameUI::_ResumeButton)
      .Field("_GoHomeButton", &PauseGameUI::_GoHomeButton)
      .Field("_ReplayButton", &PauseGameUI::_ReplayButton)
      .Field("_MoneyText", &PauseGameUI::_MoneyText)
      .Field("_ShareButton", &PauseGameUI::_ShareButton)
      .Field("_SnapShotImage", &PauseGameUI::_SnapShotImage);
}

void PauseGameUI::StaticBindUIComponents() {
  using ComponentExtension::GetComponentInChildrenByName;
  // A type name that is already set is kept.
  if (_UIType.empty()) _UIType = UI_TYPE;
  _ResumeButton = GetComponentInChildrenByName<nw::ui::Button>(this, "ResumeButton");
  _GoHomeButton = GetComponentInChildrenByName<nw::ui::Button>(this, "GoHomeButton");
  _ReplayButton = GetComponentInChildrenByName<nw::ui::Button>(this, "ReplayButton");
  _MoneyText = GetComponentInChildrenByName<nw::ui::Text>(this, "MoneyText");
}

void PauseGameUI::BindUIComponents() {
  UIBase::BindUIComponents();
  UIUtils::BindButtonWithEvent(_ResumeButton.Get(), EVENT_RESUME, SoundEnum::UI_DEFAULT_CLICK_01);
  UIUtils::BindButtonWithEvent(_GoHomeButton.Get(), EVENT_GO_HOME_ON_PAUSE, SoundEnum::UI_DEFAULT_CLICK_01);
  UIUtils::BindButtonWithEvent(_ReplayButton.Get(), EVENT_REPLAY_ON_PAUSE, SoundEnum::UI_DEFAULT_CLICK_01);
}

void PauseGameUI::UpdateData() {
  // Without a current run the text keeps what it showed before.
  if (const GameCounter* counter = GameCounter::CurrentGame(GetWorld()))
    CountingText::Set(_MoneyText.Get(), counter->CurrentMoney(), false);
}

bool PauseGameUI::OnBack() {
  // No button is pressed on this path, so the click sound is played here before the same event as
  // the resume button's is fired.
  UIUtils::PlayClick(*this, SoundEnum::UI_DEFAULT_CLICK_01);
  LumControlCenter::Instance().FireEvent(EVENT_RESUME);
  return true;
}

void PauseGameUI::onShowReady() {
  UIBase::onShowReady();
  AdsManager::ShowBanner();
}

void PauseGameUI::onHideReady() {
  UIBase::onHideReady();
  // Balances the ShowBanner call in onShowReady; without it nothing in this class would take the
  // banner down.
  AdsManager::RemoveBanner();
}

}  // namespace nightwick

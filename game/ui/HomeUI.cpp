/*
 * Connects the home screen's buttons to the game: play, shop, settings, ranking and sound go out
 * as events, while the message and game center buttons call their services directly. The sound
 * switch works both ways: a tap fires EVENT_SOUND_TOGGLE, and a change of the stored setting comes
 * back through OnEvent to correct the switch. Buttons whose service is not available are hidden.
 */
#include "ui/HomeUI.h"

#include "data/GameConfigs.h"
#include "framework/ComponentExtension.h"
#include "framework/LumControlCenter.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/platform/Platform.h"
#include "nw/ui/Button.h"
#include "nw/ui/Text.h"
#include "services/AppleGameCenter.h"
#include "services/ReplayService.h"
#include "ui/SettingsUI.h"
#include "ui/ToggleButton.h"
#include "ui/UIUtils.h"

namespace nightwick {

void HomeUI::DescribeFields(nw::FieldTable<HomeUI>& t) {
  t.Field("_PlayButton", &HomeUI::_PlayButton)
      .Field("_ShopButton", &HomeUI::_ShopButton)
      .Field("_RankingButton", &HomeUI::_RankingButton)
      .Field("_SoundButton", &HomeUI::_SoundButton)
      .Field("_GameCenterButton", &HomeUI::_GameCenterButton)
      .Field("_MessageButton", &HomeUI::_MessageButton)
      .Field("_VersionText", &HomeUI::_VersionText)
      .Field("_SettingsButton", &HomeUI::_SettingsButton);
}

// For example, "1.2" gives "version:1.2", with no space after the colon.
std::string HomeUI::VersionText(std::string_view version) {
  return "version:" + std::string(version);
}

// "SoundButton" is a ToggleButton despite its name, and "MessageCenterButton" fills
// _MessageButton. _SettingsButton is not looked up here, so BindUIComponents checks it before
// binding.
void HomeUI::StaticBindUIComponents() {
  using ComponentExtension::GetComponentInChildrenByName;
  _UIType = UI_TYPE;
  _PlayButton = GetComponentInChildrenByName<nw::ui::Button>(this, "PlayButton");
  _ShopButton = GetComponentInChildrenByName<nw::ui::Button>(this, "ShopButton");
  _RankingButton = GetComponentInChildrenByName<nw::ui::Button>(this, "RankingButton");
  _SoundButton = GetComponentInChildrenByName<ToggleButton>(this, "SoundButton");
  _GameCenterButton = GetComponentInChildrenByName<nw::ui::Button>(this, "GameCenterButton");
  _MessageButton = GetComponentInChildrenByName<nw::ui::Button>(this, "MessageCenterButton");
  _VersionText = GetComponentInChildrenByName<nw::ui::Text>(this, "VersionText");
}

void HomeUI::BindUIComponents() {
  UIBase::BindUIComponents();
  UIUtils::BindButtonWithEvent(_PlayButton.Get(), EVENT_GAME_MODE, SoundEnum::UI_PLAY_GAME_02);
  UIUtils::BindButtonWithEvent(_ShopButton.Get(), EVENT_SHOP, SoundEnum::UI_DEFAULT_CLICK_01);
  UIUtils::BindButtonEvent(
      _RankingButton.Get(), [this] { onRank(); }, SoundEnum::UI_DEFAULT_CLICK_01);
  UIUtils::BindToggleEvent(
      _SoundButton.Get(), [this](bool on) { onToggleSound(on); }, SoundEnum::UI_DEFAULT_CLICK_01);
  UIUtils::BindButtonEvent(
      _MessageButton.Get(), [this] { onMessageCenter(); }, SoundEnum::UI_DEFAULT_CLICK_01);
  UIUtils::BindButtonEvent(
      _GameCenterButton.Get(), [this] { onGameCenter(); }, SoundEnum::UI_DEFAULT_CLICK_01);
  if (_SettingsButton)
    UIUtils::BindButtonWithEvent(_SettingsButton.Get(), SettingsUI::EVENT_OPEN,
                                 SoundEnum::UI_DEFAULT_CLICK_01);
  const nw::Platform* platform = GetEngine().Get<nw::Platform>();
  const bool mobile = platform && platform->IsMobile();
  // This button opens the replay service, so it goes away unless the device is mobile and the
  // service is supported. A missing platform counts as not mobile. Nothing in this class turns the
  // button back on.
  if (nw::ui::Button* message = _MessageButton.Get())
    if (!mobile || !ReplayService::Instance().IsSupported()) message->Object().SetActive(false);
}

void HomeUI::UpdateData() {
  if (nw::ui::Text* version = _VersionText.Get()) version->SetText(VersionText(nw::Platform::Version()));
  // A change runs the switch's listener as a tap would: the click and the sound event.
  if (ToggleButton* sound = _SoundButton.Get()) sound->SetIsOn(GameConfigs::EnableSound());
  hideGameCenter();
}

// Checks the leaderboard again at this point, so a service that has come or gone since UpdateData
// is taken into account.
void HomeUI::onShowReady() {
  UIBase::onShowReady();
  hideGameCenter();
}

void HomeUI::addEventsToList() const {
  addInterestedEvent(GameConfigEvents::ENABLE_SOUND);
}

bool HomeUI::OnEvent(ILumEvent& event) {
  // ShowIsOn is used because SetIsOn would run the listener and answer a reported change with
  // another click and sound event. A switch that already agrees is left alone. The event is still
  // passed on to UIBase, whether or not it was used here.
  if (event.Name() == GameConfigEvents::ENABLE_SOUND)
    if (const auto on = event.Body().As<bool>())
      if (ToggleButton* sound = _SoundButton.Get(); sound && sound->IsOn() != *on) sound->ShowIsOn(*on);
  return UIBase::OnEvent(event);
}

// Works in both directions despite its name: the button is hidden without a service and shown
// again once there is one.
void HomeUI::hideGameCenter() {
  // Shown only where a leaderboard service exists (the game installs its local one at start-up).
  const bool boards = AppleGameCenter::HasService();
  if (nw::ui::Button* board = _GameCenterButton.Get(); board && board->Object().ActiveSelf() != boards)
    board->Object().SetActive(boards);
}

void HomeUI::onGameCenter() {
  AppleGameCenter::ShowLeaderBoardUI();
}

void HomeUI::onToggleSound(bool on) {
  LumControlCenter::Instance().FireEvent(EVENT_SOUND_TOGGLE, on);
}

// Only announces the wish to see the ranking; unlike onGameCenter, it opens nothing itself.
void HomeUI::onRank() {
  LumControlCenter::Instance().FireEvent(EVENT_RANKING);
}

void HomeUI::onMessageCenter() {
  ReplayService::Instance().ShowService();
}

}  // namespace nightwick

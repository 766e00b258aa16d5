#include "app/HomeScene.h"

#include "app/GameAppCommands.h"
#include "app/GameApplication.h"
#include "app/UIEvents.h"
#include "audio/AudioController.h"
#include "data/GameConfigs.h"
#include "framework/LumControlCenter.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/ui/Button.h"
#include "nw/ui/EventSystem.h"
#include "nw/ui/Image.h"

namespace nightwick {

void HomeScene::DescribeFields(nw::FieldTable<HomeScene>& t) {
  t.Field("_activeRankingUI", &HomeScene::_activeRankingUI)
      .Field("_activeShopUI", &HomeScene::_activeShopUI)
      .Field("_gameModeUI", &HomeScene::_gameModeUI)
      .Field("_Scenery", &HomeScene::_Scenery)
      .Field("_Logo", &HomeScene::_Logo)
      .Field("_LogoChinese", &HomeScene::_LogoChinese)
      .Field("_LogoEnglish", &HomeScene::_LogoEnglish)
      .Field("_PlayButton", &HomeScene::_PlayButton);
}

nw::GameObject* HomeScene::Scenery() const {
  return _scenery.Get();
}

void HomeScene::OnEnable() {
  SceneControl::OnEnable();
  if (nw::ui::Button* play = _PlayButton.Get())
    _playListener = play->AddClickListener([this] { PlayFirstStage(); });
}

void HomeScene::OnDisable() {
  _playListener.Disconnect();
  SceneControl::OnDisable();
}

void HomeScene::onStartScene() {
  SceneControl::onStartScene();
  if (!_scenery && !_Scenery.IsEmpty())
    _scenery = nw::Handle<nw::GameObject>(GetEngine().Instantiate(_Scenery));
  if (nw::GameObject* scenery = _scenery.Get()) scenery->SetActive(true);
  if (nw::ui::Image* logo = _Logo.Get())
    logo->SetSpriteByName(GameConfigs::Language() == LanguageEnum::CHINESE ? _LogoChinese : _LogoEnglish);
  // Enter, Space and the pad's south button press the focused widget: the play button is the menu's
  // first choice.
  if (nw::ui::Button* play = _PlayButton.Get())
    if (nw::ui::EventSystem* ui = nw::ui::EventSystem::Of(GetEngine())) ui->SetFocus(play, true);
}

void HomeScene::PlayFirstStage() {
  GameApplication* app = GameApplication::Instance(GetWorld());
  if (!app) return;
  if (AudioController* audio = AudioController::Instance(GetWorld()))
    audio->PlaySound(SoundEnum::UI_PLAY_GAME_02);
  app->SetSelectLevel(PLAY_BUTTON_LEVEL);
  LumControlCenter::Instance().FireEvent(UIEvents::EVENT_PLAY_GAME, PLAY_BUTTON_LEVEL);
}

std::vector<std::string> HomeScene::InterestedEvents() const {
  return {UIEvents::EVENT_SOUND_TOGGLE, UIEvents::EVENT_PLAY_GAME, UIEvents::EVENT_SHOP,
          UIEvents::EVENT_RANKING, UIEvents::EVENT_GAME_MODE};
}

bool HomeScene::OnEvent(ILumEvent& event) {
  const std::string& name = event.Name();
  if (name == UIEvents::EVENT_SOUND_TOGGLE) {
    if (const auto on = event.Body().As<bool>()) GameConfigs::SetEnableSound(*on);
  } else if (name == UIEvents::EVENT_PLAY_GAME) {
    LumControlCenter::Instance().ExecuteCommand(GameAppCommands::PLAY_GAME);
  } else if (name == UIEvents::EVENT_SHOP) {
    openScreen(_activeShopUI.Get(), "shop");
  } else if (name == UIEvents::EVENT_RANKING) {
    openScreen(_activeRankingUI.Get(), "ranking");
  } else if (name == UIEvents::EVENT_GAME_MODE) {
    openScreen(_gameModeUI.Get(), "stage select");
  }
  return true;
}

void HomeScene::openScreen(nw::GameObject* screen, const char* what) {
  // Seam: the screens' show protocol (animation, ready event) comes with the screen base; a placed
  // screen shows by becoming active.
  if (!screen) {
    nw::Log::Warning("HomeScene: no {0} screen placed", what);
    return;
  }
  screen->SetActive(true);
}

}  // namespace nightwick

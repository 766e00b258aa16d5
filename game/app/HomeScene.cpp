/*
 * Runs the main menu: at scene start it puts up the scenery, gives the placed screens the saved
 * account and opens the home screen, and from then on it works from events. InterestedEvents names
 * what OnEvent can act on; the opening events end in openScreen, while play stores the level and
 * hands over to an application command. Once a load is under way, openScreen and OnBackKey both
 * leave the screens alone, so nothing pops up over a run that is about to start.
 */
#include "app/HomeScene.h"

#include "app/GameAppCommands.h"
#include "app/GameApplication.h"
#include "data/GameConfigs.h"
#include "framework/LumControlCenter.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "services/LeaderboardService.h"
#include "ui/GameModeUI.h"
#include "ui/HomeUI.h"
#include "ui/QuitUI.h"
#include "ui/SettingsUI.h"
#include "ui/UIBase.h"
#include "ui/UIUtils.h"

namespace nightwick {

// The strings are the serialized keys, so renaming one also means changing the scene data that
// uses it. _Scenery is the template; _scenery, which differs only in case, holds the live instance
// and is not a field here.
void HomeScene::DescribeFields(nw::FieldTable<HomeScene>& t) {
  t.Field("_homeUI", &HomeScene::_homeUI)
      .Field("_activeRankingUI", &HomeScene::_activeRankingUI)
      .Field("_activeShopUI", &HomeScene::_activeShopUI)
      .Field("_gameModeUI", &HomeScene::_gameModeUI)
      .Field("_settingsUI", &HomeScene::_settingsUI)
      .Field("_Scenery", &HomeScene::_Scenery)
      .Field("_quitUI", &HomeScene::_quitUI)
      .Field("_leaderboardUI", &HomeScene::_leaderboardUI);
}

nw::GameObject* HomeScene::Scenery() const {
  return _scenery.Get();
}

void HomeScene::onStartScene() {
  SceneControl::onStartScene();
  // An instance that is still alive is reused, so a repeated start does not stack a second scenery
  // on the first.
  if (!_scenery && !_Scenery.IsEmpty())
    _scenery = nw::Handle<nw::GameObject>(GetEngine().Instantiate(_Scenery));
  if (nw::GameObject* scenery = _scenery.Get()) scenery->SetActive(true);
  // The screens read the saved data when they open; it belongs to the application object.
  if (GameApplication* app = GameApplication::Instance(GetWorld()))
    for (const nw::Handle<UIBase>* screen :
         {&_homeUI, &_activeRankingUI, &_activeShopUI, &_gameModeUI, &_settingsUI, &_leaderboardUI})
      if (UIBase* ui = screen->Get()) ui->SetAccount(&app->CurrentAccount());
  // Comes last, so the home screen already has its account when it opens.
  UIUtils::OpenPopWindow(_homeUI.Get(), nullptr);
}

// A new event needs its name here as well as a branch in OnEvent.
std::vector<std::string> HomeScene::InterestedEvents() const {
  return {HomeUI::EVENT_SOUND_TOGGLE, GameModeUI::EVENT_PLAY_GAME,   HomeUI::EVENT_SHOP,
          HomeUI::EVENT_RANKING,      HomeUI::EVENT_GAME_MODE,       SettingsUI::EVENT_OPEN,
          QuitUI::EVENT_QUIT,         LeaderboardService::EVENT_SHOW};
}

bool HomeScene::OnEvent(ILumEvent& event) {
  const std::string& name = event.Name();
  if (name == HomeUI::EVENT_SOUND_TOGGLE) {
    if (const auto on = event.Body().As<bool>()) GameConfigs::SetEnableSound(*on);
  } else if (name == GameModeUI::EVENT_PLAY_GAME) {
    GameApplication* app = GameApplication::Instance(GetWorld());
    // The level is stored before the command runs. The test asks whether a value is present, so
    // level 0 counts; with no level in the event, the earlier selection stays and the command
    // still runs.
    if (const auto level = event.Body().As<int32_t>(); app && level) app->SetSelectLevel(*level);
    LumControlCenter::Instance().ExecuteCommand(GameAppCommands::PLAY_GAME);
  } else if (name == HomeUI::EVENT_SHOP) {
    openScreen(_activeShopUI, "shop");
  } else if (name == HomeUI::EVENT_RANKING) {
    openScreen(_activeRankingUI, "ranking");
  } else if (name == HomeUI::EVENT_GAME_MODE) {
    openScreen(_gameModeUI, "stage select");
  } else if (name == SettingsUI::EVENT_OPEN) {
    openScreen(_settingsUI, "settings");
  } else if (name == LeaderboardService::EVENT_SHOW) {
    openScreen(_leaderboardUI, "leaderboard");
  } else if (name == QuitUI::EVENT_QUIT) {
    GetEngine().Quit();
  }
  return true;
}

// A screen still on its way in counts as open, so a quick second press closes it.
bool HomeScene::OnBackKey() {
  UIBase* quit = _quitUI.Get();
  if (!quit) return false;
  // A stage chosen and loading: the back key waits for the run.
  if (const GameApplication* app = GameApplication::Instance(GetWorld()); app && app->LoadingInProgress())
    return true;
  // The screen stack closes an open confirmation itself; where none routes the key, it closes here.
  if (quit->IsShown() || quit->IsShowing())
    UIUtils::ClosePopWindow(quit, nullptr);
  else
    UIUtils::OpenPopWindow(quit, nullptr);
  return true;
}

// An empty handle only logs a warning, with `what` as the readable name.
void HomeScene::openScreen(nw::Handle<UIBase>& screen, const char* what) {
  if (!screen) {
    nw::Log::Warning("HomeScene: no {0} screen placed", what);
    return;
  }
  // A load on its way (a stage was chosen) leaves the screens as they are.
  if (const GameApplication* app = GameApplication::Instance(GetWorld()); app && app->LoadingInProgress())
    return;
  UIUtils::OpenPopWindow(GetEngine(), screen, {}, nullptr);
}

}  // namespace nightwick

#pragma once
// The controller of the "Home" scene. It shows the home screen over the scenery of the first stage and
// turns the screens' events into opening the stage select, the hero shop, the records, the leaderboards
// (when the leaderboard service shows them) and the settings, switching sound and starting a run. The
// screens are placed in the scene; the controller hands them the player's saved data, which lives with
// the application object above them.
#include <string>
#include <vector>

#include "app/SceneControl.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class GameObject;
}

namespace nightwick {

class UIBase;

/// Scene controller of "Home"; see the file comment.
class HomeScene : public SceneControl {
 public:
  /// The scene this controller runs.
  static constexpr const char* SceneName = "Home";

  /// The scene name above.
  std::string SCENE_TYPE() const override { return SceneName; }

  /// Sound toggle, play, shop, ranking, stage select, settings and quit.
  bool OnEvent(ILumEvent& event) override;
  /// "Event.UI.Sound.Toggle", "Event.UI.PlayGame", "Event.UI.Shop", "Event.UI.Ranking",
  /// "Event.UI.GameMode", "Event.UI.Settings", "Event.UI.Quit", "Event.Leaderboard.Show".
  std::vector<std::string> InterestedEvents() const override;
  /// The back key on the home screen asks before quitting (opens the quit confirmation, or closes it
  /// when no screen stack did); without a confirmation placed it quits.
  bool OnBackKey() override;

  /// The scenery made behind the menu, or nullptr.
  nw::GameObject* Scenery() const;

  /// Serialized fields (after the scene control's): "_homeUI", "_activeRankingUI", "_activeShopUI",
  /// "_gameModeUI", "_settingsUI", "_Scenery", "_quitUI", "_leaderboardUI".
  static void DescribeFields(nw::FieldTable<HomeScene>& t);

  nw::Handle<UIBase> _homeUI;           ///< the main menu placed in the scene
  nw::Handle<UIBase> _activeRankingUI;  ///< the records screen placed in the scene
  nw::Handle<UIBase> _activeShopUI;     ///< the hero shop placed in the scene
  nw::Handle<UIBase> _gameModeUI;       ///< the stage select placed in the scene
  nw::Handle<UIBase> _settingsUI;       ///< the settings screen placed in the scene
  nw::TemplateRef _Scenery;             ///< scenery drawn behind the menu
  nw::Handle<UIBase> _quitUI;           ///< the quit confirmation placed in the scene
  nw::Handle<UIBase> _leaderboardUI;    ///< the local leaderboards placed in the scene

 protected:
  /// The common start (music), then the scenery, the screens' saved data and the home screen.
  void onStartScene() override;

 private:
  void openScreen(nw::Handle<UIBase>& screen, const char* what);

  nw::Handle<nw::GameObject> _scenery;
};

}  // namespace nightwick

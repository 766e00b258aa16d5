#pragma once
// The controller of the "Home" scene. It turns the home screen's events into opening the shop, the
// stage select and the ranking screens, switching sound and starting a run. Until those screens are
// placed it also dresses the scene: the scenery of the first stage behind, the title in the player's
// language, and a play button that starts the first stage the way the stage select does.
#include <string>
#include <vector>

#include "app/SceneControl.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/core/Signal.h"

namespace nw {
class GameObject;
}
namespace nw::ui {
class Button;
class Image;
}  // namespace nw::ui

namespace nightwick {

/// Scene controller of "Home"; see the file comment.
class HomeScene : public SceneControl {
 public:
  /// The scene this controller runs.
  static constexpr const char* SceneName = "Home";
  /// The level the play button starts.
  static constexpr int32_t PLAY_BUTTON_LEVEL = 0;

  /// The scene name above.
  std::string SCENE_TYPE() const override { return SceneName; }

  /// Registers (through the base), hooks the play button and gives it the key and pad focus.
  void OnEnable() override;
  /// Unhooks the play button, then unregisters (through the base).
  void OnDisable() override;

  /// Sound toggle, play, shop, ranking and stage select.
  bool OnEvent(ILumEvent& event) override;
  /// "Event.UI.Sound.Toggle", "Event.UI.PlayGame", "Event.UI.Shop", "Event.UI.Ranking",
  /// "Event.UI.GameMode".
  std::vector<std::string> InterestedEvents() const override;

  /// The scenery made behind the menu, or nullptr.
  nw::GameObject* Scenery() const;

  /// What the play button does: the first stage becomes the selected level, then "Event.UI.PlayGame".
  void PlayFirstStage();

  /// Serialized fields (after the scene control's): "_activeRankingUI", "_activeShopUI", "_gameModeUI",
  /// "_Scenery", "_Logo", "_LogoChinese", "_LogoEnglish", "_PlayButton".
  static void DescribeFields(nw::FieldTable<HomeScene>& t);

  nw::Handle<nw::GameObject> _activeRankingUI;  ///< the ranking screen placed in the scene
  nw::Handle<nw::GameObject> _activeShopUI;     ///< the hero shop placed in the scene
  nw::Handle<nw::GameObject> _gameModeUI;       ///< the stage select placed in the scene
  nw::TemplateRef _Scenery;                     ///< scenery drawn behind the menu
  nw::Handle<nw::ui::Image> _Logo;              ///< the title
  std::string _LogoChinese = "ui_logo_cn";      ///< title sprite for Chinese
  std::string _LogoEnglish = "ui_logo_en";      ///< title sprite for every other language
  nw::Handle<nw::ui::Button> _PlayButton;       ///< starts the first stage

 protected:
  /// The common start (music), then the scenery and the title.
  void onStartScene() override;

 private:
  void openScreen(nw::GameObject* screen, const char* what);

  nw::Handle<nw::GameObject> _scenery;
  nw::Connection _playListener;
};

}  // namespace nightwick

#pragma once
// The pause screen: resume, go home, a fresh run, and the player's coins counting the run's score. A
// banner shows while it is open. The run opens it on "Event.UI.Pause" and closes it on "Event.UI.Resume";
// the back key resumes as the resume button does.
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "ui/UIBase.h"

namespace nw::ui {
class Button;
class Image;
class Text;
}  // namespace nw::ui

namespace nightwick {

/// The pause screen; see the top of this file.
class PauseGameUI : public UIBase {
 public:
  /// Opens the pause screen (no screen of the game fires it; the run listens).
  static constexpr const char* EVENT_PAUSE = "Event.UI.Pause";
  /// The resume button.
  static constexpr const char* EVENT_RESUME = "Event.UI.Resume";
  /// The home buttons of the pause screen and of the HUD's pause overlay.
  static constexpr const char* EVENT_GO_HOME_ON_PAUSE = "Event.UI.Go.Home.On.Pause";
  /// The replay buttons of the pause screen and of the HUD's pause overlay.
  static constexpr const char* EVENT_REPLAY_ON_PAUSE = "Event.UI.Replay.On.Pause";
  /// The type name of the pause screen.
  static constexpr const char* UI_TYPE = "UI_PAUSE_GAME";

  /// Serialized fields (after the screen's): "_ResumeButton", "_GoHomeButton", "_ReplayButton",
  /// "_MoneyText", "_ShareButton", "_SnapShotImage".
  static void DescribeFields(nw::FieldTable<PauseGameUI>& t);
  /// Child names "ResumeButton", "GoHomeButton", "ReplayButton", "MoneyText"; the type name while it is
  /// empty.
  void StaticBindUIComponents() override;

  /// The back key resumes.
  bool OnBack() override;

  nw::Handle<nw::ui::Button> _ResumeButton;
  nw::Handle<nw::ui::Button> _GoHomeButton;
  nw::Handle<nw::ui::Button> _ReplayButton;
  nw::Handle<nw::ui::Text> _MoneyText;  ///< the coins, the run's score included
  nw::Handle<nw::ui::Button> _ShareButton;
  nw::Handle<nw::ui::Image> _SnapShotImage;

 protected:
  /// The three buttons' events.
  void BindUIComponents() override;
  /// The coins of the current run.
  void UpdateData() override;
  /// Then the banner.
  void onShowReady() override;
  /// Then the banner goes.
  void onHideReady() override;
};

}  // namespace nightwick

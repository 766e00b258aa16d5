#pragma once
// The main menu: play (which opens the stage select), the hero shop, the records, the settings, a sound
// switch, the platform's replay service (on phones that have one) and the version. Each button fires
// an event that the home scene turns into opening a screen or switching the sound. The leaderboard
// button shows where a leaderboard service exists (the game's local one) and opens its leaderboards.
#include <string>
#include <string_view>

#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "ui/UIBase.h"

namespace nw::ui {
class Button;
class Text;
}  // namespace nw::ui

namespace nightwick {

class ToggleButton;

/// The home screen; see the top of this file.
class HomeUI : public UIBase {
 public:
  /// The play button: open the stage select.
  static constexpr const char* EVENT_GAME_MODE = "Event.UI.GameMode";
  /// The shop button.
  static constexpr const char* EVENT_SHOP = "Event.UI.Shop";
  /// The records button.
  static constexpr const char* EVENT_RANKING = "Event.UI.Ranking";
  /// The sound switch; body: sound on (bool).
  static constexpr const char* EVENT_SOUND_TOGGLE = "Event.UI.Sound.Toggle";
  /// The type name of the home screen.
  static constexpr const char* UI_TYPE = "UI_HOME";

  /// Serialized fields (after the screen's): "_PlayButton", "_ShopButton", "_RankingButton",
  /// "_SoundButton", "_GameCenterButton", "_MessageButton", "_VersionText", "_SettingsButton".
  static void DescribeFields(nw::FieldTable<HomeUI>& t);

  /// "version:{0}" with `version`.
  static std::string VersionText(std::string_view version);

  /// Child names: "PlayButton", "ShopButton", "RankingButton", "SoundButton", "GameCenterButton",
  /// "MessageCenterButton", "VersionText"; the type name.
  void StaticBindUIComponents() override;

  nw::Handle<nw::ui::Button> _PlayButton;
  nw::Handle<nw::ui::Button> _ShopButton;
  nw::Handle<nw::ui::Button> _RankingButton;
  nw::Handle<ToggleButton> _SoundButton;
  nw::Handle<nw::ui::Button> _GameCenterButton;
  nw::Handle<nw::ui::Button> _MessageButton;
  nw::Handle<nw::ui::Text> _VersionText;
  nw::Handle<nw::ui::Button> _SettingsButton;

 protected:
  /// The buttons' events; the replay button hidden on desktops and where no replay service exists.
  void BindUIComponents() override;
  /// The version and the sound switch (a change runs the switch's listener as a tap would); the
  /// leaderboard button hidden without a leaderboard service.
  void UpdateData() override;
  /// The leaderboard button checked again.
  void onShowReady() override;
  /// The sound setting, which the settings screen changes too.
  void addEventsToList() const override;
  /// The switch follows the sound setting quietly.
  bool OnEvent(ILumEvent& event) override;

 private:
  void onToggleSound(bool on);
  void onRank();
  void onMessageCenter();
  void onGameCenter();
  void hideGameCenter();
};

}  // namespace nightwick

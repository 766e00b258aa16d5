#pragma once
// The event names the screens fire when the player presses something, and the screen-state names.
#include <string>
#include <string_view>

#include "ui/UIEventEnum.h"

namespace nightwick {

/// The catalogue of the run's UI event names (bodies are nothing unless noted). The home screens'
/// events are constants of the screens that fire them (HomeUI, GameModeUI, SettingsUI).
struct UIEvents {
  static constexpr const char* EVENT_RETRY_BY_MONEY = "Event.UI.Retry.By.Money";
  static constexpr const char* EVENT_RETRY_BY_ADS = "Event.UI.Retry.By.Ads";
  static constexpr const char* EVENT_NO_RETRY = "Event.UI.No.Retry";
  static constexpr const char* EVENT_GO_HOME = "Event.UI.Go.Home";
  static constexpr const char* EVENT_REPLAY = "Event.UI.Replay";
  static constexpr const char* EVENT_GO_HOME_ON_PAUSE = "Event.UI.Go.Home.On.Pause";
  static constexpr const char* EVENT_REPLAY_ON_PAUSE = "Event.UI.Replay.On.Pause";
  static constexpr const char* EVENT_SHARE = "Event.UI.Share";
  static constexpr const char* EVENT_PAUSE = "Event.UI.Pause";
  static constexpr const char* EVENT_RESUME = "Event.UI.Resume";

  /// "UIEvents.<screenType>.<state member name>", e.g. "UIEvents.HomeUI.SHOW_READY".
  static std::string Event(std::string_view screenType, UIEventEnum state) {
    return "UIEvents." + std::string(screenType) + "." + UIEventName(state);
  }
};

}  // namespace nightwick

#pragma once
// The event names the screens fire when the player presses something, and the screen-state names.
#include <string>
#include <string_view>

#include "ui/PauseGameUI.h"
#include "ui/ResultUI.h"
#include "ui/RetryUI.h"
#include "ui/UIEventEnum.h"

namespace nightwick {

/// The catalogue of the run's UI event names (bodies are nothing). Each is a constant of the screen that
/// fires it, named here once more for the run flow; the home screens' events are only their screens'
/// (HomeUI, GameModeUI, SettingsUI).
struct UIEvents {
  static constexpr const char* EVENT_RETRY_BY_MONEY = RetryUI::EVENT_RETRY_BY_MONEY;
  static constexpr const char* EVENT_RETRY_BY_ADS = RetryUI::EVENT_RETRY_BY_ADS;
  static constexpr const char* EVENT_NO_RETRY = RetryUI::EVENT_NO_RETRY;
  static constexpr const char* EVENT_GO_HOME = ResultUI::EVENT_GO_HOME;
  static constexpr const char* EVENT_REPLAY = ResultUI::EVENT_REPLAY;
  static constexpr const char* EVENT_GO_HOME_ON_PAUSE = PauseGameUI::EVENT_GO_HOME_ON_PAUSE;
  static constexpr const char* EVENT_REPLAY_ON_PAUSE = PauseGameUI::EVENT_REPLAY_ON_PAUSE;
  static constexpr const char* EVENT_SHARE = ResultUI::EVENT_SHARE;
  static constexpr const char* EVENT_PAUSE = PauseGameUI::EVENT_PAUSE;
  static constexpr const char* EVENT_RESUME = PauseGameUI::EVENT_RESUME;

  /// "UIEvents.<screenType>.<state member name>", e.g. "UIEvents.HomeUI.SHOW_READY".
  static std::string Event(std::string_view screenType, UIEventEnum state) {
    return "UIEvents." + std::string(screenType) + "." + UIEventName(state);
  }
};

}  // namespace nightwick

#pragma once
// The two main-screen commands, the only commands of the game that wait for a closure event.
namespace nightwick {

/// Names and handlers of the main-screen commands.
class UICommands {
 public:
  /// Reads its body and does nothing else.
  static constexpr const char* CLOSE_CURRENT_MAIN_UI = "UICommand.Close.Current.MainUI";
  /// Body: a screen type text T; waits until "UIEvents.<T>.SHOW_READY" is delivered.
  static constexpr const char* SHOW_MAIN_UI = "UICommand.Show.MainUI";

  /// Registers the two commands (start-up does not call it).
  static void RegisterAll();
  /// Removes the two handlers.
  static void UnregisterAll();
};

}  // namespace nightwick

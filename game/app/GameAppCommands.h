#pragma once
// The application commands: start-up, the unused start command, going home and playing a run.
namespace nightwick {

class GameApplication;

/// Names and handlers of the application commands.
class GameAppCommands {
 public:
  /// Runs the start-up sequence (InitApp).
  static constexpr const char* INIT = "Command.GameApp.Init";
  /// StartApp (sets the quality level LOW); registered, never executed by the game.
  static constexpr const char* START = "Command.GameApp.Start";
  /// Loads "Home" unless the home scene is the active one.
  static constexpr const char* GO_HOME = "Command.Game.GoHome";
  /// Loads "Game".
  static constexpr const char* PLAY_GAME = "Command.Game.PlayGame";

  /// Registers the four handlers, acting on `app` (they do nothing once it is gone).
  static void RegisterAll(GameApplication& app);
  /// Removes the four handlers.
  static void UnregisterAll();
};

}  // namespace nightwick

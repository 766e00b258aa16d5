#pragma once
// The gameplay commands: music control around a run, registered during start-up.
#include <memory>

#include "framework/LumCommand.h"

namespace nw {
class World;
}

namespace nightwick {

/// Names and handlers of the gameplay commands.
class GamePlayCommands {
 public:
  /// Stops the music.
  static constexpr const char* COMMAND_NEW_GAME = "Command.GamePlay.NewGame";
  /// No action.
  static constexpr const char* COMMAND_START_GAME = "Command.GamePlay.Start";
  /// Pauses the music.
  static constexpr const char* COMMAND_GAME_PAUSE = "Command.GamePlay.Pause";
  /// Resumes the music.
  static constexpr const char* COMMAND_GAME_RESUME = "Command.GamePlay.Resume";
  /// No action.
  static constexpr const char* COMMAND_GAME_ENABLE_CONTROL = "Command.GamePlay.EnableControl";

  /// Registers the five commands; their actions reach the audio controller of `world`.
  static void RegisterAll(nw::World& world);
  /// Removes the five handlers (before the world they reach goes away).
  static void UnregisterAll();
  /// The enable-control command built from a flag instead of a command event (the flag changes nothing).
  static std::unique_ptr<ILumCommand> OnCommandEnableControl(bool enable);
};

}  // namespace nightwick

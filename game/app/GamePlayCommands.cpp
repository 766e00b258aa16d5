/*
 * Ties the gameplay commands to the music of one world. The handlers build a command from the
 * event's name, and the audio controller is looked up only when that command runs, so it may
 * appear after registration or be missing.
 */
#include "app/GamePlayCommands.h"

#include <functional>

#include "audio/AudioController.h"
#include "framework/LumControlCenter.h"
#include "framework/LumSimpleCommand.h"

namespace nightwick {

namespace {
// UnregisterAll walks this list, so a command added to RegisterAll has to be added here too, or
// its handler would stay registered.
constexpr const char* kAll[] = {GamePlayCommands::COMMAND_NEW_GAME, GamePlayCommands::COMMAND_START_GAME,
                                GamePlayCommands::COMMAND_GAME_PAUSE, GamePlayCommands::COMMAND_GAME_RESUME,
                                GamePlayCommands::COMMAND_GAME_ENABLE_CONTROL};

/// A handler whose command is named after the command event and runs `action` on the audio controller.
LumCommandHandler MusicHandler(nw::World* world, std::function<void(AudioController&)> action) {
  // The world is captured as a plain pointer, which cannot tell when the world is gone, so no
  // music command may run after that.
  return [world, action](const ILumEvent& e) -> std::unique_ptr<ILumCommand> {
    return std::make_unique<LumSimpleCommand>(e.Name(), [world, action] {
      if (AudioController* audio = AudioController::Instance(*world)) action(*audio);
    });
  };
}

LumCommandHandler EmptyHandler() {
  return [](const ILumEvent& e) -> std::unique_ptr<ILumCommand> {
    return std::make_unique<LumSimpleCommand>(e.Name(), [] {});
  };
}
}  // namespace

void GamePlayCommands::RegisterAll(nw::World& world) {
  LumControlCenter& center = LumControlCenter::Instance();
  center.RegisterCommand(COMMAND_NEW_GAME, MusicHandler(&world, [](AudioController& a) { a.StopMuisc(); }));
  center.RegisterCommand(COMMAND_START_GAME, EmptyHandler());
  center.RegisterCommand(COMMAND_GAME_PAUSE,
                         MusicHandler(&world, [](AudioController& a) { a.PauseMusic(true); }));
  center.RegisterCommand(COMMAND_GAME_RESUME,
                         MusicHandler(&world, [](AudioController& a) { a.PauseMusic(false); }));
  center.RegisterCommand(COMMAND_GAME_ENABLE_CONTROL, EmptyHandler());
}

void GamePlayCommands::UnregisterAll() {
  LumControlCenter& center = LumControlCenter::Instance();
  for (const char* name : kAll) center.UnregisterCommand(name);
}

// There is no event here to take the name from, so the constant supplies it.
std::unique_ptr<ILumCommand> GamePlayCommands::OnCommandEnableControl(bool) {
  return std::make_unique<LumSimpleCommand>(COMMAND_GAME_ENABLE_CONTROL, [] {});
}

}  // namespace nightwick

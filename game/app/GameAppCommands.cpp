/*
 * Turns the application's command names into handlers held by the shared control center. A handler
 * builds a new command named after its event, and the application is looked up through its handle
 * only when that command's action runs.
 */
#include "app/GameAppCommands.h"

#include "app/GameApplication.h"
#include "app/SceneControl.h"
#include "framework/LumControlCenter.h"
#include "framework/LumMacroCommand.h"
#include "framework/LumSimpleCommand.h"

namespace nightwick {

namespace {
using AppHandle = nw::Handle<GameApplication>;

// The step name is kept as a pointer, so it must outlive the handler, as a literal does; the
// action can capture nothing and gets the application as its argument.
LumCommandHandler Macro(AppHandle app, const char* step, void (*action)(GameApplication&)) {
  return [app, step, action](const ILumEvent& e) -> std::unique_ptr<ILumCommand> {
    auto macro = std::make_unique<LumMacroCommand>(e.Name());
    macro->AddSubCommand(step, [app, action] {
      if (GameApplication* a = app.Get()) action(*a);
    });
    return macro;
  };
}
}  // namespace

void GameAppCommands::RegisterAll(GameApplication& application) {
  const AppHandle app(&application);
  LumControlCenter& center = LumControlCenter::Instance();
  center.RegisterCommand(INIT, [app](const ILumEvent& e) -> std::unique_ptr<ILumCommand> {
    return std::make_unique<LumSimpleCommand>(e.Name(), [app] {
      if (GameApplication* a = app.Get()) a->InitApp();
    });
  });
  center.RegisterCommand(START, Macro(app, "StartApp", [](GameApplication& a) { a.StartApp(); }));
  // No active scene counts as not being home, so the load goes ahead.
  center.RegisterCommand(GO_HOME, Macro(app, "LoadHomeScene", [](GameApplication& a) {
                           const SceneControl* scene = a.ActiveScene();
                           if (!scene || scene->SCENE_TYPE() != "Home") a.LoadScene("Home", true, nullptr);
                         }));
  center.RegisterCommand(
      PLAY_GAME, Macro(app, "LoadGameScene", [](GameApplication& a) { a.LoadScene("Game", true, nullptr); }));
}

void GameAppCommands::UnregisterAll() {
  LumControlCenter& center = LumControlCenter::Instance();
  // Must match the names in RegisterAll, or a handler stays behind.
  for (const char* name : {INIT, START, GO_HOME, PLAY_GAME}) center.UnregisterCommand(name);
}

}  // namespace nightwick

/*
 * Binds the two command names to factories that turn an event into a LumSimpleCommand whose own
 * action has no effect. For the show command, the body's text goes into both the command's name
 * and the closure event it waits for.
 */
#include "app/UICommands.h"

#include "app/UIEvents.h"
#include "framework/LumControlCenter.h"
#include "framework/LumSimpleCommand.h"

namespace nightwick {

void UICommands::RegisterAll() {
  LumControlCenter& center = LumControlCenter::Instance();
  center.RegisterCommand(CLOSE_CURRENT_MAIN_UI, [](const ILumEvent& e) -> std::unique_ptr<ILumCommand> {
    LumBox body = e.Body();
    return std::make_unique<LumSimpleCommand>(CLOSE_CURRENT_MAIN_UI, [body] { (void)body; });
  });
  center.RegisterCommand(SHOW_MAIN_UI, [](const ILumEvent& e) -> std::unique_ptr<ILumCommand> {
    // A body that is not a string counts as empty text: the command is still made and waits for
    // "UIEvents..SHOW_READY".
    const std::string screen = e.Body().As<std::string>().value_or("");
    return std::make_unique<LumSimpleCommand>(
        std::string(SHOW_MAIN_UI) + "." + screen, [] {}, UIEvents::Event(screen, UIEventEnum::SHOW_READY));
  });
}

void UICommands::UnregisterAll() {
  LumControlCenter& center = LumControlCenter::Instance();
  center.UnregisterCommand(CLOSE_CURRENT_MAIN_UI);
  center.UnregisterCommand(SHOW_MAIN_UI);
}

}  // namespace nightwick

/*
 * Runs sub-commands in order as a single command: _currentCommand is the one in progress,
 * _subCommands the queue behind it. Execution stops at the first unfinished one, and a closure
 * event that finishes it starts the next.
 */
#include "framework/LumMacroCommand.h"

#include "framework/LumSimpleCommand.h"

namespace nightwick {

void LumMacroCommand::AddSubCommand(std::unique_ptr<ILumCommand> command) {
  if (!command) return;
  if (command->NeedsClosure()) _needsClosure = true;
  // The first command skips the queue, since ExecuteInCommandCenter takes an empty _currentCommand
  // to mean nothing is left.
  if (!_currentCommand)
    _currentCommand = std::move(command);
  else
    _subCommands.push_back(std::move(command));
}

void LumMacroCommand::AddSubCommand(std::string name, std::function<void()> action) {
  AddSubCommand(std::make_unique<LumSimpleCommand>(std::move(name), std::move(action)));
}

bool LumMacroCommand::ExecuteInCommandCenter(ILumCommandCenter& center) {
  if (!_currentCommand) return true;
  for (;;) {
    _currentCommand->ExecuteInCommandCenter(center);
    if (!_currentCommand->IsFinished() || _subCommands.empty()) break;
    _currentCommand = std::move(_subCommands.front());
    _subCommands.pop_front();
  }
  if (!_currentCommand->IsFinished()) return false;
  _currentCommand.reset();
  return true;
}

bool LumMacroCommand::OnClosureEvent(const std::string& eventName, ILumCommandCenter& center) {
  if (!_currentCommand) return true;
  if (_currentCommand->OnClosureEvent(eventName, center)) {
    _currentCommand.reset();
    if (!_subCommands.empty()) {
      _currentCommand = std::move(_subCommands.front());
      _subCommands.pop_front();
      // With A, B and C, the event that closes A runs B here, and C as well if B finishes at once.
      ExecuteInCommandCenter(center);
    }
  }
  return IsFinished();
}

}  // namespace nightwick

#pragma once
// A command made of sub-commands run in order, pausing at one that waits for its closure event.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "framework/LumCommand.h"

namespace nightwick {

/// Sub-commands in FIFO order; finished when the last one is.
class LumMacroCommand : public ILumCommand {
 public:
  explicit LumMacroCommand(std::string name) : _name(std::move(name)) {}

  /// Appends a sub-command (nullptr is ignored).
  void AddSubCommand(std::unique_ptr<ILumCommand> command);
  /// Appends a simple sub-command with that name and action and no closure.
  void AddSubCommand(std::string name, std::function<void()> action);

  bool ExecuteInCommandCenter(ILumCommandCenter& center) override;
  bool NeedsClosure() const override { return _needsClosure; }
  bool OnClosureEvent(const std::string& eventName, ILumCommandCenter& center) override;
  bool IsFinished() const override { return !_currentCommand || _currentCommand->IsFinished(); }
  const std::string& Name() const override { return _name; }

 private:
  std::deque<std::unique_ptr<ILumCommand>> _subCommands;
  std::unique_ptr<ILumCommand> _currentCommand;
  std::string _name;
  bool _needsClosure = false;
};

}  // namespace nightwick

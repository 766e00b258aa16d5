#pragma once
// Commands: named actions executed through the center, optionally waiting for a closure event.
#include <functional>
#include <memory>
#include <string>

#include "framework/LumEvent.h"

namespace nightwick {

/// What a command reports to around its action (the center counts the command depth).
class ILumCommandCenter {
 public:
  virtual ~ILumCommandCenter() = default;
  /// Called right before a command's action runs.
  virtual void BeginProcessingCommand(const std::string& name) = 0;
  /// Called right after a command's action returned.
  virtual void EndProcessingCommand(const std::string& name) = 0;
};

/// One execution of a command.
class ILumCommand {
 public:
  virtual ~ILumCommand() = default;
  /// Runs the command; true when it is finished afterwards.
  virtual bool ExecuteInCommandCenter(ILumCommandCenter& center) = 0;
  /// Waits for a closure event before it counts as finished.
  virtual bool NeedsClosure() const = 0;
  /// Offers a delivered event name; true when the command is finished now.
  virtual bool OnClosureEvent(const std::string& eventName, ILumCommandCenter& center) = 0;
  virtual bool IsFinished() const = 0;
  virtual const std::string& Name() const = 0;
};

/// Builds a fresh command for one execution from the command event (its name and argument body).
using LumCommandHandler = std::function<std::unique_ptr<ILumCommand>(const ILumEvent& commandEvent)>;

}  // namespace nightwick

#pragma once
// A command that runs one action, optionally waiting for a closure event.
#include <functional>
#include <optional>
#include <string>

#include "framework/LumCommand.h"

namespace nightwick {

/// One action; finished at once, or (with a closure name) when that event is offered.
class LumSimpleCommand : public ILumCommand {
 public:
  /// `closure`: nothing for no closure; "" closes on any offered event; otherwise that event name.
  LumSimpleCommand(std::string name, std::function<void()> action,
                   std::optional<std::string> closure = std::nullopt)
      : _execution(std::move(action)), _closure(std::move(closure)), _name(std::move(name)) {}

  /// Sets the action (runs at most once).
  void Execution(std::function<void()> action) { _execution = std::move(action); }
  /// Sets or clears the closure event name.
  void Closure(std::optional<std::string> closure) { _closure = std::move(closure); }

  bool ExecuteInCommandCenter(ILumCommandCenter& center) override;
  bool NeedsClosure() const override { return _closure.has_value(); }
  bool OnClosureEvent(const std::string& eventName, ILumCommandCenter& center) override;
  bool IsFinished() const override { return _closed; }
  const std::string& Name() const override { return _name; }

 private:
  std::function<void()> _execution;
  std::optional<std::string> _closure;
  bool _closed = false;
  std::string _name;
};

}  // namespace nightwick

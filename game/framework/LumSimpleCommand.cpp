#include "framework/LumSimpleCommand.h"

namespace nightwick {

bool LumSimpleCommand::ExecuteInCommandCenter(ILumCommandCenter& center) {
  if (_execution) {
    // Moved out first: the action runs at most once even if it re-enters this command.
    auto action = std::move(_execution);
    _execution = nullptr;
    // The guard lowers the command depth again even when the action throws.
    struct Processing {
      ILumCommandCenter& c;
      const std::string& n;
      Processing(ILumCommandCenter& center_, const std::string& name) : c(center_), n(name) {
        c.BeginProcessingCommand(n);
      }
      ~Processing() { c.EndProcessingCommand(n); }
    } processing(center, Name());
    action();
  }
  _closed = !NeedsClosure();
  return _closed;
}

bool LumSimpleCommand::OnClosureEvent(const std::string& eventName, ILumCommandCenter&) {
  if (_closure && !_closure->empty() && *_closure != eventName) return _closed;
  _closed = true;
  return true;
}

}  // namespace nightwick

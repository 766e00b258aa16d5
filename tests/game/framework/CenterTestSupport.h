#pragma once
// Observers and command handlers that write what happens into a trace.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/LumControlCenter.h"
#include "framework/LumMacroCommand.h"
#include "framework/LumSimpleCommand.h"

namespace nightwick::test {

using Trace = std::vector<std::string>;

/// Writes "<id>:<event name>" and answers what `fn` says (true without one).
struct TraceObserver : ILumEventObserver {
  TraceObserver(std::string id_, Trace& trace_) : id(std::move(id_)), trace(trace_) {}
  bool OnEvent(ILumEvent& e) override {
    trace.push_back(id + ":" + e.Name());
    return fn ? fn(e) : true;
  }
  std::string id;
  Trace& trace;
  std::function<bool(ILumEvent&)> fn;
};

/// A handler building a simple command around `action`.
inline LumCommandHandler Simple(std::function<void()> action,
                                std::optional<std::string> closure = std::nullopt) {
  return [action, closure](const ILumEvent& e) -> std::unique_ptr<ILumCommand> {
    return std::make_unique<LumSimpleCommand>(e.Name(), action, closure);
  };
}

}  // namespace nightwick::test

#pragma once
// The game's one message hub: named events delivered synchronously to their observers, and named
// commands built by handlers and run through the center.
//
// Two rules the game relies on: events fired while a command's action runs are held back and delivered
// right after the action returns; observers (un)registered during a delivery take effect once the
// outermost delivery has ended, so the observer list is never changed while it is walked.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/LumCommand.h"
#include "framework/LumEvent.h"
#include "framework/LumEventObserver.h"

namespace nightwick {

/// Event bus and command registry. Single-threaded by design (the engine's main thread); the locks are
/// re-entrant so observers and actions may call back into the center.
class LumControlCenter : public ILumCommandCenter {
 public:
  /// A fresh center. The game uses Instance(); separate centers are for tools and tests.
  LumControlCenter() = default;
  LumControlCenter(const LumControlCenter&) = delete;
  LumControlCenter& operator=(const LumControlCenter&) = delete;

  /// The process-wide center, created on first use.
  static LumControlCenter& Instance();
  /// Replaces the process-wide center by a fresh one (test isolation). Never call it from inside the
  /// center (an observer or a command action).
  static void ResetInstance();

  // ---- Events ----
  /// Adds the observer to the name's list (once); queued while a delivery is in progress.
  void RegisterEventObserver(const std::string& eventName, ILumEventObserver& observer);
  /// Removes the observer from the name's list; queued while a delivery is in progress.
  void UnregisterEventObserver(const std::string& eventName, ILumEventObserver& observer);
  /// RegisterEventObserver for every non-empty name in InterestedEvents().
  void RegisterEventObserverEx(ILumEventObserverEx& observer);
  /// UnregisterEventObserver for every non-empty name in InterestedEvents().
  void UnregisterEventObserverEx(ILumEventObserverEx& observer);
  /// Delivers the event now, or holds it back while a command action runs.
  void FireEvent(const std::string& eventName, const LumBox& body = {});

  // ---- Commands ----
  /// Sets the handler of a command name (replacing one logs a warning).
  void RegisterCommand(const std::string& commandName, LumCommandHandler handler);
  /// Removes the handler of a command name, if any.
  void UnregisterCommand(const std::string& commandName);
  /// Builds the command for the name (with the body as argument) and executes it.
  void ExecuteCommand(const std::string& commandName, const LumBox& body = {});
  /// Executes the command the event names.
  void ExecuteCommand(const LumEvent& commandEvent);

  void BeginProcessingCommand(const std::string& name) override;
  void EndProcessingCommand(const std::string& name) override;

  // ---- Inspection (debug overlays, tests) ----
  /// Observers in the name's list, including ones whose objects are already gone.
  size_t ObserverCount(const std::string& eventName) const;
  /// Whether any observer was ever registered or unregistered under the name.
  bool KnowsEvent(const std::string& eventName) const;
  /// Whether a handler is registered under the name.
  bool HasCommand(const std::string& commandName) const;
  /// Unfinished commands on the pending stack.
  size_t PendingCommandCount() const { return _pendingCommands.size(); }
  /// Command actions now running (nesting depth).
  int32_t CommandDepth() const { return _inProcessingCommands; }

 private:
  struct ObserverEntry {
    ILumEventObserver* observer = nullptr;
    nw::LifeWatch life;
  };
  struct EventObserverPair {
    std::string _EventName;
    ObserverEntry _Observer;
  };

  std::vector<ObserverEntry>& observersOf(const std::string& eventName);
  void addObserver(const std::string& eventName, const ObserverEntry& entry);
  void removeObserver(const std::string& eventName, const ObserverEntry& entry);
  void deliver(const std::string& eventName, const LumBox& body, int32_t level);
  void applyPendingRequests();
  void sendHeldBackEvents(int32_t fromLevel);
  bool processCommand(std::unique_ptr<ILumCommand> command);
  void runPendingCommands();
  void offerToPendingCommands(const std::string& eventName);
  std::unique_ptr<ILumCommand> popPending();

  mutable std::recursive_mutex _eventObserversLock;
  std::recursive_mutex _eventObserversOpLock;
  std::unordered_map<std::string, std::vector<ObserverEntry>> _eventObservers;
  mutable std::recursive_mutex _commandLock;
  std::unordered_map<std::string, LumCommandHandler> _allCommands;
  int32_t _inProcessingEvents = 0;
  int32_t _inProcessingCommands = 0;
  std::deque<EventObserverPair> _unregisterRequests;
  std::deque<EventObserverPair> _registerRequests;
  std::vector<std::deque<LumEvent>> _pendingCommandEvents;
  std::vector<std::unique_ptr<ILumCommand>> _pendingCommands;  // back() is the top
};

}  // namespace nightwick

/*
 * Delivers named events to observers and runs commands from a pending stack, with two depth
 * counters deciding what happens at once and what waits. While _inProcessingEvents is above zero,
 * observer changes are queued; while _inProcessingCommands is, fired events with a known name are
 * queued by depth. FireEvent goes through deliver, which walks the observers, applies queued
 * changes, offers the name to the top pending command and then sends held-back events.
 * ExecuteCommand builds a command through its handler and then works the stack from the top.
 */
#include "framework/LumControlCenter.h"

#include <algorithm>

#include "nw/core/Log.h"

namespace nightwick {

namespace {
std::mutex _staticSyncRoot;
std::unique_ptr<LumControlCenter> _instance;  // the process-wide center
}  // namespace

LumControlCenter& LumControlCenter::Instance() {
  std::lock_guard lock(_staticSyncRoot);
  if (!_instance) _instance = std::make_unique<LumControlCenter>();
  return *_instance;
}

// The lock is not re-entrant: a command destructor that called Instance() while it was held would
// lock it twice. References obtained from Instance() earlier dangle after this call.
void LumControlCenter::ResetInstance() {
  std::unique_ptr<LumControlCenter> old;
  {
    std::lock_guard lock(_staticSyncRoot);
    old = std::move(_instance);
    _instance = std::make_unique<LumControlCenter>();
  }
  // `old` (and every command still pending on it) goes away outside the lock.
}

// ---- Observers ----

std::vector<LumControlCenter::ObserverEntry>& LumControlCenter::observersOf(const std::string& eventName) {
  std::lock_guard lock(_eventObserversLock);
  return _eventObservers[eventName];  // references stay valid when other names are added
}

void LumControlCenter::addObserver(const std::string& eventName, const ObserverEntry& entry) {
  auto& list = observersOf(eventName);
  // Nothing walks the list here (no delivery is in progress), so observers that died without
  // unregistering can be dropped.
  std::erase_if(list, [](const ObserverEntry& e) { return !e.life.Alive(); });
  if (!entry.life.Alive()) return;
  // Registering again keeps the observer's old place in the order. Identity is the life owner, not
  // the address, which a later object could reuse.
  for (const auto& e : list)
    if (e.life.SameOwner(entry.life)) return;
  list.push_back(entry);
}

void LumControlCenter::removeObserver(const std::string& eventName, const ObserverEntry& entry) {
  auto& list = observersOf(eventName);
  std::erase_if(list,
                [&](const ObserverEntry& e) { return !e.life.Alive() || e.life.SameOwner(entry.life); });
}

void LumControlCenter::RegisterEventObserver(const std::string& eventName, ILumEventObserver& observer) {
  std::lock_guard lock(_eventObserversOpLock);
  ObserverEntry entry{&observer, observer.Life()};
  // deliver holds this re-entrant lock for its whole run, so a depth above zero here means the
  // call came from inside a delivery on the same thread.
  if (_inProcessingEvents > 0) {
    observersOf(eventName);  // the name is known from now on
    _registerRequests.push_back({eventName, entry});
    return;
  }
  addObserver(eventName, entry);
}

void LumControlCenter::UnregisterEventObserver(const std::string& eventName, ILumEventObserver& observer) {
  std::lock_guard lock(_eventObserversOpLock);
  ObserverEntry entry{&observer, observer.Life()};
  if (_inProcessingEvents > 0) {
    observersOf(eventName);
    _unregisterRequests.push_back({eventName, entry});
    return;
  }
  removeObserver(eventName, entry);
}

void LumControlCenter::RegisterEventObserverEx(ILumEventObserverEx& observer) {
  for (const auto& name : observer.InterestedEvents())
    if (!name.empty()) RegisterEventObserver(name, observer);
}

// The names are asked for again, so InterestedEvents() must still return those used at
// registration, or the observer stays in the lists it no longer names.
void LumControlCenter::UnregisterEventObserverEx(ILumEventObserverEx& observer) {
  for (const auto& name : observer.InterestedEvents())
    if (!name.empty()) UnregisterEventObserver(name, observer);
}

// Removals run before additions whatever the order of the requests, so an observer that
// unregisters and registers again within one delivery stays registered but moves to the end of the
// list.
void LumControlCenter::applyPendingRequests() {
  if (_inProcessingEvents != 0) return;
  while (!_unregisterRequests.empty()) {
    EventObserverPair r = std::move(_unregisterRequests.front());
    _unregisterRequests.pop_front();
    removeObserver(r._EventName, r._Observer);
  }
  while (!_registerRequests.empty()) {
    EventObserverPair r = std::move(_registerRequests.front());
    _registerRequests.pop_front();
    addObserver(r._EventName, r._Observer);
  }
}

// ---- Delivery ----

void LumControlCenter::FireEvent(const std::string& eventName, const LumBox& body) {
  deliver(eventName, body, _inProcessingCommands);
}

void LumControlCenter::deliver(const std::string& eventName, const LumBox& body, int32_t level) {
  std::lock_guard lock(_eventObserversOpLock);
  std::vector<ObserverEntry>* list = nullptr;
  {
    std::lock_guard listLock(_eventObserversLock);
    auto it = _eventObservers.find(eventName);
    // Leaves before the name is offered to pending commands, so a closure event needs a list under
    // its name, even an empty one.
    if (it == _eventObservers.end()) return;  // a name nobody ever asked for
    list = &it->second;
  }
  // An event fired by an action at depth 2 gets level 2 and waits in queue 2. Once that action has
  // returned, the depth is 1, so redelivery with level 2 passes this test although the outer
  // action still runs; what its observers fire then gets level 1 and waits in queue 1.
  if (_inProcessingCommands >= 1 && _inProcessingCommands >= level) {
    const auto depth = static_cast<size_t>(_inProcessingCommands);
    if (_pendingCommandEvents.size() <= depth) _pendingCommandEvents.resize(depth + 1);
    _pendingCommandEvents[depth].emplace_back(eventName, body);
    return;
  }
  {
    // The guard keeps the depth right when an observer throws (the center does not catch).
    struct Depth {
      int32_t& n;
      explicit Depth(int32_t& v) : n(v) { ++n; }
      ~Depth() { --n; }
    } depth(_inProcessingEvents);
    // The list cannot change during the walk: (un)registration is queued while _inProcessingEvents > 0.
    for (size_t i = 0; i < list->size(); ++i) {
      const ObserverEntry& entry = (*list)[i];
      if (!entry.life.Alive()) continue;  // destroyed without unregistering
      LumEvent event(eventName, body);
      // Ends only this walk: the top pending command is still offered the event.
      if (!entry.observer->OnEvent(event)) break;
    }
  }
  applyPendingRequests();
  offerToPendingCommands(eventName);
  sendHeldBackEvents(level);
}

void LumControlCenter::sendHeldBackEvents(int32_t fromLevel) {
  if (_pendingCommandEvents.empty()) return;
  const auto top = static_cast<int32_t>(_pendingCommandEvents.size()) - 1;
  for (int32_t i = top; i >= std::max(fromLevel, 0); --i) {
    // Re-index every time: deliveries may grow the list of queues.
    while (!_pendingCommandEvents[static_cast<size_t>(i)].empty()) {
      auto& queue = _pendingCommandEvents[static_cast<size_t>(i)];
      LumEvent event = std::move(queue.front());
      queue.pop_front();
      deliver(event.Name(), event.Body(), i);
    }
  }
}

// ---- Commands ----

void LumControlCenter::RegisterCommand(const std::string& commandName, LumCommandHandler handler) {
  std::lock_guard lock(_commandLock);
  auto [it, added] = _allCommands.try_emplace(commandName);
  if (!added) nw::Log::Warning("Command [{0}] handler changed", commandName);
  it->second = std::move(handler);
}

void LumControlCenter::UnregisterCommand(const std::string& commandName) {
  std::lock_guard lock(_commandLock);
  _allCommands.erase(commandName);
}

void LumControlCenter::ExecuteCommand(const std::string& commandName, const LumBox& body) {
  ExecuteCommand(LumEvent(commandName, body));
}

void LumControlCenter::ExecuteCommand(const LumEvent& commandEvent) {
  std::lock_guard lock(_commandLock);
  auto it = _allCommands.find(commandEvent.Name());
  if (it == _allCommands.end()) {
    nw::Log::Warning("Command [{0}] has no handler", commandEvent.Name());
  } else if (it->second) {
    // A copy: the handler may re-register or remove its own command.
    LumCommandHandler handler = it->second;
    std::unique_ptr<ILumCommand> command = handler(commandEvent);
    if (!command) {
      nw::Log::Warning("Command [{0}] handler built no command", commandEvent.Name());
    } else if (command->NeedsClosure()) {
      _pendingCommands.push_back(std::move(command));
    } else {
      processCommand(std::move(command));
    }
  }
  // Runs even when no command was built, so an unfinished command on top of the stack may be
  // executed again by a later ExecuteCommand call.
  runPendingCommands();
}

bool LumControlCenter::processCommand(std::unique_ptr<ILumCommand> command) {
  command->ExecuteInCommandCenter(*this);
  const bool finished = command->IsFinished();
  // Pushed back before the held-back events go out, so that one of them can already close this
  // command. `finished` is read earlier because the pointer is moved here.
  if (!finished) _pendingCommands.push_back(std::move(command));
  sendHeldBackEvents(_inProcessingCommands + 1);
  return finished;
}

// Needs a non-empty stack. Taking the command off before it runs keeps a nested runPendingCommands
// from starting the same command again.
std::unique_ptr<ILumCommand> LumControlCenter::popPending() {
  auto command = std::move(_pendingCommands.back());
  _pendingCommands.pop_back();
  return command;
}

// Works down the stack until a command stays unfinished; the ones below wait for it.
void LumControlCenter::runPendingCommands() {
  if (_pendingCommands.empty()) return;
  bool finished = processCommand(popPending());
  while (finished && !_pendingCommands.empty()) {
    auto next = popPending();
    next->ExecuteInCommandCenter(*this);
    finished = next->IsFinished();
    if (!finished) _pendingCommands.push_back(std::move(next));
  }
}

// Only the top command sees the event; when that finishes it, the commands below get their turn.
void LumControlCenter::offerToPendingCommands(const std::string& eventName) {
  if (_pendingCommands.empty()) return;
  auto top = popPending();
  if (top->OnClosureEvent(eventName, *this)) {
    top.reset();
    runPendingCommands();
  } else {
    _pendingCommands.push_back(std::move(top));
  }
}

void LumControlCenter::BeginProcessingCommand(const std::string&) {
  // Must be paired with EndProcessingCommand: a depth left above zero would keep later events held
  // back.
  ++_inProcessingCommands;
}

void LumControlCenter::EndProcessingCommand(const std::string&) {
  --_inProcessingCommands;
}

// ---- Inspection ----

size_t LumControlCenter::ObserverCount(const std::string& eventName) const {
  std::lock_guard lock(_eventObserversLock);
  // Uses find because observersOf would add the name and make KnowsEvent true.
  auto it = _eventObservers.find(eventName);
  return it == _eventObservers.end() ? 0 : it->second.size();
}

bool LumControlCenter::KnowsEvent(const std::string& eventName) const {
  std::lock_guard lock(_eventObserversLock);
  return _eventObservers.count(eventName) != 0;
}

bool LumControlCenter::HasCommand(const std::string& commandName) const {
  std::lock_guard lock(_commandLock);
  return _allCommands.count(commandName) != 0;
}

}  // namespace nightwick

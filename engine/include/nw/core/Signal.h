#pragma once
// The engine's one listener mechanism: a Signal calls its listeners in the order they connected. It is
// safe to connect and disconnect from inside a listener: a listener disconnected during an emission is
// not called after that, one connected during it waits for the next emission. A listener may be tied
// to an owner's LifeWatch; once the owner is gone it is skipped and dropped, never called dangling. A
// Connection reads as empty once its listener is disconnected, its owner is gone or its signal is
// destroyed, and disconnecting it then does nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "nw/core/LifeToken.h"

namespace nw {

namespace detail {
/// The part of a connected listener a Connection sees.
struct SignalSlot {
  virtual ~SignalSlot() = default;
  bool connected = true;
  bool watched = false;
  LifeWatch owner;
  int running = 0;  // emissions now inside the callback
  bool Live() const { return connected && (!watched || owner.Alive()); }
  /// Marks the listener gone; its callback is dropped now unless it is running, then when it returns.
  void Cut() {
    connected = false;
    if (running == 0) DropCallback();
  }
  virtual void DropCallback() = 0;
};
}  // namespace detail

/// A connected listener's handle: copyable, never keeps the signal or the listener alive.
class Connection {
 public:
  Connection() = default;
  /// The listener is still connected (and its owner, if any, alive).
  bool Connected() const {
    const auto s = slot_.lock();
    return s && s->Live();
  }
  explicit operator bool() const { return Connected(); }
  /// Disconnects the listener; true if it was connected. Safe inside an emission and after the signal
  /// is gone.
  bool Disconnect() {
    const auto s = slot_.lock();
    slot_.reset();
    if (!s) return false;
    const bool was = s->Live();
    s->Cut();
    return was;
  }

 private:
  template <class...>
  friend class Signal;
  explicit Connection(std::weak_ptr<detail::SignalSlot> slot) : slot_(std::move(slot)) {}
  std::weak_ptr<detail::SignalSlot> slot_;
};

/// Listeners of one kind of notification (see the top of this file). Not copyable: a copy's listeners
/// would be heard twice.
template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() {
    if (state_) DisconnectAll();  // callbacks held by an emission still running go when it returns
  }

  /// Connects `fn` (an empty function connects nothing and gives an empty connection).
  Connection Connect(Fn fn) { return Add(std::move(fn), nullptr); }
  /// Connects `fn` for as long as `owner` lives; after that it is skipped and dropped.
  Connection Connect(const LifeWatch& owner, Fn fn) { return Add(std::move(fn), &owner); }

  /// Calls every listener connected before this call and still connected, in connection order.
  void Emit(Args... args) {
    if (!state_) return;
    const std::shared_ptr<State> state = state_;  // the signal may be destroyed by a listener
    ++state->emitting;
    const size_t n = state->slots.size();
    for (size_t i = 0; i < n; ++i) {
      const std::shared_ptr<Slot> slot = state->slots[i];  // may be disconnected while it runs
      if (!slot->Live()) continue;
      ++slot->running;
      slot->fn(args...);
      if (--slot->running == 0 && !slot->connected) slot->DropCallback();
    }
    --state->emitting;
    Compact(*state);
  }

  /// Disconnects every listener.
  void DisconnectAll() {
    if (!state_) return;
    for (const auto& s : state_->slots) s->Cut();
    Compact(*state_);
  }
  /// Listeners connected now (owners alive).
  size_t Count() const {
    size_t n = 0;
    if (state_)
      for (const auto& s : state_->slots) n += s->Live() ? 1 : 0;
    return n;
  }

 private:
  struct Slot final : detail::SignalSlot {
    Fn fn;
    void DropCallback() override { fn = nullptr; }
  };
  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
    int emitting = 0;
  };

  Connection Add(Fn fn, const LifeWatch* owner) {
    if (!fn || (owner && !owner->Alive())) return {};
    if (!state_) state_ = std::make_shared<State>();
    Compact(*state_);
    auto slot = std::make_shared<Slot>();
    slot->fn = std::move(fn);
    if (owner) {
      slot->watched = true;
      slot->owner = *owner;
    }
    state_->slots.push_back(slot);
    return Connection(std::weak_ptr<detail::SignalSlot>(slot));
  }
  // Drops disconnected listeners and ones whose owner is gone, unless an emission walks the list.
  static void Compact(State& state) {
    if (state.emitting > 0) return;
    std::erase_if(state.slots, [](const std::shared_ptr<Slot>& s) {
      if (s->Live()) return false;
      s->Cut();
      return true;
    });
  }

  std::shared_ptr<State> state_;  // made at the first connection
};

}  // namespace nw

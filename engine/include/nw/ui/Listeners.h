#pragma once
// A list of callbacks with removable ids. Safe to add or remove listeners from inside a callback:
// removed ones are not called again, added ones wait for the next Invoke.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace nw::ui {

/// Identifies a listener so it can be removed (0 is never used).
using ListenerHandle = uint64_t;

template <class... Args>
class Listeners {
 public:
  /// The callback type.
  using Fn = std::function<void(Args...)>;

  /// Adds a listener; returns its id (empty functions are refused with 0).
  ListenerHandle Add(Fn fn) {
    if (!fn) return 0;
    entries_.push_back({next_, std::move(fn)});
    return next_++;
  }
  /// Removes one listener; false when the id is unknown or already removed.
  bool Remove(ListenerHandle id) {
    for (auto& e : entries_)
      if (e.id == id && e.fn) {
        e.fn = nullptr;
        Compact();
        return true;
      }
    return false;
  }
  /// Removes every listener.
  void Clear() {
    for (auto& e : entries_) e.fn = nullptr;
    Compact();
  }
  /// Listeners still registered.
  size_t Count() const {
    size_t n = 0;
    for (const auto& e : entries_) n += e.fn ? 1 : 0;
    return n;
  }
  /// Calls every listener registered before this call, in the order added.
  void Invoke(Args... args) {
    ++invoking_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      if (!entries_[i].fn) continue;
      Fn fn = entries_[i].fn;  // a copy: the listener may remove itself
      fn(args...);
    }
    --invoking_;
    Compact();
  }

 private:
  struct Entry {
    ListenerHandle id;
    Fn fn;
  };
  void Compact() {
    if (invoking_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
  }
  std::vector<Entry> entries_;
  ListenerHandle next_ = 1;
  int invoking_ = 0;
};

}  // namespace nw::ui

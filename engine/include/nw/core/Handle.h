#pragma once
// Generation-checked handles. Every object and component owns a slot in its world's SlotTable; a
// handle remembers the slot index and the generation it saw, so it reads as empty once the target
// is destroyed (the slot's generation moves on) instead of dangling.
#include <cstdint>
#include <functional>
#include <vector>

#include "nw/core/SlotAllocator.h"

namespace nw {

class SlotTable;

/// Base of everything a handle can point at (objects and components). Not for direct use.
class Slotted {
 public:
  Slotted() = default;
  Slotted(const Slotted&) = delete;
  Slotted& operator=(const Slotted&) = delete;

 protected:
  ~Slotted() = default;

 private:
  friend class SlotTable;
  template <class T>
  friend class Handle;
  const SlotTable* table_ = nullptr;
  SlotId slot_;
};

/// The targets of a World's handles, by slot. Handles must not outlive the world they came from.
class SlotTable {
 public:
  /// Gives `target` a fresh slot; its handles become valid.
  void Acquire(Slotted& target);
  /// Frees the slot of `target`; every handle to it reads as empty from now on.
  void Release(Slotted& target);
  /// The target of `id`, which this table handed out (a handle's), or nullptr once it is released.
  Slotted* Get(SlotId id) const { return Holds(id) ? targets_[id.index] : nullptr; }
  /// Number of live slots.
  size_t LiveCount() const { return slots_.LiveCount(); }

 private:
  template <class T>
  friend class Handle;
  /// Whether the slot of `id` (handed out here) still holds the target it was handed out for. Handles
  /// are read everywhere many times a frame, so this is one comparison.
  bool Holds(SlotId id) const { return slots_.IsStillLive(id); }

  SlotAllocator slots_;
  std::vector<Slotted*> targets_;  // by slot index; null while free
};

/// A weak, generation-checked reference to an object or component of type T.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: reads naturally as "no target"
  /// A handle to a live target (nullptr gives an empty handle).
  Handle(T* target) {  // NOLINT: implicit so code can pass pointers where handles are kept
    if (target) {
      const Slotted& s = *target;
      table_ = s.table_;
      slot_ = s.slot_;
    }
  }
  /// Widening from a handle of a derived type.
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
      : Handle(static_cast<T*>(other.Get())) {}  // NOLINT

  /// The target, or nullptr once it is destroyed.
  T* Get() const {
    if (!table_ || !table_->Holds(slot_)) return nullptr;
    return &static_cast<T&>(*table_->targets_[slot_.index]);  // held, so never null
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsEmpty() const { return Get() == nullptr; }
  void Reset() { *this = Handle(); }

  /// Same target (two empty handles compare equal).
  bool operator==(const Handle& o) const {
    const bool a = Get() != nullptr, b = o.Get() != nullptr;
    if (!a || !b) return a == b;
    return table_ == o.table_ && slot_ == o.slot_;
  }
  bool operator==(const T* p) const { return Get() == p; }
  size_t Hash() const { return (size_t(slot_.index) << 32) ^ slot_.generation; }

 private:
  const SlotTable* table_ = nullptr;
  SlotId slot_;
};

/// Downcast of a component handle; empty when the target is gone or not a U.
template <class U, class T>
Handle<U> HandleCast(const Handle<T>& h) {
  return Handle<U>(dynamic_cast<U*>(h.Get()));
}

}  // namespace nw

template <class T>
struct std::hash<nw::Handle<T>> {
  size_t operator()(const nw::Handle<T>& h) const { return h.Hash(); }
};

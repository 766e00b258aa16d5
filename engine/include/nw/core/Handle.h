#pragma once
// Generation-checked handles. Every object and component owns a slot in its world's SlotTable; a
// handle remembers the slot index and the generation it saw, so it reads as empty once the target
// is destroyed (the slot's generation moves on) instead of dangling.
#include <cstdint>
#include <functional>
#include <vector>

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
  uint32_t slotIndex_ = 0;
  uint32_t slotGeneration_ = 0;
};

/// Index + generation table owned by a World. Handles must not outlive the world they came from.
class SlotTable {
 public:
  /// Gives `target` a fresh slot; its handles become valid.
  void Acquire(Slotted& target);
  /// Frees the slot of `target`; every handle to it reads as empty from now on.
  void Release(Slotted& target);
  /// The live target at (index, generation), or nullptr.
  Slotted* Get(uint32_t index, uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == generation ? s.target : nullptr;
  }
  /// Number of live slots.
  size_t LiveCount() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    Slotted* target = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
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
      index_ = s.slotIndex_;
      generation_ = s.slotGeneration_;
    }
  }
  /// Widening from a handle of a derived type.
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
      : Handle(static_cast<T*>(other.Get())) {}  // NOLINT

  /// The target, or nullptr once it is destroyed.
  T* Get() const {
    if (!table_) return nullptr;
    Slotted* s = table_->Get(index_, generation_);
    return s ? static_cast<T*>(s) : nullptr;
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
    return table_ == o.table_ && index_ == o.index_ && generation_ == o.generation_;
  }
  bool operator==(const T* p) const { return Get() == p; }
  size_t Hash() const { return (size_t(index_) << 32) ^ generation_; }

 private:
  const SlotTable* table_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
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

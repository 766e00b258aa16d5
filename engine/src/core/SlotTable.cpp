#include "nw/core/Handle.h"

namespace nw {

void SlotTable::Acquire(Slotted& target) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  s.target = &target;
  target.table_ = this;
  target.slotIndex_ = index;
  target.slotGeneration_ = s.generation;
}

void SlotTable::Release(Slotted& target) {
  if (target.table_ != this) return;
  Slot& s = slots_[target.slotIndex_];
  if (s.target != &target || s.generation != target.slotGeneration_) return;
  s.target = nullptr;
  ++s.generation;  // every outstanding handle now misses
  free_.push_back(target.slotIndex_);
  target.table_ = nullptr;
}

}  // namespace nw

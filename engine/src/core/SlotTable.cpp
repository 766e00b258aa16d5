/*
 * Ties each object to a slot and clears the slot's pointer on release.
 */
#include "nw/core/Handle.h"

namespace nw {

void SlotTable::Acquire(Slotted& target) {
  const SlotId id = slots_.Acquire();
  if (id.index >= targets_.size()) targets_.resize(slots_.SlotCount(), nullptr);
  targets_[id.index] = &target;
  target.table_ = this;
  target.slot_ = id;
}

void SlotTable::Release(Slotted& target) {
  // A second release stops here, since the first one cleared table_.
  if (target.table_ != this || targets_[target.slot_.index] != &target) return;
  if (!slots_.Release(target.slot_)) return;
  targets_[target.slot_.index] = nullptr;  // every outstanding handle now misses
  target.table_ = nullptr;
}

}  // namespace nw

#pragma once
// The engine's one slot allocator: indices handed out from a free list, each with a generation, so that
// storage can give out small weak ids (object and component handles, tweens, draw slots, voices). A freed
// index is reused (the most recently freed first) and its generation moves on, so an id from the slot's
// earlier life never reads as live again.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nw {

/// One slot's id: index + generation. The default id names no slot.
struct SlotId {
  uint32_t index = 0;
  uint32_t generation = 0;
  /// Was handed out by an allocator (it may have been released since).
  explicit operator bool() const { return generation != 0; }
  bool operator==(const SlotId&) const = default;
};

/// Free list + generations. It keeps no payload: its owner stores one element per slot in its own
/// storage indexed by SlotId::index, sized SlotCount().
class SlotAllocator {
 public:
  /// A live slot: a freed one when there is one, else a new index (== the old SlotCount()).
  SlotId Acquire() {
    if (!free_.empty()) {
      const uint32_t index = free_.back();
      free_.pop_back();
      return {index, ++generations_[index]};
    }
    generations_.push_back(1);
    return {static_cast<uint32_t>(generations_.size() - 1), 1};
  }
  /// Frees the slot `id` names; false, changing nothing, when `id` is stale, empty or not from here.
  bool Release(SlotId id) {
    if (!IsLive(id)) return false;
    ++generations_[id.index];
    free_.push_back(id.index);
    return true;
  }
  /// Whether `id` names a slot that is live now.
  bool IsLive(SlotId id) const {
    // Odd generations are live and even ones free: Acquire and Release each move a slot's on by one.
    return id.index < generations_.size() && generations_[id.index] == id.generation && (id.generation & 1u);
  }
  /// IsLive for an id this allocator handed out, whose index is in range and whose generation was live:
  /// it is live still while its slot's generation has not moved on.
  bool IsStillLive(SlotId issued) const { return generations_[issued.index] == issued.generation; }
  /// Slots made so far, live and free: the size of the owner's storage.
  size_t SlotCount() const { return generations_.size(); }
  /// Slots live now.
  size_t LiveCount() const { return generations_.size() - free_.size(); }

 private:
  std::vector<uint32_t> generations_;
  std::vector<uint32_t> free_;
};

}  // namespace nw

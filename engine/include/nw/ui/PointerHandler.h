#pragma once
// What the event system tells widgets about pointers (the mouse and every finger, each on its own).
#include <cstdint>

#include "nw/core/Math.h"

namespace nw::ui {

/// The pointer id of the mouse; touches use their finger ids.
inline constexpr int64_t kMousePointerId = -1;

/// One pointer's event.
struct PointerEvent {
  int64_t pointerId = kMousePointerId;  ///< kMousePointerId or the finger id
  bool touch = false;                   ///< a finger rather than the mouse
  Vec2 position;                        ///< designed-screen pixels, origin top-left, y down
  Vec2 delta;                           ///< movement since the last event of this pointer, pixels, y down
  Vec2 pressPosition;                   ///< where the pointer went down, pixels
  bool cancelled = false;               ///< the press ended without a release (system cancel, drag took over)
};

/// Direction of a navigation move (arrow keys, d-pad).
enum class MoveDirection { Left, Right, Up, Down };

/// Implemented by components that take pointer input. The event system finds, from the topmost graphic
/// under a pointer upwards, the first active and enabled handler that accepts pointers.
class PointerHandler {
 public:
  /// Handlers are destroyed through their components.
  virtual ~PointerHandler() = default;
  /// Whether it takes pointers now (a widget that is not interactable lets them reach its parents).
  virtual bool AcceptsPointer() const { return true; }
  /// Whether it takes drags (else a drag goes to the nearest handler above that does).
  virtual bool HandlesDrag() const { return false; }
  /// The pointer came over it.
  virtual void OnPointerEnter(const PointerEvent&) {}
  /// The pointer left it.
  virtual void OnPointerExit(const PointerEvent&) {}
  /// A press began on it.
  virtual void OnPointerDown(const PointerEvent&) {}
  /// The press that began on it ended (released anywhere, or cancelled).
  virtual void OnPointerUp(const PointerEvent&) {}
  /// Released over it after a press on it.
  virtual void OnPointerClick(const PointerEvent&) {}
  /// A drag starts (the pointer moved past the drag threshold).
  virtual void OnBeginDrag(const PointerEvent&) {}
  /// The dragging pointer moved.
  virtual void OnDrag(const PointerEvent&) {}
  /// The drag ended.
  virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace nw::ui

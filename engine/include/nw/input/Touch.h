#pragma once
// One finger on a touch screen.
#include <cstdint>

#include "nw/core/Math.h"

namespace nw {

/// What happened to a touch in the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int64_t fingerId = 0;  ///< stable for the life of the touch
  Vec2 position;         ///< designed-screen pixels, origin top-left
  Vec2 deltaPosition;    ///< movement during this frame, pixels
  TouchPhase phase = TouchPhase::Began;
  float timeSinceChange = 0;  ///< real seconds since the touch last changed before this frame's change
                              ///< (0 in the frame it began)
};

}  // namespace nw

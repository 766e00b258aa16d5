#pragma once
// Collider outlines for a debug overlay, in world units; the caller draws them.
#include <vector>

#include "nw/core/Math.h"

namespace nw {

/// Line segments and circles outlining every simulated collider.
struct PhysicsDebugShapes {
  struct Segment {
    Vec2 a, b;
    Color color;
  };
  struct Circle {
    Vec2 center;
    float radius = 0;
    Color color;
  };
  std::vector<Segment> segments;
  std::vector<Circle> circles;

  /// Outline colours: dynamic, asleep, kinematic, static, trigger.
  static constexpr Color kDynamic{0.4f, 0.9f, 0.4f, 1}, kAsleep{0.5f, 0.6f, 0.5f, 1},
      kKinematic{0.4f, 0.6f, 1, 1}, kStatic{0.7f, 0.7f, 0.7f, 1}, kTrigger{1, 0.85f, 0.2f, 1};
};

}  // namespace nw

#pragma once
// What a solid contact looks like to one of the two objects that touch.
#include <array>

#include "nw/core/Handle.h"
#include "nw/core/Math.h"

namespace nw {

class Collider;
class Rigidbody2D;

/// One solid contact as seen from one side: "this" is the receiving object's collider.
struct Contact {
  /// The receiving object's collider.
  Handle<Collider> collider;
  /// The collider touched (empty once it is destroyed).
  Handle<Collider> otherCollider;
  /// The other collider's body; empty for scenery that has no Rigidbody2D.
  Handle<Rigidbody2D> otherBody;
  /// Unit normal pointing from the other collider towards this one (zero on an end report).
  Vec2 normal;
  /// Contact points in world units; only the first `pointCount` are set (none on an end report).
  std::array<Vec2, 2> points{};
  /// Number of valid entries in `points` (0 to 2).
  int pointCount = 0;
  /// This body's velocity minus the other's when the contact was found, in world units per second.
  Vec2 relativeVelocity;
};

}  // namespace nw

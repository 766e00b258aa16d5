#pragma once
// How a minion moves once it is first alive: the minion hands its target position to the behaviour on
// its object. This base leaves the minion where it was put; the bat flight, the obstacle drop and the
// patrol path override it.
#include "nw/core/Component.h"
#include "nw/core/Math.h"

namespace nightwick {

/// The movement a minion starts once; see the file comment.
class MinionMoveBehaviour : public nw::Component {
 public:
  /// Starts the movement towards `targetPosition` (world units); the base does nothing.
  virtual void MoveToTargetPosition(nw::Vec3 targetPosition);
};

}  // namespace nightwick

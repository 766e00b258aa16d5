#pragma once
// A summoned obstacle's fall: it slides down from above the screen onto the marked spot, shows that it
// is about to tip ("DropReady") with a thud, and from then on falls under gravity like any loose body.
#include "actors/MinionMoveBehaviour.h"

namespace nightwick {

/// Drops the obstacle onto its target; see the file comment.
class ObstacleDropBehaviour : public MinionMoveBehaviour {
 public:
  /// Seconds from the start position down to the target.
  static constexpr float DROP_DURATION = 1.0f;
  /// Animator state played on arrival.
  static constexpr const char* ANIMATION_STATE_DROP_READY = "DropReady";

  /// Logs "ObstacleDropBehaviour: Drop" and moves the object to `targetPosition` (world units) in game
  /// time; on arrival landed().
  void MoveToTargetPosition(nw::Vec3 targetPosition) override;

 private:
  /// Plays "DropReady", lets gravity take the body and plays the landing sound.
  void landed();
};

}  // namespace nightwick

#pragma once
// A summoned bat's flight: first up or down to its row, then straight across the screen to the side
// the summoner chose.
#include "actors/MinionMoveBehaviour.h"

namespace nightwick {

/// Rises or drops to the target's height, then crosses to the target's x; see the file comment.
class BatMoveBehaviour : public MinionMoveBehaviour {
 public:
  /// Seconds to reach the target's height.
  static constexpr float RISE_DURATION = 2.0f;
  /// Seconds to cross to the target's x.
  static constexpr float CROSS_DURATION = 10.0f;

  /// Starts the two moves in world space, in game time; they end with the bat's object.
  void MoveToTargetPosition(nw::Vec3 targetPosition) override;
};

}  // namespace nightwick

#pragma once
// Laser beams stand in rows centred on the hero's height, across the middle of the stage.
#include "actors/SummonSkillBehaviour.h"

namespace nightwick {

/// The lasers' position strategy; see the file comment.
class SummonLaser : public SummonSkillBehaviour {
 public:
  /// As the bats: a column of `count` rows centred on the target's height.
  void PreparePositions(int32_t count, Actor* target, nw::Vec3 castPosition) override;
  /// The cast point.
  nw::Vec3 GetAlertPosition(int32_t idx) override;
  /// Row `idx` at x 0.
  nw::Vec3 GetStartPosition(int32_t idx) override;
  /// The cast point.
  nw::Vec3 GetTargetPosition(int32_t idx) override;
};

}  // namespace nightwick

#pragma once
// Bats leave the boss, spread into a column of rows centred on the hero's height, then cross the screen
// towards the hero's side of the boss.
#include "actors/SummonSkillBehaviour.h"

namespace nightwick {

/// The bats' position strategy; see the file comment.
class SummonBat : public SummonSkillBehaviour {
 public:
  /// How far out the bats fly (world x, either side).
  static constexpr float FLY_OFF_X = 10.0f;

  /// A column of `count` rows, one spacing apart, centred on the target's height, at the cast point's x.
  void PreparePositions(int32_t count, Actor* target, nw::Vec3 castPosition) override;
  /// The cast point.
  nw::Vec3 GetAlertPosition(int32_t idx) override;
  /// The cast point.
  nw::Vec3 GetStartPosition(int32_t idx) override;
  /// Row `idx`, at x -10 when the target is now left of the cast point, else +10.
  nw::Vec3 GetTargetPosition(int32_t idx) override;
};

}  // namespace nightwick

#pragma once
// Falling obstacles land in a row centred on the hero, each a little higher or lower; each shows its
// marker where it will land, appears 9 to 11 units above that point and drops onto it.
#include <cstdint>
#include <vector>

#include "actors/SummonSkillBehaviour.h"

namespace nightwick {

/// The obstacles' position strategy; see the file comment.
class SummonObstacle : public SummonSkillBehaviour {
 public:
  /// Landing points further out than this (world x, either side) move this far towards the middle, once.
  static constexpr float EDGE_X = 2.5f;
  /// Landing points below this (world y) rise by whole units of LIFT until they are not.
  static constexpr float FLOOR_Y = -1.8f;
  static constexpr float LIFT = 1.0f;
  /// The random height offset of each landing point, either way.
  static constexpr float JITTER_Y = 1.0f;
  /// How far above its landing point an obstacle appears: from DROP_MIN to DROP_MAX.
  static constexpr float DROP_MIN = 9.0f;
  static constexpr float DROP_MAX = 11.0f;

  /// A landing point brought onto the stage: one shift of EDGE_X towards the middle past either edge (not
  /// a wrap), then raised above the floor.
  static nw::Vec3 KeepOnStage(nw::Vec3 p);

  /// Draws the spacing and `count` landing points in a row centred on the target.
  void PreparePositions(int32_t count, Actor* target, nw::Vec3 castPosition) override;
  /// Landing point `idx`.
  nw::Vec3 GetAlertPosition(int32_t idx) override;
  /// 9 to 11 units above landing point `idx`.
  nw::Vec3 GetStartPosition(int32_t idx) override;
  /// Landing point `idx`.
  nw::Vec3 GetTargetPosition(int32_t idx) override;

  /// The landing points of the last cast.
  const std::vector<nw::Vec3>& Positions() const { return _positions; }

 private:
  nw::Vec3 landing(int32_t idx) const;

  std::vector<nw::Vec3> _positions;
};

}  // namespace nightwick

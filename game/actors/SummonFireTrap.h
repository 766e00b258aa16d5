#pragma once
// Fire traps rise at one configured point; their marker shows at another configured point (both world
// positions set on the skill template).
#include "actors/SummonSkillBehaviour.h"

namespace nightwick {

/// The fire traps' position strategy; see the file comment.
class SummonFireTrap : public SummonSkillBehaviour {
 public:
  /// `_AlertPosition`.
  nw::Vec3 GetAlertPosition(int32_t idx) override;
  /// `_StartPosition`.
  nw::Vec3 GetStartPosition(int32_t idx) override;

  /// Serialized fields: "_AlertPosition", "_StartPosition".
  static void DescribeFields(nw::FieldTable<SummonFireTrap>& t);

  nw::Vec3 _AlertPosition{};  ///< where the marker shows (world)
  nw::Vec3 _StartPosition{};  ///< where every trap of a cast appears (world)
};

}  // namespace nightwick

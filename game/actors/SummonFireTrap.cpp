/*
 * Gives each index of a cast the same two serialized points; the heading is not overridden, so it
 * stays the base's cast point.
 */
#include "actors/SummonFireTrap.h"

namespace nightwick {

void SummonFireTrap::DescribeFields(nw::FieldTable<SummonFireTrap>& t) {
  t.Field("_AlertPosition", &SummonFireTrap::_AlertPosition)
      .Field("_StartPosition", &SummonFireTrap::_StartPosition);
}

nw::Vec3 SummonFireTrap::GetAlertPosition(int32_t) {
  return _AlertPosition;
}

nw::Vec3 SummonFireTrap::GetStartPosition(int32_t) {
  return _StartPosition;
}

}  // namespace nightwick

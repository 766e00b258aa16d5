/*
 * Spreads the start points alone by index, using the rows prepareRows sets up, so PreparePositions
 * must run before GetStartPosition is asked.
 */
#include "actors/SummonLaser.h"

namespace nightwick {

void SummonLaser::PreparePositions(int32_t count, Actor* target, nw::Vec3 castPosition) {
  prepareRows(count, target, castPosition);
}

nw::Vec3 SummonLaser::GetAlertPosition(int32_t) {
  return _castPosition;
}

nw::Vec3 SummonLaser::GetStartPosition(int32_t idx) {
  return {0, rowY(idx), _basePosition.z};
}

nw::Vec3 SummonLaser::GetTargetPosition(int32_t) {
  return _castPosition;
}

}  // namespace nightwick

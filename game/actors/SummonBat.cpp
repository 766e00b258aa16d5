#include "actors/SummonBat.h"

namespace nightwick {

void SummonBat::PreparePositions(int32_t count, Actor* target, nw::Vec3 castPosition) {
  prepareRows(count, target, castPosition);
}

nw::Vec3 SummonBat::GetAlertPosition(int32_t) {
  return _castPosition;
}

nw::Vec3 SummonBat::GetStartPosition(int32_t) {
  return _castPosition;
}

nw::Vec3 SummonBat::GetTargetPosition(int32_t idx) {
  // The side is read now, when the bat comes: the hero may have crossed under the boss since the cast.
  const float x = targetPosition().x < _castPosition.x ? -FLY_OFF_X : FLY_OFF_X;
  return {x, rowY(idx), _basePosition.z};
}

}  // namespace nightwick

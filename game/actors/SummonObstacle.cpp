/*
 * Fixes the landing points of a cast up front, so the marker and the target of an index agree; the
 * drop height is drawn later, when the start is asked for. PreparePositions has to run first, as
 * an index outside the prepared row falls back to the cast point.
 */
#include "actors/SummonObstacle.h"

#include <cmath>

#include "nw/core/Engine.h"

namespace nightwick {

nw::Vec3 SummonObstacle::KeepOnStage(nw::Vec3 p) {
  // x 3 becomes 0.5, but x 6 becomes 3.5 and stays there, since the shift is not repeated.
  if (p.x > EDGE_X)
    p.x -= EDGE_X;
  else if (p.x < -EDGE_X)
    p.x += EDGE_X;
  // A y of -3 is 1.2 too low, which rounds up to two lifts and gives -1.
  if (p.y < FLOOR_Y) {
    // Whole lifts at once: a point far below must not cost a loop per unit.
    p.y += std::ceil((FLOOR_Y - p.y) / LIFT) * LIFT;
    if (p.y < FLOOR_Y) p.y += LIFT;  // rounding
  }
  return p;
}

void SummonObstacle::PreparePositions(int32_t count, Actor* target, nw::Vec3 castPosition) {
  SummonSkillBehaviour::PreparePositions(count, target, castPosition);
  nw::Random& rng = GetEngine().Rng();
  _step = rng.Range(STEP_MIN, STEP_MAX);
  const nw::Vec3 h = targetPosition();
  const int32_t n = count > 0 ? count : 0;
  // Three obstacles with a step of 1 around x 0 start at -1 and land near -1, 0 and 1.
  _basePosition = {h.x - static_cast<float>(n - 1) * _step / 2, h.y, 0};
  _positions.assign(static_cast<size_t>(n), nw::Vec3{});
  for (int32_t i = 0; i < n; ++i) {
    const nw::Vec3 p{_basePosition.x + static_cast<float>(i) * _step,
                     _basePosition.y + rng.Range(-JITTER_Y, JITTER_Y), _basePosition.z};
    _positions[static_cast<size_t>(i)] = KeepOnStage(p);
  }
}

nw::Vec3 SummonObstacle::landing(int32_t idx) const {
  if (idx < 0 || static_cast<size_t>(idx) >= _positions.size()) return _castPosition;
  return _positions[static_cast<size_t>(idx)];
}

nw::Vec3 SummonObstacle::GetAlertPosition(int32_t idx) {
  return landing(idx);
}

nw::Vec3 SummonObstacle::GetStartPosition(int32_t idx) {
  const nw::Vec3 p = landing(idx);
  return {p.x, p.y + GetEngine().Rng().Range(DROP_MIN, DROP_MAX), p.z};
}

nw::Vec3 SummonObstacle::GetTargetPosition(int32_t idx) {
  return landing(idx);
}

}  // namespace nightwick

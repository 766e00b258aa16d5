/*
 * Keeps the state of one cast (target handle, cast point, spacing and base point) that the
 * position getters of the subclasses read. Each preparation overwrites it, so the getters answer
 * for the latest cast.
 */
#include "actors/SummonSkillBehaviour.h"

#include "actors/Actor.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"

namespace nightwick {

void SummonSkillBehaviour::PreparePositions(int32_t, Actor* target, nw::Vec3 castPosition) {
  _target = nw::Handle<Actor>(target);
  _castPosition = castPosition;
  _step = 0;
  _basePosition = castPosition;
}

nw::Vec3 SummonSkillBehaviour::GetAlertPosition(int32_t) {
  return _castPosition;
}

nw::Vec3 SummonSkillBehaviour::GetStartPosition(int32_t) {
  return _castPosition;
}

nw::Vec3 SummonSkillBehaviour::GetTargetPosition(int32_t) {
  return _castPosition;
}

nw::Vec3 SummonSkillBehaviour::targetPosition() const {
  const Actor* target = _target.Get();
  return target ? target->Object().Position() : _castPosition;
}

void SummonSkillBehaviour::prepareRows(int32_t count, Actor* target, nw::Vec3 castPosition) {
  // The qualified name matters: a virtual call would land in the override that called prepareRows
  // and recurse without end.
  SummonSkillBehaviour::PreparePositions(count, target, castPosition);
  _step = GetEngine().Rng().Range(STEP_MIN, STEP_MAX);
  const float h = targetPosition().y;
  // Three rows with a step of 1 and a target at y 2 put the base at y 1, so rowY gives 1, 2 and 3.
  _basePosition = {castPosition.x, h - static_cast<float>(count - 1) * _step / 2, 0};
}

}  // namespace nightwick

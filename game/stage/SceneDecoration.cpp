/*
 * Moves a decoration to a drawn local position, then switches its object off if it ended up too
 * low. Both steps share one delayed call, since the height check has to see the drawn position.
 */
#include "stage/SceneDecoration.h"

#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Random.h"

namespace nightwick {

void SceneDecoration::OnStart() {
  RunDelayed(0, false, [this] {
    randomPosition();
    hideInUnderground();
  });
}

void SceneDecoration::randomPosition() {
  nw::Random& random = GetEngine().Rng();
  nw::Vec3 p = Object().LocalPosition();
  // An axis whose flag is off keeps its present value and uses no random draw.
  if (_RandomX) p.x = random.Range(_RandomPositionMin.x, _RandomPositionMax.x);
  if (_RandomY) p.y = random.Range(_RandomPositionMin.y, _RandomPositionMax.y);
  Object().SetLocalPosition(p);
}

void SceneDecoration::hideInUnderground() {
  // The draw is in local units but this compares world height, so the parent's placement counts; a
  // height equal to `_UndergroundY` stays visible.
  if (_HideInUnderground && Object().Position().y < _UndergroundY) Object().SetActive(false);
}

void SceneDecoration::DescribeFields(nw::FieldTable<SceneDecoration>& t) {
  t.Field("_RandomX", &SceneDecoration::_RandomX)
      .Field("_RandomY", &SceneDecoration::_RandomY)
      .Field("_RandomPositionMin", &SceneDecoration::_RandomPositionMin)
      .Field("_RandomPositionMax", &SceneDecoration::_RandomPositionMax)
      .Field("_HideInUnderground", &SceneDecoration::_HideInUnderground)
      .Field("_UndergroundY", &SceneDecoration::_UndergroundY);
}

}  // namespace nightwick

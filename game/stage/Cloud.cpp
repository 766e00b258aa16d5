#include "stage/Cloud.h"

#include <cmath>

#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Random.h"
#include "nw/core/Time.h"

namespace nightwick {

void Cloud::initStartPosition() {
  nw::Random& random = GetEngine().Rng();
  nw::Vec3 p = Object().LocalPosition();
  p.x += random.Range(-_StartPositionSeed.x, _StartPositionSeed.x);
  p.y += random.Range(-_StartPositionSeed.y, _StartPositionSeed.y);
  Object().SetLocalPosition(p);
}

void Cloud::initSpeedAndDirection() {
  nw::Random& random = GetEngine().Rng();
  _speed = _XSpeed * (1 + random.Range(-0.2f, 0.2f));
  _direction = random.Value() < 0.5f ? 1.0f : -1.0f;
}

void Cloud::OnStart() {
  initStartPosition();
  initSpeedAndDirection();
}

void Cloud::OnUpdate() {
  const float dt = GetTime().DeltaTime();
  if (dt > 0) updatePosition(dt);
}

void Cloud::updatePosition(float delta) {
  nw::GameObject& o = Object();
  nw::Vec3 p = o.LocalPosition();
  p.x += _speed * _direction * delta;
  o.SetLocalPosition(p);
  // The world x as the world position derives it, through the parent, without deriving the rest of the
  // cloud's world transform every frame when nothing else asks for it.
  const nw::GameObject* parent = o.Parent();
  const float x = parent ? parent->TransformPoint(p).x : p.x;
  // Turn only while heading outwards, so a cloud that the new jitter leaves beyond the boundary drifts
  // back instead of being jittered again every frame.
  const bool outwards = (x > 0) == (_direction > 0);
  if (std::fabs(x) > _XBoundary && outwards) {
    initStartPosition();
    initSpeedAndDirection();
    _direction = o.LocalPosition().x > 0 ? -1.0f : 1.0f;
  }
}

void Cloud::DescribeFields(nw::FieldTable<Cloud>& t) {
  t.Field("_XBoundary", &Cloud::_XBoundary)
      .Field("_StartPositionSeed", &Cloud::_StartPositionSeed)
      .Field("_XSpeed", &Cloud::_XSpeed);
}

}  // namespace nightwick

#include "actors/MoveBehaviour.h"

#include <cmath>

#include "nw/core/GameObject.h"
#include "nw/physics/Physics.h"
#include "nw/physics/Rigidbody2D.h"

namespace nightwick {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// The object's rotation turns local axes into world axes; the hero never rotates, but a tilted mover
// keeps "forward" along its own x axis.
nw::Vec2 Rotate(nw::Vec2 v, float degrees) {
  const float r = degrees * kDegToRad;
  // The sine of a zero angle is that zero (sign kept) and its cosine 1, exactly: an unturned mover, the
  // hero every frame, skips the library calls and gets the same bits.
  const float c = r == 0 ? 1.0f : std::cos(r), s = r == 0 ? r : std::sin(r);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

float Sign(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

}  // namespace

void MoveBehaviour::DescribeFields(nw::FieldTable<MoveBehaviour>& t) {
  t.Field("_JumpForceScale", &MoveBehaviour::_JumpForceScale)
      .Field("_MoveForceScale", &MoveBehaviour::_MoveForceScale)
      .Field("_AutoMove", &MoveBehaviour::_AutoMove)
      .Field("_AutoMoveDirection", &MoveBehaviour::_AutoMoveDirection)
      .Field("_MaxForwardSpeed", &MoveBehaviour::_MaxForwardSpeed)
      .Field("_GravityScale", &MoveBehaviour::_GravityScale)
      .Field("_DashForceScale", &MoveBehaviour::_DashForceScale)
      .Field("_DashSpeedScale", &MoveBehaviour::_DashSpeedScale)
      .Field("_DashEnabled", &MoveBehaviour::_DashEnabled);
}

void MoveBehaviour::OnStart() {
  _rigidbody = Object().GetComponent<nw::Rigidbody2D>();
}

// Small enough to inline into the routines here (the hero moves and the speed is limited every step);
// the search stays out of line.
inline nw::Rigidbody2D* MoveBehaviour::body() {
  if (nw::Rigidbody2D* rb = _rigidbody.Get()) return rb;
  return findBody();
}

[[gnu::noinline]] nw::Rigidbody2D* MoveBehaviour::findBody() {
  // The hero may steer before this component's first frame has run.
  _rigidbody = Object().GetComponent<nw::Rigidbody2D>();
  return _rigidbody.Get();
}

float MoveBehaviour::MoveSpeed() const {
  float speed = _MaxForwardSpeed;
  if (_DashEnabled) speed *= _DashForceScale;
  return speed * _speedScale;
}

float MoveBehaviour::SpeedLimit() const {
  return _MaxForwardSpeed * (_DashEnabled ? _DashSpeedScale : 1.0f) * _speedScale;
}

nw::Vec2 MoveBehaviour::JumpForce() const {
  const nw::Physics* physics = nw::Physics::Of(*this);
  const nw::Vec2 gravity = physics ? physics->Gravity() : nw::Vec2(0, -9.81f);
  return -gravity * (_GravityScale * _speedScale * _JumpForceScale);
}

void MoveBehaviour::Move(float dir) {
  nw::Rigidbody2D* rb = body();
  if (!rb) return;
  const nw::Vec2 v = rb->LinearVelocity();
  rb->SetLinearVelocity({Sign(dir) * MoveSpeed(), v.y});
}

void MoveBehaviour::Jump() {
  nw::Rigidbody2D* rb = body();
  if (!rb) return;
  const float rotation = Object().Rotation();
  nw::Vec2 local = Rotate(rb->LinearVelocity(), -rotation);
  local.y = 0;  // a jump always starts from rest vertically, in mid-air too
  rb->SetLinearVelocity(Rotate(local, rotation));
  rb->AddForce(JumpForce(), nw::ForceMode::Force, nw::Space::World);
}

void MoveBehaviour::OnUpdate() {
  if (_AutoMove) Move(_AutoMoveDirection);
  nw::Rigidbody2D* rb = body();
  if (!rb) return;
  const float rotation = Object().Rotation();
  nw::Vec2 local = Rotate(rb->LinearVelocity(), -rotation);
  const float limit = SpeedLimit();
  if (std::fabs(local.x) <= limit) return;
  local.x = limit * Sign(local.x);
  rb->SetLinearVelocity(Rotate(local, rotation));
}

}  // namespace nightwick

#pragma once
// Turns a horizontal direction into the hero body's horizontal speed, starts jumps and keeps the
// horizontal speed under a limit that the speed scale (the boss's curse) and dashing change.
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"

namespace nw {
class Rigidbody2D;
}

namespace nightwick {

/// Horizontal movement, jumps and the speed limit of the body on the same object.
class MoveBehaviour : public nw::Component {
 public:
  /// Multiplier of every speed and of the jump force (1 normally; the speed curse changes it).
  float SpeedScale() const { return _speedScale; }
  /// Sets the speed scale; it stays until written again.
  void SetSpeedScale(float scale) { _speedScale = scale; }

  /// Sets the horizontal speed from the sign of `dir` (world units per second; no acceleration), keeping
  /// the vertical speed.
  void Move(float dir);
  /// Drops the vertical part of the velocity and pushes the body against gravity for the coming physics
  /// step (a continuous force, so the rise depends on the body's mass and the step length).
  void Jump();
  /// Switches dashing on or off.
  void Dash(bool enableDash) { _DashEnabled = enableDash; }

  /// The horizontal speed a Move in direction +1 gives now (world units per second).
  float MoveSpeed() const;
  /// The current horizontal speed limit (world units per second).
  float SpeedLimit() const;
  /// The jump force of Jump() for the current gravity and speed scale (newtons, world axes).
  nw::Vec2 JumpForce() const;

  /// Serialized fields: "_JumpForceScale", "_MoveForceScale", "_AutoMove", "_AutoMoveDirection",
  /// "_MaxForwardSpeed", "_GravityScale", "_DashForceScale", "_DashSpeedScale", "_DashEnabled".
  static void DescribeFields(nw::FieldTable<MoveBehaviour>& t);

  float _JumpForceScale = 10;    ///< multiplier of the jump force
  float _MoveForceScale = 1;     ///< kept for content; nothing reads it
  bool _AutoMove = false;        ///< move by itself every frame
  float _AutoMoveDirection = 1;  ///< direction of the auto-move
  float _MaxForwardSpeed = 2;    ///< horizontal speed, world units per second
  float _GravityScale = 1;       ///< multiplier of the jump force (match the body's gravity scale)
  float _DashForceScale = 1.5f;  ///< speed multiplier while dashing
  float _DashSpeedScale = 1.5f;  ///< speed-limit multiplier while dashing
  bool _DashEnabled = false;     ///< dashing

 protected:
  void OnStart() override;
  /// Auto-move, then the speed limit.
  void OnUpdate() override;

 private:
  nw::Rigidbody2D* body();
  nw::Rigidbody2D* findBody();

  nw::Handle<nw::Rigidbody2D> _rigidbody;
  float _speedScale = 1;
};

}  // namespace nightwick

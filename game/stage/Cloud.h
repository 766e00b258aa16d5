#pragma once
// A cloud that drifts from side to side at its own speed and turns back beyond a boundary.
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Math.h"

namespace nightwick {

/// A drifting cloud; see the file comment.
class Cloud : public nw::Component {
 public:
  /// Drawn speed, world units per second.
  float Speed() const { return _speed; }
  /// +1 drifting right, −1 left.
  float Direction() const { return _direction; }

  /// Jitters the start position and draws speed and direction.
  void OnStart() override;
  /// Drifts by the frame's game time (nothing while time stands still).
  void OnUpdate() override;

  /// Serialized fields: "_XBoundary", "_StartPositionSeed", "_XSpeed".
  static void DescribeFields(nw::FieldTable<Cloud>& t);

  float _XBoundary = 6;                     ///< world |x| beyond which the cloud turns back
  nw::Vec2 _StartPositionSeed{0.1f, 0.1f};  ///< jitter range, world units
  float _XSpeed = 0.1f;                     ///< base speed, world units per second

 private:
  void initStartPosition();
  void initSpeedAndDirection();
  void updatePosition(float delta);

  float _speed = 0;
  float _direction = 1;
};

}  // namespace nightwick

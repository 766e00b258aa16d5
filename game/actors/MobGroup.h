#pragma once
// A group of patrolling mobs placed together in hard mode. When the group is made it draws once for
// all its members: they walk their loops forwards, ping-pong, or walk their loops backwards, all alike,
// at one shared speed factor and with one shared wait at each point. This happens before any member
// starts its path (paths start when each member first comes alive).
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nightwick {

class PatrolBehaviour;

/// Randomises a group of patrol paths with one draw; see the file comment.
class MobGroup : public nw::Component {
 public:
  /// Below or at this draw every loop walks forwards.
  static constexpr float FORWARD_UNTIL = 0.34f;
  /// Above FORWARD_UNTIL and up to this draw the group ping-pongs; above it loops walk backwards.
  static constexpr float PINGPONG_UNTIL = 0.66f;

  /// Collects the patrols of the children when none are set, draws r, the speed factor and the wait,
  /// and applies them.
  void OnCreate() override;
  /// Applies one group draw: `r` in [0, 1] picks forwards, ping-pong or backwards (as the flags allow),
  /// every speed is multiplied by `speedFactor` and every wait becomes `delay` seconds.
  void Apply(float r, float speedFactor, float delay);

  /// Serialized fields: "_MinionMoveBehaviours", "_RandomPingpong", "_RandomDirection", "_SpeedRateMax",
  /// "_SpeedRateMin", "_DelayMax", "_DelayMin".
  static void DescribeFields(nw::FieldTable<MobGroup>& t);

  /// The patrols randomised; when empty, every patrol found among the group's children.
  std::vector<nw::Handle<PatrolBehaviour>> _MinionMoveBehaviours;
  bool _RandomPingpong = true;   ///< the draw may make the group ping-pong
  bool _RandomDirection = true;  ///< the draw may reverse the group's loops
  float _SpeedRateMax = 1.2f;    ///< largest speed factor
  float _SpeedRateMin = 0.8f;    ///< smallest speed factor
  float _DelayMax = 1;           ///< longest wait at each point, seconds
  float _DelayMin = 0;           ///< shortest wait at each point, seconds
};

}  // namespace nightwick

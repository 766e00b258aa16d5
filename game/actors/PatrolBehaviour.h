#pragma once
// A patrolling mob's path: a loop over waypoints that repeats for as long as the mob lives, with a wait
// at every point. The waypoints may be offsets, each from the one before; a path may be walked forth
// and back (ping-pong) or, when it is a closed loop, backwards. Before each leg the mob turns to face
// where the path goes next. The path runs as one tween sequence in game time, so it stands still while
// the game is paused.
#include <vector>

#include "actors/MinionMoveBehaviour.h"
#include "nw/core/Fields.h"
#include "nw/tween/Tween.h"

namespace nightwick {

/// Walks a looping path of waypoints; see the file comment.
class PatrolBehaviour : public MinionMoveBehaviour {
 public:
  /// Most waypoints a path may have; content with more is refused (each becomes tweens of its own).
  static constexpr size_t MAX_WAY_POINTS = 64;

  /// Builds the path from the object's local position and plays it (the target is not used). Without
  /// waypoints, with more than MAX_WAY_POINTS, or with a speed that is not positive, the object stays
  /// where it is (the last two with a warning).
  void MoveToTargetPosition(nw::Vec3 targetPosition) override;

  /// The closed route the sequence walks, starting at `startPosition` (it returns from the last element
  /// to the first). With `relativePos` the waypoints are first turned, in place, into positions: each
  /// is the start plus the running sum of the offsets up to it.
  std::vector<nw::Vec3> refactRoute(nw::Vec3 startPosition, std::vector<nw::Vec3>& wayPoints,
                                    bool relativePos, bool pingpong, bool revert) const;
  /// The facing for the leg from `currentPos` towards route[`nextIdx`]: the first point met in cyclic
  /// order from `nextIdx` whose x differs from `currentPos.x` decides, +1 to the right, -1 to the left; 0
  /// when every point has the current x (a vertical path never turns).
  static int calculateFaceDirectionOnNextPos(nw::Vec3 currentPos, const std::vector<nw::Vec3>& route,
                                             size_t nextIdx);
  /// The looping sequence over the route (see the .cpp for its legs); an empty handle without waypoints
  /// or tweens. Sets the initial facing on the object.
  nw::Tween createMoveAction(nw::Vec3 startPosition, std::vector<nw::Vec3>& wayPoints, float speed,
                             bool relativePosition, bool pingpong, float delay, bool revertPath);
  /// A tween of the local position from `fromPos` to `toPos` at `speed` units per second, at an even pace.
  nw::Tween createMoveToAction(nw::Vec3 fromPos, nw::Vec3 toPos, float speed);

  /// The running path sequence (empty until the path starts).
  nw::Tween MoveAction() const { return _moveAction; }

  /// Serialized fields: "_WayPoints", "_UseRelativePosition", "_Pingpong", "_IsLoopPath", "_RevertPath",
  /// "_DelayOnArrive", "_Speed".
  static void DescribeFields(nw::FieldTable<PatrolBehaviour>& t);

  /// The waypoints (local units); offsets with `_UseRelativePosition`.
  std::vector<nw::Vec3> _WayPoints;
  /// Waypoints are offsets, each from the previous point.
  bool _UseRelativePosition = true;
  /// Walk the waypoints forth and back (wins over `_RevertPath`).
  bool _Pingpong = false;
  /// A closed path that a mob group may reverse.
  bool _IsLoopPath = true;
  /// Walk a closed path backwards.
  bool _RevertPath = false;
  /// Seconds of waiting at each point before moving on.
  float _DelayOnArrive = 0.5f;
  /// Units per second; must be positive.
  float _Speed = 1;

 private:
  nw::Tween _moveAction;
};

}  // namespace nightwick

/*
 * Turns a list of waypoints into one endlessly repeating tween sequence that moves and mirrors the
 * object. Starting it checks the settings, lays out a closed route, and adds for each leg a turn
 * if needed, a wait and an even move. Facing is worked out while the sequence is built, so the
 * turns played later just flip the x scale and rely on each lap beginning with the same facing.
 */
#include "actors/PatrolBehaviour.h"

#include <cmath>

#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/tween/Tweens.h"

namespace nightwick {

void PatrolBehaviour::DescribeFields(nw::FieldTable<PatrolBehaviour>& t) {
  t.Field("_WayPoints", &PatrolBehaviour::_WayPoints)
      .Field("_UseRelativePosition", &PatrolBehaviour::_UseRelativePosition)
      .Field("_Pingpong", &PatrolBehaviour::_Pingpong)
      .Field("_IsLoopPath", &PatrolBehaviour::_IsLoopPath)
      .Field("_RevertPath", &PatrolBehaviour::_RevertPath)
      .Field("_DelayOnArrive", &PatrolBehaviour::_DelayOnArrive)
      .Field("_Speed", &PatrolBehaviour::_Speed);
}

void PatrolBehaviour::MoveToTargetPosition(nw::Vec3) {
  if (_Pingpong) _RevertPath = false;
  // Written as a negation so that NaN is refused along with zero and negative speeds;
  // createMoveToAction() divides by this value.
  if (!(_Speed > 0)) {
    if (!_WayPoints.empty())
      nw::Log::Warning("PatrolBehaviour on [{0}]: speed {1} is not positive, the path stays still",
                       Object().Name(), _Speed);
    return;
  }
  if (_WayPoints.size() > MAX_WAY_POINTS) {
    nw::Log::Warning(
        "PatrolBehaviour on [{0}]: {1} waypoints, more than the {2} a path may have; the path stays still",
        Object().Name(), _WayPoints.size(), MAX_WAY_POINTS);
    return;
  }
  const nw::Vec3 start = Object().LocalPosition();
  // The earlier sequence loops without end, so it must be killed or two would move the same
  // object.
  _moveAction.Kill();
  _moveAction = createMoveAction(start, _WayPoints, _Speed, _UseRelativePosition, _Pingpong, _DelayOnArrive,
                                 _RevertPath);
  // The offsets are positions now; a second start must not add them up again.
  _UseRelativePosition = false;
  _moveAction.Play();
}

std::vector<nw::Vec3> PatrolBehaviour::refactRoute(nw::Vec3 start, std::vector<nw::Vec3>& wayPoints,
                                                   bool relativePos, bool pingpong, bool revert) const {
  if (relativePos) {
    nw::Vec3 at = start;
    for (nw::Vec3& w : wayPoints) {
      // From start (1, 0), offsets (2, 0) and (0, 3) become (3, 0) and (3, 3).
      at = at + w;
      w = at;
    }
  }
  std::vector<nw::Vec3> route;
  const size_t n = wayPoints.size();
  // Leaves before n - 1 below could wrap around on an empty list.
  if (n == 0) return route;
  route.reserve(2 * n + 1);
  route.push_back(start);
  const nw::Vec3& last = wayPoints[n - 1];
  // A loop drawn back onto its start does not stop there twice.
  const bool closed = last == start;
  if (pingpong) {
    route.insert(route.end(), wayPoints.begin(), wayPoints.end());
    // From start S, waypoints A, B, C give S, A, B, C, B, A; the step from the last element to the
    // first closes the lap. Testing before the decrement lets the unsigned index reach 0 without
    // wrapping inside the loop.
    for (size_t i = n - 1; i-- > 0;) route.push_back(wayPoints[i]);
  } else if (!revert) {
    route.insert(route.end(), wayPoints.begin(), closed ? wayPoints.end() - 1 : wayPoints.end());
  } else {
    // Waypoints A, B, C give S, C, B, A. If C equals S it is skipped, leaving S, B, A.
    for (size_t i = closed ? n - 1 : n; i-- > 0;) route.push_back(wayPoints[i]);
  }
  return route;
}

int PatrolBehaviour::calculateFaceDirectionOnNextPos(nw::Vec3 currentPos, const std::vector<nw::Vec3>& route,
                                                     size_t nextIdx) {
  // The first differing point met is normally the leg's own target, so the mob turns towards where it
  // is going; points straight above or below are passed over.
  const size_t n = route.size();
  // The search wraps past the end of the route. From x 0, with x 0, 0 and -2 ahead, the third
  // point decides and the result is -1.
  for (size_t k = 0; k < n; ++k) {
    const nw::Vec3& p = route[(nextIdx + k) % n];
    if (p.x == currentPos.x) continue;
    return p.x > currentPos.x ? 1 : -1;
  }
  return 0;
}

nw::Tween PatrolBehaviour::createMoveToAction(nw::Vec3 fromPos, nw::Vec3 toPos, float speed) {
  nw::Tweens* tweens = nw::Tweens::Of(GetEngine());
  if (!tweens) return {};
  const nw::Vec3 d = toPos - fromPos;
  const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // A distance of 3 at speed 2 takes 1.5 seconds. Local space matches the start, which was read
  // from the local position.
  return tweens->Move(Object(), toPos, distance / speed, nw::TweenSpace::Local).SetEase(nw::Ease::Linear);
}

nw::Tween PatrolBehaviour::createMoveAction(nw::Vec3 start, std::vector<nw::Vec3>& wayPoints, float speed,
                                            bool relativePosition, bool pingpong, float delay,
                                            bool revertPath) {
  nw::Tweens* tweens = nw::Tweens::Of(GetEngine());
  if (wayPoints.empty() || !tweens) return {};
  const std::vector<nw::Vec3> route = refactRoute(start, wayPoints, relativePosition, pingpong, revertPath);
  nw::Tween sequence = tweens->Sequence().SetTarget(&Object());

  // A patrol on the right half starts facing left, one on the left half faces right.
  nw::GameObject& self = Object();
  nw::Vec3 scale = self.LocalScale();
  // Keeps the object's width and changes only its sign; a zero width becomes 1, since zero cannot
  // show a facing.
  const float size = scale.x != 0 ? std::fabs(scale.x) : 1.0f;
  const float initialFacing = start.x >= 0 ? -1.0f : 1.0f;
  scale.x = initialFacing * size;
  self.SetLocalScale(scale);

  // Tracks the facing the object will have at this point of playback, not the one it has now.
  int facing = static_cast<int>(initialFacing);
  auto turn = [&self] {
    nw::Vec3 s = self.LocalScale();
    s.x = -s.x;
    self.SetLocalScale(s);
  };
  auto leg = [&](size_t toIdx) {
    // Adding the size first keeps the unsigned index from wrapping: for leg 0 of 4 points, (0 + 4
    // - 1) % 4 is 3, the last point.
    const nw::Vec3 from = route[(toIdx + route.size() - 1) % route.size()];
    const nw::Vec3 to = route[toIdx];
    const int heading = calculateFaceDirectionOnNextPos(from, route, toIdx);
    nw::Log::Debug("({0:F2},{1:F2}) -> ({2:F2},{3:F2}) [{5}->{4}]", from.x, from.y, to.x, to.y, heading,
                   facing);
    if (heading != 0 && heading != facing) {
      sequence.AppendCallback(turn);
      facing = heading;
    }
    // The wait follows the turn, so the mob already faces its next way while it stands; the first
    // leg waits too.
    sequence.AppendInterval(delay);
    sequence.Append(createMoveToAction(from, to, speed));
  };
  // Starts at 1 because the object already stands on route[0].
  for (size_t k = 1; k < route.size(); ++k) leg(k);
  leg(0);  // the closing leg, back to the start
  // A lap may hold an odd number of turns. Starting at x 2 the mob faces left; going left and then
  // back right takes one turn and ends facing right. Without this reset the next lap's turn would
  // flip it the wrong way.
  sequence.AppendCallback([&self, initialFacing, size] {
    nw::Vec3 s = self.LocalScale();
    s.x = initialFacing * size;
    self.SetLocalScale(s);
  });
  // Each lap ends on the start, so the next one begins where this one left off.
  sequence.SetLoops(-1, nw::LoopType::Restart);
  return sequence;
}

}  // namespace nightwick

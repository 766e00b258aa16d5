// Patrol paths: the route built from relative, ping-pong, forward and reversed waypoints (a loop drawn
// back onto its start stops there once), the walk over time with its wait at every point, the facing
// on every leg (and none on a vertical path), and the group's one draw that makes all its members walk
// forwards, ping-pong or backwards alike.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ActorTestFixture.h"
#include "actors/MobGroup.h"
#include "actors/PatrolBehaviour.h"
#include "nw/core/GameObject.h"
#include "nw/tween/Tweens.h"

using namespace nightwick;

namespace {

using Points = std::vector<nw::Vec3>;

// Puts just x and y into the text, so z takes no part in a comparison. `std::to_string` prints six
// decimals, which hides float noise below that, and an empty route gives an empty string.
// Comparing strings also makes a failing case print both routes in full.
std::string Show(const Points& ps) {
  std::string s;
  for (const nw::Vec3& p : ps) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ") ";
  return s;
}

constexpr double kFrame = 1.0 / 64;  // exact in binary, so waits and legs end on frame boundaries

struct Patrols : actortest::ActorFixture, ::testing::Test {
  Patrols() { engine->AddModule(std::make_unique<nw::Tweens>(*engine)); }

  // Places the object before it gets its component and fills the fields afterwards; the tests then
  // start the walk themselves with `MoveToTargetPosition`. Speed and wait keep the component's
  // defaults unless a test sets them.
  PatrolBehaviour* Make(nw::Vec3 start, Points wayPoints, bool relative = false) {
    nw::GameObject* o = World().CreateObject("Patrol");
    o->SetLocalPosition(start);
    auto* p = o->AddComponent<PatrolBehaviour>();
    p->_WayPoints = std::move(wayPoints);
    p->_UseRelativePosition = relative;
    return p;
  }
  /// Runs `seconds` of game time.
  void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame)), kFrame); }
};

TEST_F(Patrols, RouteFromWaypoints) {
  const nw::Vec3 S{0, 0, 0}, A{1, 0, 0}, B{1, 1, 0}, C{0, 1, 0};
  struct Case {
    const char* what;
    nw::Vec3 start;
    Points wayPoints;
    bool relative, pingpong, revert;
    Points route;
  };
  // Relative offsets chain from the start: (3, 1) + (1, 0) = (4, 1), then + (0, 2) = (4, 3).
  // Ping-pong lists the way back without the start, because the lap closes there anyway: S, A, B,
  // A. A last point equal to the start is dropped, and reversing keeps S first and turns round the
  // rest.
  const Case cases[] = {
      {"relative offsets add up",
       {3, 1, 0},
       {{1, 0, 0}, {0, 2, 0}},
       true,
       false,
       false,
       {{3, 1, 0}, {4, 1, 0}, {4, 3, 0}}},
      {"ping-pong walks back", S, {A, B}, false, true, false, {S, A, B, A}},
      {"ping-pong ignores reverse", S, {A, B}, false, true, true, {S, A, B, A}},
      {"ping-pong of one point", S, {A}, false, true, false, {S, A}},
      {"forward", S, {A, B, C}, false, false, false, {S, A, B, C}},
      {"forward closed loop", S, {A, B, C, S}, false, false, false, {S, A, B, C}},
      {"reversed", S, {A, B, C}, false, false, true, {S, C, B, A}},
      {"reversed closed loop", S, {A, B, C, S}, false, false, true, {S, C, B, A}},
      {"relative closed loop",
       {2, 0, 0},
       {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}},
       true,
       false,
       false,
       {{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}}},
      {"no waypoints", S, {}, false, false, false, {}},
  };
  // One behaviour serves all the cases, because start, waypoints and flags are passed as arguments
  // and are not read from its fields here.
  PatrolBehaviour* p = Make(S, {});
  for (const Case& c : cases) {
    // The cases are const, so the call gets its own modifiable copy and the table stays as
    // written.
    Points wayPoints = c.wayPoints;
    EXPECT_EQ(Show(p->refactRoute(c.start, wayPoints, c.relative, c.pingpong, c.revert)), Show(c.route))
        << c.what;
  }
}

TEST_F(Patrols, WalksTheRouteWaitingAtEveryPointAndLoops) {
  // From (3, 1): offsets (1, 0) and (0, 2), half a second at each point, one unit a second. One lap:
  // wait, 1 s to (4, 1), wait, 2 s to (4, 3), wait, sqrt(5) s back to (3, 1).
  PatrolBehaviour* p = Make({3, 1, 0}, {{1, 0, 0}, {0, 2, 0}}, true);
  p->MoveToTargetPosition({});
  const float lap = 1.5f + 3 + std::sqrt(5.0f);
  EXPECT_NEAR(p->MoveAction().Duration(), lap, 1e-4);
  struct Sample {
    double at;
    float x, y;
  };
  // The times fall inside waits and legs. At 1.0 s the first 0.5 s went on waiting and the rest on
  // half a unit, so x = 3.5. At 3.0 s two waits and the first leg have used 2 s, and one more unit
  // leads up to (4, 2). The last two samples lie in the second lap and repeat the first two.
  const Sample samples[] = {{0.25, 3, 1}, {1.0, 3.5f, 1},     {1.75, 4, 1},       {3.0, 4, 2},
                            {4.25, 4, 3}, {lap - 0.01, 3, 1}, {lap + 0.25, 3, 1}, {lap + 1.0, 3.5f, 1}};
  double now = 0;
  for (const Sample& s : samples) {
    // `Run` rounds to whole frames, so a call can be off by up to half a frame, 1/128 s. At one
    // unit a second that is under 0.01 units, well inside the tolerance of 0.05.
    Run(s.at - now);
    now = s.at;
    const nw::Vec3 at = p->Object().LocalPosition();
    EXPECT_NEAR(at.x, s.x, 0.05) << "at " << s.at << " s";
    EXPECT_NEAR(at.y, s.y, 0.05) << "at " << s.at << " s";
  }
  // The offsets became positions once; the route stays the same on a second start.
  EXPECT_EQ(Show(p->_WayPoints), Show({{4, 1, 0}, {4, 3, 0}}));
}

TEST_F(Patrols, ClosedLoopWaitsOncePerPoint) {
  // A square drawn back onto its start: four points, four waits a lap (not five).
  PatrolBehaviour* p = Make({0, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}, true);
  p->_DelayOnArrive = 0.5f;
  p->MoveToTargetPosition({});
  // Four waits of 0.5 s and four legs of one unit at one unit a second make 6 s. A second stop at
  // the start would make it 6.5 s.
  EXPECT_NEAR(p->MoveAction().Duration(), 4 * 0.5f + 4, 1e-4);
}

TEST_F(Patrols, FacesWhereItWalksAndNeverTurnsOnAVerticalPath) {
  struct Case {
    const char* what;
    nw::Vec3 start;
    Points wayPoints;
    bool pingpong, revert;
    float firstFacing;
  };
  // `firstFacing` follows the half of the stage the patrol starts in, not its first leg: the
  // square loop starts at x = 0.5 facing left (-1), although it first walks right to 1.5. A turn
  // is therefore due when that leg begins.
  const Case cases[] = {
      {"right half starts facing left", {1, 0, 0}, {{-2, 0, 0}}, true, false, -1},
      {"left half starts facing right", {-1, 0, 0}, {{2, 0, 0}}, true, false, 1},
      {"square loop", {0.5f, 0, 0}, {{1.5f, 0, 0}, {1.5f, 1, 0}, {0.5f, 1, 0}}, false, false, -1},
      {"reversed square loop", {-0.5f, 0, 0}, {{0.5f, 0, 0}, {0.5f, 1, 0}, {-0.5f, 1, 0}}, false, true, 1},
      {"three columns", {-1, 0, 0}, {{0, 0, 0}, {1, 0.5f, 0}, {0, 1, 0}}, false, false, 1},
      {"vertical", {1, 0, 0}, {{1, 1, 0}, {1, 2, 0}}, true, false, -1},
  };
  for (const Case& c : cases) {
    PatrolBehaviour* p = Make(c.start, c.wayPoints);
    p->_Pingpong = c.pingpong;
    p->_RevertPath = c.revert;
    p->_Speed = 2;
    p->_DelayOnArrive = 0.25f;
    p->MoveToTargetPosition({});
    nw::GameObject& o = p->Object();
    EXPECT_FLOAT_EQ(o.LocalScale().x, c.firstFacing) << c.what << ": before moving";
    // Two laps: whenever it moves sideways, it faces the way it moves.
    const double lap = p->MoveAction().Duration();
    int sideways = 0, turns = 0;
    float lastX = o.LocalPosition().x, lastFacing = o.LocalScale().x;
    // For the first case a lap is 6 units at speed 2 plus two waits of 0.25 s, 3.5 s in all, so
    // two laps take about 448 frames. The second lap also covers the turn where the route closes.
    for (int f = 0; f < static_cast<int>(2 * lap / kFrame); ++f) {
      Frames(1, kFrame);
      const float x = o.LocalPosition().x, facing = o.LocalScale().x;
      ASSERT_FLOAT_EQ(std::fabs(facing), 1) << c.what;
      turns += facing != lastFacing;
      // A frame that ends a leg may also turn for the next one; the others must face their way.
      if (std::fabs(x - lastX) > 1e-4f && facing == lastFacing) {
        ++sideways;
        EXPECT_EQ(facing > 0, x > lastX) << c.what << " at frame " << f;
      }
      lastX = x;
      lastFacing = facing;
    }
    // The counters keep the loop from passing without having checked anything: a path with
    // sideways legs must have moved and turned at least once, while the vertical one must have
    // done neither.
    if (std::string(c.what) == "vertical") {
      EXPECT_EQ(turns, 0) << c.what;
      EXPECT_EQ(sideways, 0) << c.what;
    } else {
      EXPECT_GT(sideways, 0) << c.what;
      EXPECT_GT(turns, 0) << c.what;
    }
    // The patrol goes before the next case makes its own, so one patrol at a time is walking. `o`
    // refers to the destroyed object from here on and must not be used again.
    World().Destroy(&o);
  }
}

TEST_F(Patrols, WithoutWaypointsOrSpeedOrWithTooManyItStaysPut) {
  PatrolBehaviour* none = Make({1, 1, 0}, {});
  none->MoveToTargetPosition({});
  EXPECT_FALSE(none->MoveAction().IsActive());
  PatrolBehaviour* still = Make({1, 1, 0}, {{2, 0, 0}});
  still->_Speed = 0;
  still->MoveToTargetPosition({});
  EXPECT_FALSE(still->MoveAction().IsActive());
  // A second passes so that a walk started by mistake would show as a changed x.
  Run(1);
  EXPECT_FLOAT_EQ(still->Object().LocalPosition().x, 1);
  // This has to stop the test when nothing was logged, since `back()` on an empty vector is
  // undefined.
  ASSERT_FALSE(Lines().empty());
  EXPECT_NE(Lines().back().find("speed 0 is not positive"), std::string::npos) << Lines().back();
  // One point over the limit is refused and exactly the limit, below, is accepted, which pins the
  // boundary. The limit counts entries: these points all lie on the same spot and still count one
  // by one.
  PatrolBehaviour* endless =
      Make({1, 1, 0}, Points(PatrolBehaviour::MAX_WAY_POINTS + 1, nw::Vec3{0.1f, 0, 0}));
  endless->MoveToTargetPosition({});
  EXPECT_FALSE(endless->MoveAction().IsActive());
  EXPECT_NE(Lines().back().find("65 waypoints, more than the 64"), std::string::npos) << Lines().back();
  PatrolBehaviour* longest = Make({1, 1, 0}, Points(PatrolBehaviour::MAX_WAY_POINTS, nw::Vec3{0.1f, 0, 0}));
  longest->MoveToTargetPosition({});
  EXPECT_TRUE(longest->MoveAction().IsActive());
}

TEST_F(Patrols, OneDrawDecidesTheWholeGroup) {
  struct Case {
    float r;
    bool pingpong, loopReversed;
  };
  // Draws up to 0.34 leave the path forwards, 0.5 and 0.66 make it ping-pong, and 0.8 and 1.0
  // reverse it. Note that 0.34 is slightly more than a third and still means forwards.
  const Case cases[] = {{0.2f, false, false}, {0.34f, false, false}, {0.5f, true, false},
                        {0.66f, true, false}, {0.8f, false, true},   {1.0f, false, true}};
  for (const Case& c : cases) {
    nw::GameObject* o = World().CreateObject("Group");
    auto* group = o->AddComponent<MobGroup>();
    // The two members differ just in `_IsLoopPath`. On a draw such as 0.8 the loop is reversed,
    // while the open path ends up with both flags off and walks forwards.
    PatrolBehaviour* loop = Make({}, {{1, 0, 0}});
    PatrolBehaviour* open = Make({}, {{1, 0, 0}});
    open->_IsLoopPath = false;
    for (PatrolBehaviour* p : {loop, open}) {
      p->_Speed = 2;
      group->_MinionMoveBehaviours.emplace_back(p);
    }
    // The second argument multiplies the speed a member already has, 2 * 1.1 = 2.2, whereas the
    // third replaces its delay outright.
    group->Apply(c.r, 1.1f, 0.7f);
    for (PatrolBehaviour* p : {loop, open}) {
      EXPECT_EQ(p->_Pingpong, c.pingpong) << "r " << c.r;
      EXPECT_FLOAT_EQ(p->_Speed, 2.2f);
      EXPECT_FLOAT_EQ(p->_DelayOnArrive, 0.7f);
    }
    EXPECT_EQ(loop->_RevertPath, c.loopReversed) << "r " << c.r;
    EXPECT_FALSE(open->_RevertPath) << "an open path is never reversed";
  }
  // Without the random flags the paths keep their own choices.
  auto* fixed = World().CreateObject("Fixed")->AddComponent<MobGroup>();
  // With the flags on, a draw of 0.9 would clear `_Pingpong` and reverse this loop, so it is a
  // draw that would show if the choice were still applied.
  fixed->_RandomPingpong = fixed->_RandomDirection = false;
  PatrolBehaviour* own = Make({}, {{1, 0, 0}});
  own->_Pingpong = true;
  fixed->_MinionMoveBehaviours.emplace_back(own);
  fixed->Apply(0.9f, 1, 0);
  EXPECT_TRUE(own->_Pingpong);
  EXPECT_FALSE(own->_RevertPath);
}

TEST_F(Patrols, GroupFromTemplateSharesItsDrawAmongItsChildren) {
  // The group's component lists no members, so it has to collect them itself. D sits one level
  // deeper, under C, to show that the search goes beyond direct children.
  Write("templates/Group.json", R"({"name": "Group",
    "components": [{"type": "MobGroup", "_SpeedRateMin": 0.5, "_SpeedRateMax": 1.5, "_DelayMin": 0.2}],
    "children": [
      {"name": "A", "components": [{"type": "PatrolBehaviour", "_WayPoints": [[1, 0, 0]], "_Speed": 2}]},
      {"name": "B", "components": [{"type": "PatrolBehaviour", "_WayPoints": [[0, 1, 0]], "_Speed": 2}]},
      {"name": "C", "children": [{"name": "D", "components": [
        {"type": "PatrolBehaviour", "_WayPoints": [[-1, 0, 0]], "_Speed": 2}]}]}
    ]})");
  // The draws differ from run to run, so the checks are relations and ranges that must hold for
  // whatever was drawn; eight runs give them more than one draw to fail on.
  for (int run = 0; run < 8; ++run) {
    nw::GameObject* g = engine->Instantiate(nw::TemplateRef{"templates/Group"});
    ASSERT_NE(g, nullptr);
    g->SetActive(true);
    std::vector<PatrolBehaviour*> members;
    g->GetComponentsInChildren<PatrolBehaviour>(members, true);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(g->GetComponent<MobGroup>()->_MinionMoveBehaviours.size(), 3u);
    for (PatrolBehaviour* m : members) {
      EXPECT_FLOAT_EQ(m->_Speed, members[0]->_Speed);
      EXPECT_FLOAT_EQ(m->_DelayOnArrive, members[0]->_DelayOnArrive);
      EXPECT_EQ(m->_Pingpong, members[0]->_Pingpong);
      EXPECT_EQ(m->_RevertPath, members[0]->_RevertPath);
    }
    // Checking one member is enough after the comparisons above. The template's speed of 2 times a
    // rate from 0.5 to 1.5 gives 1 to 3.
    EXPECT_GE(members[0]->_Speed, 1.0f);
    EXPECT_LE(members[0]->_Speed, 3.0f);
    EXPECT_GE(members[0]->_DelayOnArrive, 0.2f);
    EXPECT_LE(members[0]->_DelayOnArrive, 1.0f);
    World().Destroy(g);
  }
}

}  // namespace

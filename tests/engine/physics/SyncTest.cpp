// What a step brings into the simulation: colliders that move every step still take every other change,
// colliders passed by while quiet wake wherever they stand in the lists, bodies that go leave no gap,
// and kinematic overlaps do not depend on which body finds them.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace nwtest {
namespace {

using nw::BodyType;
using nw::Vec2;
using ::testing::ElementsAre;

// A kinematic body moved a little every step, with its collider two levels below it:
// Holder / Mover (body) / Left / Part (box), and Mover / Right beside Left.
struct MovingRig {
  nw::GameObject* holder;
  nw::GameObject* mover;
  nw::GameObject* left;
  nw::GameObject* right;
  nw::GameObject* part;
  nw::BoxCollider2D* box;
};

struct MovingChange {
  const char* name;
  std::function<void(MovingRig&)> change;
  float centerFromMover;  // where the box's centre stands afterwards, in x from the mover's world x
  float halfWidth;        // the box's half width afterwards
  uint32_t layers;        // the layer bit the box answers to afterwards
  bool trigger;           // whether it is a trigger afterwards
};

void WriteField(nw::Component& c, const char* field, const nw::Json& value) {
  nw::LoadContext ctx;
  c.Type().FindField(field)->read(c, value, ctx);
}

class MovingColliderTest : public PhysicsTest, public ::testing::WithParamInterface<MovingChange> {};

TEST_P(MovingColliderTest, TakesEveryChangeMadeBesideItsMotion) {
  const MovingChange& c = GetParam();
  physics->SetGravity({0, 0});
  MovingRig rig;
  rig.holder = Object("Holder", {0, 0});
  rig.mover = Object("Mover", {0, 10}, rig.holder);
  Body(rig.mover, BodyType::Kinematic);
  rig.left = Object("Left", {-2, 0}, rig.mover);
  rig.right = Object("Right", {2, 0}, rig.mover);
  rig.part = Object("Part", {0, 0}, rig.left);
  rig.box = Box(rig.part);
  auto move = [&](int i) { rig.mover->SetLocalPosition({0.5f * static_cast<float>(i), 10}); };
  for (int i = 0; i < 4; ++i) {
    move(i);
    Steps(1);
  }
  auto hits = [&](float x, nw::QueryFilter filter = {}) {
    return physics->OverlapPoint({x, rig.part->Position().y}, filter).size();
  };
  ASSERT_EQ(hits(rig.mover->Position().x - 2), 1u);

  c.change(rig);
  move(4);  // the move comes in the same step as the change
  Steps(1);
  const float center = rig.mover->Position().x + c.centerFromMover;
  EXPECT_EQ(hits(center, {.layers = c.layers}), 1u) << "where the change put it";
  EXPECT_EQ(hits(center + c.halfWidth - 0.05f, {.layers = c.layers}), 1u) << "as wide as the change made it";
  EXPECT_EQ(hits(center + c.halfWidth + 0.05f), 0u);
  EXPECT_EQ(hits(center, {.layers = c.layers, .triggers = false}), c.trigger ? 0u : 1u);
  if (c.centerFromMover != -2) {
    EXPECT_EQ(hits(rig.mover->Position().x - 2), 0u) << "gone from where it was";
  }

  move(5);  // and it keeps following the motion from there
  Steps(1);
  EXPECT_EQ(hits(rig.mover->Position().x + c.centerFromMover, {.layers = c.layers}), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MovingColliderTest,
    ::testing::Values(MovingChange{"LayerWrittenPastItsSetter",
                                   [](MovingRig& r) { WriteField(*r.box, "_Layer", 3); }, -2, 0.5f, 1u << 3,
                                   false},
                      MovingChange{"TriggerWrittenPastItsSetter",
                                   [](MovingRig& r) { WriteField(*r.box, "_IsTrigger", true); }, -2, 0.5f, 1u,
                                   true},
                      MovingChange{"BodyScaled",
                                   [](MovingRig& r) {
                                     r.mover->SetLocalScale({2, 1, 1});
                                   },
                                   -4, 1, 1u, false},
                      MovingChange{"ScaledAboveTheBody",
                                   [](MovingRig& r) {
                                     r.holder->SetLocalScale({3, 1, 1});
                                   },
                                   -6, 1.5f, 1u, false},
                      MovingChange{"PartMovedBelowTheBody",
                                   [](MovingRig& r) {
                                     r.left->SetLocalPosition({-3, 0});
                                   },
                                   -3, 0.5f, 1u, false},
                      // The collider's own parent stays: only the chain up to the body changed.
                      MovingChange{"ArmHungUnderTheOtherArm",
                                   [](MovingRig& r) { r.left->SetParent(r.right); }, 0, 0.5f, 1u, false}),
    [](const auto& p) { return std::string(p.param.name); });

// A collider below its body, after the body carried it for some steps and then stood still long enough
// for the collider to be passed by: each change of what its shape is built from still reaches it.
struct StillAgainChange {
  const char* name;
  std::function<void(MovingRig&)> change;
  float centerFromMover;  // where the box's centre stands afterwards, in x from the mover's world x
  float halfWidth;
};

void PrintTo(const StillAgainChange& c, std::ostream* os) {
  *os << c.name;
}

class StillAgainTest : public PhysicsTest, public ::testing::WithParamInterface<StillAgainChange> {};

TEST_P(StillAgainTest, ColliderBelowTheBodyWakesForEachChange) {
  const StillAgainChange& c = GetParam();
  physics->SetGravity({0, 0});
  MovingRig rig;
  rig.holder = Object("Holder", {0, 0});
  rig.mover = Object("Mover", {0, 10}, rig.holder);
  Body(rig.mover, BodyType::Kinematic);
  rig.left = Object("Left", {-2, 0}, rig.mover);
  rig.right = Object("Right", {2, 0}, rig.mover);
  rig.part = Object("Part", {0, 0}, rig.left);
  rig.box = Box(rig.part);
  for (int i = 1; i <= 4; ++i) {
    rig.mover->SetLocalPosition({0.5f * static_cast<float>(i), 10});
    Steps(1);
  }
  Steps(3);  // standing still: passed by from here on
  auto hits = [&](float x) { return physics->OverlapPoint({x, 10}).size(); };
  ASSERT_EQ(hits(0), 1u);

  c.change(rig);
  Steps(1);
  const float center = rig.mover->Position().x + c.centerFromMover;
  EXPECT_EQ(hits(center), 1u) << "where the change put it";
  EXPECT_EQ(hits(center + c.halfWidth - 0.05f), 1u) << "as wide as the change made it";
  EXPECT_EQ(hits(center + c.halfWidth + 0.05f), 0u);
  if (std::abs(center) > 1) {
    EXPECT_EQ(hits(0), 0u) << "gone from where it was";
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, StillAgainTest,
                         ::testing::Values(StillAgainChange{"PartMoved",
                                                            [](MovingRig& r) {
                                                              r.part->SetLocalPosition({3, 0});
                                                            },
                                                            1, 0.5f},
                                           StillAgainChange{"ArmMoved",
                                                            [](MovingRig& r) {
                                                              r.left->SetLocalPosition({-5, 0});
                                                            },
                                                            -5, 0.5f},
                                           StillAgainChange{"PartScaled",
                                                            [](MovingRig& r) {
                                                              r.part->SetLocalScale({3, 1, 1});
                                                            },
                                                            -2, 1.5f},
                                           StillAgainChange{"BodyScaled",
                                                            [](MovingRig& r) {
                                                              r.mover->SetLocalScale({2, 1, 1});
                                                            },
                                                            -4, 1},
                                           StillAgainChange{"ScaledAboveTheBody",
                                                            [](MovingRig& r) {
                                                              r.holder->SetLocalScale({3, 1, 1});
                                                            },
                                                            -6, 1.5f},
                                           StillAgainChange{"BodyMovedAgain",
                                                            [](MovingRig& r) {
                                                              r.mover->SetLocalPosition({8, 10});
                                                            },
                                                            -2, 0.5f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, QuietCollidersWakeWhereverTheyStandInTheLists) {
  // More colliders than one word of awake bits holds, every third leaving so the others move down the
  // lists (with 141 the one added meanwhile moves down onto the place of a quiet one).
  constexpr int kCount = 141;
  std::vector<nw::GameObject*> boxes;
  for (int i = 0; i < kCount; ++i) {
    boxes.push_back(Object("Box" + std::to_string(i), {3.0f * static_cast<float>(i), 0}));
    Box(boxes.back());
  }
  Steps(3);  // every one found unchanged: all passed by from now on
  auto hits = [&](nw::Vec2 p) { return physics->OverlapPoint(p).size(); };
  for (int i = 0; i < kCount; i += 3) world().Destroy(boxes[static_cast<size_t>(i)]);
  // One comes as the others go: it is still to be looked at when the lists close up.
  nw::GameObject* late = Object("Late", {-10, 0});
  nw::BoxCollider2D* lateBox = Box(late);
  Steps(2);
  for (int i : {1, 62, 64, 65, 95, 97, 128, 139}) {
    boxes[static_cast<size_t>(i)]->SetLocalPosition({3.0f * static_cast<float>(i), 20});
    Steps(1);
    EXPECT_EQ(hits({3.0f * static_cast<float>(i), 20}), 1u) << "box " << i << " followed its move";
    EXPECT_EQ(hits({3.0f * static_cast<float>(i), 0}), 0u) << "box " << i;
  }
  EXPECT_EQ(hits({3.0f * 2, 0}), 1u) << "the others stay";
  EXPECT_EQ(hits({3.0f * 3, 0}), 0u) << "destroyed";

  late->SetLocalPosition({-10, 5});
  Steps(1);
  EXPECT_EQ(hits({-10, 5}), 1u);
  lateBox->SetSize({4, 1});
  Steps(1);
  EXPECT_EQ(hits({-8.2f, 5}), 1u);
}

TEST_F(PhysicsTest, BodiesThatGoLeaveTheOthersSimulated) {
  nw::GameObject* a = Object("A", {0, 10});
  nw::GameObject* b = Object("B", {5, 10});
  nw::GameObject* c = Object("C", {10, 10});
  for (nw::GameObject* o : {a, b, c}) {
    Body(o);
    Box(o);
  }
  Steps(2);
  world().Destroy(a);
  Steps(2);                                             // the lists close up behind it
  world().Destroy(c->GetComponent<nw::Rigidbody2D>());  // its collider stays, as a static one
  const float cAt = c->Position().y;
  const float bAt = b->Position().y;
  Steps(5);
  EXPECT_LT(b->Position().y, bAt) << "still falling";
  EXPECT_EQ(c->Position().y, cAt);
  EXPECT_EQ(physics->OverlapPoint({10, cAt}).size(), 1u);
  EXPECT_EQ(physics->BodyCount(), 2u);

  nw::GameObject* d = Object("D", {20, 10});
  Body(d);
  Box(d);
  Steps(5);
  EXPECT_LT(d->Position().y, 10.0f) << "a body added after the others went";
  world().Destroy(b);
  const float dAt = d->Position().y;
  Steps(2);
  EXPECT_EQ(physics->BodyCount(), 2u);
  EXPECT_LT(d->Position().y, dAt);
}

// Both bodies of a kinematic pair find it; which one is made first (and which one is the trigger) must
// not change what is reported.
struct KinematicPair {
  bool triggerMadeFirst;
};

class KinematicPairTest : public PhysicsTest, public ::testing::WithParamInterface<KinematicPair> {};

TEST_P(KinematicPairTest, OverlapIsReportedOnceToEachSide) {
  auto make = [&](const char* name, float x, bool trigger) {
    nw::GameObject* o = Object(name, {x, 0});
    Body(o, BodyType::Kinematic);
    Box(o, {1, 1}, trigger);
    Log(o);
    return o;
  };
  nw::GameObject* zone = nullptr;
  nw::GameObject* walker = nullptr;
  if (GetParam().triggerMadeFirst) {
    zone = make("Zone", 0, true);
    walker = make("Walker", -3, false);
  } else {
    walker = make("Walker", -3, false);
    zone = make("Zone", 0, true);
  }
  for (int i = 0; i <= 12; ++i) {
    walker->SetPosition(nw::Vec3(-3 + 0.5f * static_cast<float>(i), 0, 0));
    zone->SetPosition(nw::Vec3(0.1f * static_cast<float>(i), 0, 0));  // both move
    Steps(1);
  }
  EXPECT_THAT(LinesOf("Zone"), ElementsAre("Zone TriggerBegin Walker", "Zone TriggerEnd Walker"));
  EXPECT_THAT(LinesOf("Walker"), ElementsAre("Walker TriggerBegin Zone", "Walker TriggerEnd Zone"));
}

INSTANTIATE_TEST_SUITE_P(Orders, KinematicPairTest,
                         ::testing::Values(KinematicPair{true}, KinematicPair{false}), [](const auto& p) {
                           return std::string(p.param.triggerMadeFirst ? "TriggerFirst" : "WalkerFirst");
                         });

}  // namespace
}  // namespace nwtest

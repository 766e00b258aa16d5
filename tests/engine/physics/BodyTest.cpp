// Bodies: gravity, resting, forces, body type switches, teleports, activation.
#include <cmath>
#include <functional>
#include <string>

#include "PhysicsFixture.h"

namespace nwtest {
namespace {

using nw::BodyType;
using nw::ForceMode;
using nw::Space;
using nw::Vec2;

constexpr float kStep = 0.02f;

TEST_F(PhysicsTest, DynamicBoxFallsOntoPlatformAndRests) {
  Platform("Platform", {0, 0}, {10, 1});
  nw::GameObject* box = Object("Box", {0.3f, 5});
  nw::Rigidbody2D* rb = Body(box);
  Box(box);

  Seconds(0.5f);
  EXPECT_LT(box->Position().y, 4.0f) << "the transform follows the falling body";
  Seconds(3);
  EXPECT_NEAR(box->Position().y, 1.0f, 0.02f);  // platform top 0.5 + half the box
  EXPECT_NEAR(box->Position().x, 0.3f, 1e-3f);
  EXPECT_NEAR(rb->LinearVelocity().y, 0, 0.01f);
  EXPECT_FALSE(rb->IsAwake()) << "a resting body goes to sleep";
  const float rested = box->Position().y;
  Seconds(1);
  EXPECT_EQ(box->Position().y, rested);
}

struct ForceCase {
  const char* name;
  Vec2 force;
  ForceMode mode;
  Space space;
  float mass;
  Vec2 colliderSize;
  float rotation;  // degrees
  Vec2 expectedDeltaV;
};

class ForceTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, ChangesVelocityForOneStepOnly) {
  const ForceCase& c = GetParam();
  physics->SetGravity({0, 0});
  nw::GameObject* o = Object("Body", {0, 0});
  o->SetRotation(c.rotation);
  nw::Rigidbody2D* rb = Body(o);
  rb->SetMass(c.mass);
  Box(o, c.colliderSize);
  Steps(1);
  ASSERT_EQ(rb->LinearVelocity(), Vec2(0, 0));

  rb->AddForce(c.force, c.mode, c.space);
  Steps(1);
  const Vec2 v = rb->LinearVelocity();
  EXPECT_NEAR(v.x, c.expectedDeltaV.x, 1e-5f);
  EXPECT_NEAR(v.y, c.expectedDeltaV.y, 1e-5f);
  Steps(3);
  EXPECT_NEAR(rb->LinearVelocity().x, v.x, 1e-6f) << "the force acted on one step only";
  EXPECT_NEAR(rb->LinearVelocity().y, v.y, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Forces, ForceTest,
    ::testing::Values(
        ForceCase{
            "WorldForce", {10, 0}, ForceMode::Force, Space::World, 2, {1, 1}, 0, {10 / 2.0f * kStep, 0}},
        // The mass is the field's, whatever the collider's size.
        ForceCase{"BigColliderSameMass",
                  {10, 0},
                  ForceMode::Force,
                  Space::World,
                  2,
                  {4, 3},
                  0,
                  {10 / 2.0f * kStep, 0}},
        ForceCase{"BodyFrameForce", {0, 5}, ForceMode::Force, Space::Self, 1, {1, 1}, 90, {-5 * kStep, 0}},
        ForceCase{
            "WorldForceOnTurnedBody", {0, 5}, ForceMode::Force, Space::World, 1, {1, 1}, 90, {0, 5 * kStep}},
        ForceCase{"Impulse", {3, 4}, ForceMode::Impulse, Space::World, 2, {1, 1}, 0, {1.5f, 2}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, ForceAddedBeforeTheBodyExistsActsOnItsFirstStep) {
  physics->SetGravity({0, 0});
  nw::GameObject* o = Object("Late", {0, 0});
  o->SetActive(false);
  nw::Rigidbody2D* rb = Body(o);
  Box(o);
  rb->AddForce({4, 0});
  o->SetActive(true);
  Steps(1);
  EXPECT_NEAR(rb->LinearVelocity().x, 4 * kStep, 1e-5f);
}

// A force given by game code inside a contact report: to a body there already (the report after a
// step), or to a body made by a report that comes while the colliders are looked at before a step.
struct ReportedForceCase {
  const char* name;
  bool madeInTheReport;
};

void PrintTo(const ReportedForceCase& c, std::ostream* os) {
  *os << c.name;
}

class ReportedForceTest : public PhysicsTest, public ::testing::WithParamInterface<ReportedForceCase> {};

TEST_P(ReportedForceTest, ActsOnOneComingStep) {
  const bool made = GetParam().madeInTheReport;
  physics->SetGravity({0, 0});
  nw::GameObject* zone = Object("Zone", {0, 0});
  nw::BoxCollider2D* zoneBox = Box(zone, {4, 4}, true);
  nw::GameObject* visitor = Object("Visitor", {0, 0});
  Body(visitor);
  Box(visitor);
  nw::Rigidbody2D* pushed = made ? nullptr : Body(Object("Pushed", {10, 0}));
  Log(zone)->onReport = [&](ContactLog&, const std::string& kind) {
    if (kind == (made ? "TriggerEnd" : "TriggerBegin")) {
      if (made) pushed = Body(Object("Made", {10, 0}));
      pushed->AddForce({4, 0});
    }
  };
  Steps(2);
  ASSERT_EQ(Count("Zone TriggerBegin Visitor"), 1);
  if (made) {
    nw::LoadContext ctx;
    // Written past the setter, it ends the touch when the zone is next looked at: the move wakes it.
    zoneBox->Type().FindField("_IsTrigger")->read(*zoneBox, false, ctx);
    zone->SetLocalPosition({0.1f, 0});
    Steps(1);
    ASSERT_TRUE(pushed);
  }
  Steps(3);
  EXPECT_NEAR(pushed->LinearVelocity().x, 4 * kStep, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportedForceTest,
                         ::testing::Values(ReportedForceCase{"ToABodyThere", false},
                                           ReportedForceCase{"ToABodyMadeBeforeTheStep", true}),
                         [](const auto& p) { return std::string(p.param.name); });

// A body setting written past its setter (content, the inspector) is taken at the next step, and so is
// writing it back. Every step also pushes the body along x, so its mass shows.
struct WrittenSetting {
  const char* name;
  const char* field;
  nw::Json value;
  nw::Json original;
  std::function<Vec2(Vec2 before)> after;  // the velocity one step later, with the written value
};

void PrintTo(const WrittenSetting& c, std::ostream* os) {
  *os << c.name;
}

class WrittenSettingTest : public PhysicsTest, public ::testing::WithParamInterface<WrittenSetting> {};

TEST_P(WrittenSettingTest, IsTakenAtTheNextStepAndSoIsItsUndoing) {
  const WrittenSetting& c = GetParam();
  nw::GameObject* o = Object("Body", {0, 0});
  nw::Rigidbody2D* rb = Body(o);
  Box(o);
  auto write = [&](const nw::Json& v) {
    nw::LoadContext ctx;
    rb->Type().FindField(c.field)->read(*rb, v, ctx);
  };
  auto step = [&] {
    rb->AddForce({10, 0});
    const Vec2 before = rb->LinearVelocity();
    Steps(1);
    return before;
  };
  const Vec2 kFree{10 * kStep, -9.81f * kStep};  // a step's change of velocity as the body is made
  for (int i = 0; i < 2; ++i) step();

  write(c.value);
  Vec2 before = step();
  const Vec2 want = c.after(before);
  EXPECT_NEAR(rb->LinearVelocity().x, want.x, 1e-4f) << "written";
  EXPECT_NEAR(rb->LinearVelocity().y, want.y, 1e-4f) << "written";
  before = step();
  EXPECT_NEAR(rb->LinearVelocity().x, c.after(before).x, 1e-4f) << "and kept";

  write(c.original);
  before = step();
  EXPECT_NEAR(rb->LinearVelocity().x, before.x + kFree.x, 1e-4f) << "written back";
  EXPECT_NEAR(rb->LinearVelocity().y, before.y + kFree.y, 1e-4f) << "written back";
}

INSTANTIATE_TEST_SUITE_P(
    Fields, WrittenSettingTest,
    ::testing::Values(
        WrittenSetting{"GravityScale", "_GravityScale", 0.5f, 1,
                       [](Vec2 v) { return Vec2(v.x + 10 * kStep, v.y - 0.5f * 9.81f * kStep); }},
        WrittenSetting{"Mass", "_Mass", 4, 1,
                       [](Vec2 v) { return Vec2(v.x + 10 / 4.0f * kStep, v.y - 9.81f * kStep); }},
        WrittenSetting{"LinearDrag", "_LinearDrag", 5, 0,
                       [](Vec2 v) {
                         const float keep = 1 / (1 + kStep * 5);
                         return Vec2((v.x + 10 * kStep) * keep, (v.y - 9.81f * kStep) * keep);
                       }},
        // Kinematic stops it and takes no force; back to dynamic, it has its mass again.
        WrittenSetting{"BodyType", "_BodyType", "Kinematic", "Dynamic", [](Vec2) { return Vec2(0, 0); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, GravityScalesWithGravityScale) {
  nw::GameObject* a = Object("A", {0, 0});
  nw::GameObject* b = Object("B", {5, 0});
  nw::Rigidbody2D* ra = Body(a);
  nw::Rigidbody2D* rb = Body(b);
  rb->SetGravityScale(0.5f);
  Steps(10);
  EXPECT_NEAR(ra->LinearVelocity().y, -9.81f * 10 * kStep, 1e-3f);
  EXPECT_NEAR(rb->LinearVelocity().y, -9.81f * 0.5f * 10 * kStep, 1e-3f);
}

TEST_F(PhysicsTest, KinematicSwitchStopsGravityAndDynamicBringsItBack) {
  nw::GameObject* o = Object("Crate", {0, 10});
  nw::Rigidbody2D* rb = Body(o);
  Box(o);
  Seconds(0.4f);
  ASSERT_LT(rb->LinearVelocity().y, -3.0f);

  rb->SetBodyType(BodyType::Kinematic);
  EXPECT_TRUE(rb->IsKinematic());
  EXPECT_EQ(rb->LinearVelocity(), Vec2(0, 0)) << "a kinematic switch leaves the body where it is";
  const Vec2 at = o->Position().xy();
  Steps(10);
  EXPECT_EQ(o->Position().x, at.x);
  EXPECT_EQ(o->Position().y, at.y);

  rb->SetLinearVelocity({1, 0});
  Steps(10);
  EXPECT_EQ(rb->LinearVelocity(), Vec2(1, 0)) << "no gravity on a kinematic body";
  EXPECT_EQ(o->Position().y, at.y);
  EXPECT_NEAR(o->Position().x, at.x + 10 * kStep, 1e-4f);

  rb->SetBodyType(BodyType::Dynamic);
  Steps(5);
  EXPECT_NEAR(rb->LinearVelocity().y, -9.81f * 5 * kStep, 1e-3f);
}

TEST_F(PhysicsTest, ForcesDoNotMoveKinematicOrStaticBodies) {
  physics->SetGravity({0, 0});
  for (BodyType type : {BodyType::Kinematic, BodyType::Static}) {
    nw::GameObject* o = Object("Fixed", {0, 0});
    nw::Rigidbody2D* rb = Body(o, type);
    Box(o);
    rb->AddForce({100, 0});
    rb->AddForce({100, 0}, ForceMode::Impulse);
    Steps(2);
    EXPECT_EQ(o->Position().x, 0) << static_cast<int>(type);
    world().Destroy(o);
  }
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBody) {
  physics->SetGravity({0, 0});
  nw::GameObject* parent = Object("Parent", {10, 0});
  nw::GameObject* o = Object("Mover", {0, 0}, parent);
  nw::Rigidbody2D* rb = Body(o);
  Box(o);
  rb->SetLinearVelocity({1, 0});
  Steps(1);

  o->SetPosition(nw::Vec3(5, 3, 7));
  Steps(1);
  EXPECT_NEAR(rb->Position().x, 5 + kStep, 1e-4f) << "teleported, then moved on at its velocity";
  EXPECT_NEAR(rb->Position().y, 3, 1e-4f);
  EXPECT_NEAR(o->Position().x, 5 + kStep, 1e-4f);
  EXPECT_EQ(o->Position().z, 7) << "depth is the transform's own";
  EXPECT_EQ(rb->LinearVelocity(), Vec2(1, 0));

  o->SetLocalPosition({-20, -1, 7});  // in the parent's space: world (-10, -1)
  Steps(1);
  EXPECT_NEAR(rb->Position().x, -10 + kStep, 1e-4f);
  EXPECT_NEAR(rb->Position().y, -1, 1e-4f);
  EXPECT_EQ(physics->OverlapPoint({-10 + kStep, -1}).size(), 1u);
  EXPECT_TRUE(physics->OverlapPoint({5, 3}).empty());
}

TEST_F(PhysicsTest, RotationFollowsAFreeBodyAndTeleportsIt) {
  physics->SetGravity({0, 0});
  nw::GameObject* o = Object("Wheel", {0, 0});
  nw::Rigidbody2D* rb = Body(o);
  rb->SetFixedRotation(false);
  o->AddComponent<nw::CircleCollider2D>();
  rb->SetAngularVelocity(90);
  Steps(10);
  EXPECT_NEAR(o->Rotation(), 90 * 10 * kStep, 1e-2f);
  o->SetRotation(-45);
  Steps(1);
  EXPECT_NEAR(o->Rotation(), -45 + 90 * kStep, 1e-2f);
}

TEST_F(PhysicsTest, DeactivatedObjectLeavesTheSimulationAndComesBack) {
  nw::GameObject* o = Object("Faller", {0, 20});
  nw::Rigidbody2D* rb = Body(o);
  Box(o);
  Seconds(0.2f);
  const float v = rb->LinearVelocity().y;
  ASSERT_LT(v, -1.0f);

  o->SetActive(false);
  const float y = o->Position().y;
  Seconds(0.5f);
  EXPECT_EQ(o->Position().y, y);
  EXPECT_FALSE(rb->IsAwake());
  EXPECT_TRUE(physics->OverlapPoint({0, y}).empty()) << "no collider of an inactive object is found";

  o->SetPosition(nw::Vec3(3, y, 0));  // moved while inactive
  o->SetActive(true);
  EXPECT_EQ(physics->OverlapPoint({3, y}).size(), 1u);
  Steps(1);
  EXPECT_NEAR(rb->LinearVelocity().y, v - 9.81f * kStep, 1e-3f) << "it keeps its velocity";
  EXPECT_LT(o->Position().y, y);
  EXPECT_NEAR(o->Position().x, 3, 1e-4f);
}

TEST_F(PhysicsTest, DisabledBodyComponentStopsSimulating) {
  nw::GameObject* o = Object("Faller", {0, 20});
  nw::Rigidbody2D* rb = Body(o);
  Box(o);
  rb->SetEnabled(false);
  Seconds(0.2f);
  EXPECT_EQ(o->Position().y, 20);
  rb->SetEnabled(true);
  Seconds(0.2f);
  EXPECT_LT(o->Position().y, 20);
}

TEST_F(PhysicsTest, ColliderWithoutBodyIsStaticAndJoinsABodyAddedLater) {
  nw::GameObject* o = Object("Rock", {0, 5});
  Box(o);
  EXPECT_EQ(physics->BodyCount(), 1u);
  Seconds(0.2f);
  EXPECT_EQ(o->Position().y, 5) << "no body: static";

  nw::Rigidbody2D* rb = Body(o);
  Seconds(0.2f);
  EXPECT_EQ(physics->BodyCount(), 1u) << "its own static body went away";
  EXPECT_LT(o->Position().y, 5);
  EXPECT_EQ(o->GetComponent<nw::Collider>()->AttachedRigidbody(), rb);

  world().Destroy(rb);
  const float y = o->Position().y;
  EXPECT_EQ(physics->BodyCount(), 1u);
  EXPECT_EQ(o->GetComponent<nw::Collider>()->AttachedRigidbody(), nullptr);
  EXPECT_EQ(physics->OverlapPoint({0, y}).size(), 1u);
  Seconds(0.2f);
  EXPECT_EQ(o->Position().y, y);
}

TEST_F(PhysicsTest, ChildColliderMovesWithTheParentBody) {
  Platform("Platform", {0, 0}, {20, 1});
  nw::GameObject* parent = Object("Parent", {0, 5});
  Body(parent);
  nw::GameObject* foot = Object("Foot", {2, 0}, parent);
  nw::BoxCollider2D* c = Box(foot);
  ContactLog* log = Log(foot);
  EXPECT_EQ(physics->BodyCount(), 2u);
  Seconds(3);
  EXPECT_NEAR(parent->Position().y, 1.0f, 0.02f) << "the child's box rests on the platform";
  EXPECT_NEAR(foot->Position().x, 2, 1e-3f);
  ASSERT_EQ(log->contacts.size(), 1u);
  EXPECT_EQ(log->contacts[0].collider, c);

  // Facing left mirrors the child's offset.
  parent->SetLocalScale({-1, 1, 1});
  Steps(1);
  EXPECT_EQ(physics->OverlapPoint({-2, parent->Position().y}).size(), 1u);
  EXPECT_TRUE(physics->OverlapPoint({2, parent->Position().y}).empty());
}

// Shapes are rebuilt only when what they are built from changes: every such change must still show.
TEST_F(PhysicsTest, ColliderShapesFollowEveryTransformTheyAreBuiltFrom) {
  nw::GameObject* root = Object("Root", {0, 0});
  nw::GameObject* holder = Object("Holder", {0, 0}, root);
  nw::GameObject* box = Object("Box", {10, 0}, holder);
  Box(box);  // static: its own body at the box object
  nw::GameObject* mover = Object("Mover", {0, 20});
  Body(mover, nw::BodyType::Kinematic);
  nw::GameObject* arm = Object("Arm", {3, 0}, mover);
  Box(arm);
  Steps(1);
  auto hits = [&](nw::Vec2 p) { return physics->OverlapPoint(p).size(); };
  ASSERT_EQ(hits({10.4f, 0}), 1u);
  ASSERT_EQ(hits({3, 20}), 1u);

  root->SetLocalScale({3, 1, 1});  // a grandparent's scale widens the static box (and moves it)
  Steps(1);
  EXPECT_EQ(hits({30 + 1.4f, 0}), 1u);
  holder->SetLocalScale({1, 2, 1});  // and a parent's
  Steps(1);
  EXPECT_EQ(hits({31.4f, 0.9f}), 1u);
  root->SetLocalPosition({0, -6});  // a grandparent's move carries the static box's own body along
  Steps(1);
  EXPECT_EQ(hits({31.4f, -5.1f}), 1u);
  EXPECT_EQ(hits({31.4f, 0.9f}), 0u);
  root->SetLocalPosition({0, 0});
  Steps(1);
  EXPECT_EQ(hits({31.4f, 0.9f}), 1u);

  arm->SetLocalPosition({-4, 0});  // below the body: the part's own transform moves the shape
  Steps(1);
  EXPECT_EQ(hits({-4, 20}), 1u);
  EXPECT_EQ(hits({3, 20}), 0u);
  arm->SetLocalRotation(90);
  arm->SetLocalScale({3, 1, 1});  // turned a quarter, the long side stands up
  Steps(1);
  EXPECT_EQ(hits({-4, 21.4f}), 1u);
  EXPECT_EQ(hits({-5.4f, 20}), 0u);

  arm->SetParent(holder, true);  // off the body, onto the scaled static branch, where it stood
  Steps(1);
  EXPECT_EQ(hits({-4, 21.4f}), 1u);
  holder->SetLocalScale({1, 1, 1});
  Steps(1);
  EXPECT_EQ(hits({-4, 21.4f}), 0u) << "the arm followed its new parent's scale";

  holder->SetActive(false);  // a switched-off branch leaves the step's colliders...
  root->SetLocalPosition({0, 4});
  Steps(1);
  EXPECT_EQ(hits({31.4f, 4}), 0u);
  holder->SetActive(true);  // ...and comes back where its parents put it meanwhile
  Steps(1);
  EXPECT_EQ(hits({31.4f, 4}), 1u);
  EXPECT_EQ(hits({31.4f, 0}), 0u);
  root->SetLocalPosition({0, 0});  // and follows them again from there
  Steps(1);
  EXPECT_EQ(hits({31.4f, 0}), 1u);
}

TEST_F(PhysicsTest, ColliderThatStoodStillForStepsStillFollowsEveryChange) {
  // A collider unchanged at one step is passed by from then on, until something of it changes.
  physics->SetGravity({0, 0});
  nw::GameObject* root = Object("Root", {0, 0});
  nw::GameObject* box = Object("Box", {10, 0}, root);
  nw::BoxCollider2D* collider = Box(box);
  nw::GameObject* other = Object("Other", {-10, 0});
  auto hits = [&](nw::Vec2 p) { return physics->OverlapPoint(p).size(); };
  Steps(5);
  ASSERT_EQ(hits({10, 0}), 1u);

  root->SetLocalPosition({0, 7});  // a move up the parents
  Steps(5);
  EXPECT_EQ(hits({10, 7}), 1u);
  EXPECT_EQ(hits({10, 0}), 0u);
  box->SetParent(other);  // a new parent, keeping the local place
  Steps(5);
  EXPECT_EQ(hits({0, 0}), 1u);
  EXPECT_EQ(hits({10, 7}), 0u);
  other->SetLocalScale({2, 1, 1});  // a scale above
  Steps(5);
  EXPECT_EQ(hits({10.9f, 0}), 1u);

  // A body that moves in under it stays in the contact reports of what it touches.
  nw::GameObject* runner = Object("Runner", {10, 0});
  Body(runner);
  Box(runner, {0.5f, 0.5f});
  Log(runner);
  collider->SetTrigger(true);
  Steps(5);
  EXPECT_EQ(Count("Runner TriggerBegin Box"), 1);
  collider->SetLayer(3);
  collider->SetCollidesWith(1u << 3);  // the runner's layer 0 is left out: the touch ends
  Steps(5);
  EXPECT_EQ(Count("Runner TriggerEnd Box"), 1);
  Body(other, nw::BodyType::Kinematic);  // a body above: the collider joins it and rides along
  Steps(5);
  EXPECT_EQ(collider->AttachedRigidbody(), other->GetComponent<nw::Rigidbody2D>());
  other->SetLocalPosition({-10, -5});
  Steps(5);
  EXPECT_EQ(hits({10.9f, -5}), 1u);
  EXPECT_EQ(hits({10.9f, 0}), 0u);
}

TEST_F(PhysicsTest, DestroyedObjectsFreeTheirBodies) {
  nw::GameObject* a = Object("A", {0, 0});
  Body(a);
  Box(a);
  nw::GameObject* b = Object("B", {3, 0});
  Box(b);
  Object("C", {0, 0}, a)->AddComponent<nw::CircleCollider2D>();
  EXPECT_EQ(physics->BodyCount(), 2u);
  world().Destroy(a);
  EXPECT_EQ(physics->BodyCount(), 1u);
  world().Destroy(b);
  EXPECT_EQ(physics->BodyCount(), 0u);
  Steps(2);
}

}  // namespace
}  // namespace nwtest

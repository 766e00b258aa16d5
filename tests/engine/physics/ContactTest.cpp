// Contact and trigger reports: what each side is told, exactly once, and never about a freed object.
#include <gmock/gmock.h>

#include "PhysicsFixture.h"

namespace nwtest {
namespace {

using nw::Vec2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The box starts with its underside at 2.5 and the platform's top is at 0.5, so it falls 2 units
// and has hit well before the two seconds (100 steps) are over. The rest of the run checks that
// lying still adds no second begin and no end.
TEST_F(PhysicsTest, LandingReportsOneSolidContactToEachSide) {
  nw::GameObject* platform = Platform("Platform", {0, 0}, {10, 1});
  ContactLog* platformLog = Log(platform);
  nw::GameObject* box = Object("Box", {0, 3});
  nw::Rigidbody2D* rb = Body(box);
  nw::BoxCollider2D* boxCollider = Box(box);
  ContactLog* boxLog = Log(box);
  Seconds(2);

  EXPECT_THAT(*journal, UnorderedElementsAre("Box ContactBegin Platform", "Platform ContactBegin Box"));
  ASSERT_EQ(boxLog->contacts.size(), 1u);
  const nw::Contact& c = boxLog->contacts[0];
  EXPECT_EQ(c.collider, boxCollider);
  EXPECT_EQ(c.otherCollider, platform->GetComponent<nw::Collider>());
  EXPECT_TRUE(c.otherBody.IsEmpty()) << "the platform has no Rigidbody2D";
  EXPECT_NEAR(c.normal.x, 0, 1e-4f);
  EXPECT_NEAR(c.normal.y, 1, 1e-4f) << "from the platform towards the box";
  ASSERT_EQ(c.pointCount, 2);
  // Both contact points must lie on the platform's top face, half its height of 1 above its
  // centre.
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(c.points[static_cast<size_t>(i)].y, 0.5f, 0.05f);
  EXPECT_LT(c.relativeVelocity.y, -5.0f) << "the box hit the platform falling";

  // The same contact seen from the other side: normal and relative velocity change sign, and
  // otherBody is now set because the box does have a Rigidbody2D.
  ASSERT_EQ(platformLog->contacts.size(), 1u);
  const nw::Contact& p = platformLog->contacts[0];
  EXPECT_EQ(p.otherBody, rb);
  EXPECT_NEAR(p.normal.y, -1, 1e-4f);
  EXPECT_GT(p.relativeVelocity.y, 5.0f);
}

// Each case makes at least one of the two colliders a trigger; with both flags false the runner
// would hit the gate as a solid and be stopped.
struct SensorCase {
  const char* name;
  bool runnerIsTrigger;
  bool gateIsTrigger;
};

class SensorTest : public PhysicsTest, public ::testing::WithParamInterface<SensorCase> {};

// The runner covers 5 * 2 = 10 units, from x = -3 to about 7. The half widths 0.5 and 0.25 make
// the two overlap while its centre is between -0.75 and 0.75, so it is well clear at the end and
// both reports must be in.
TEST_P(SensorTest, PassingThroughGivesOneBeginAndOneEndToEachSide) {
  physics->SetGravity({0, 0});
  nw::GameObject* gate = Object("Gate", {0, 0});
  Box(gate, {1, 1}, GetParam().gateIsTrigger);
  Log(gate);
  nw::GameObject* runner = Object("Runner", {-3, 0});
  nw::Rigidbody2D* rb = Body(runner);
  Box(runner, {0.5f, 0.5f}, GetParam().runnerIsTrigger);
  Log(runner);
  rb->SetLinearVelocity({5, 0});
  Seconds(2);

  EXPECT_THAT(LinesOf("Runner"), ElementsAre("Runner TriggerBegin Gate", "Runner TriggerEnd Gate"));
  EXPECT_THAT(LinesOf("Gate"), ElementsAre("Gate TriggerBegin Runner", "Gate TriggerEnd Runner"));
  EXPECT_EQ(rb->LinearVelocity(), Vec2(5, 0)) << "a trigger pushes nothing";
  EXPECT_GT(runner->Position().x, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Sensors, SensorTest,
                         ::testing::Values(SensorCase{"TriggerGate", false, true},
                                           SensorCase{"TriggerRunner", true, false},
                                           SensorCase{"BothTriggers", true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

/// Destroys its own object (or another) when told of a solid contact.
class Destroyer : public nw::Component {
 public:
  // Held by shared pointer so that a test can copy it and still read the count after this
  // component has been destroyed along with its object.
  std::shared_ptr<int> calls = std::make_shared<int>(0);
  nw::Handle<nw::GameObject> victim;  // empty: its own object
  void OnContactBegin(const nw::Contact&) override {
    ++*calls;
    nw::GameObject* v = victim ? victim.Get() : &Object();
    GetWorld().Destroy(v);
  }
};

// The box spans -1 to 1 and the platforms -1.25 to -0.25 and 0.25 to 1.25, so it comes down on
// both at the same height. Destroying it in the first begin must drop the second one, which is why
// the destroyer may be called only once.
TEST_F(PhysicsTest, ObjectDestroyingItselfInContactBeginGetsNoFurtherReports) {
  // The box lands on two platforms in the same step: two begins are pending when it dies.
  ContactLog* left = Log(Platform("Left", {-0.75f, 0}, {1, 1}));
  ContactLog* right = Log(Platform("Right", {0.75f, 0}, {1, 1}));
  nw::GameObject* box = Object("Box", {0, 3});
  Body(box);
  Box(box, {2, 1});
  auto* destroyer = box->AddComponent<Destroyer>();
  Log(box);  // after the destroyer: must never hear of anything
  // Taken before the run, because the destroyer is gone once the box has landed.
  std::shared_ptr<int> calls = destroyer->calls;

  Seconds(2);
  EXPECT_EQ(*calls, 1);
  EXPECT_THAT(LinesOf("Box"), IsEmpty());
  // A platform may have been told of the begin before the box died; then it also hears the end
  // (while the box is being destroyed, so its name still reads).
  for (ContactLog* p : {left, right}) {
    const std::string name = p->Object().Name();
    EXPECT_EQ(Count(name + " ContactBegin Box"), Count(name + " ContactEnd Box")) << name;
    EXPECT_LE(Count(name + " ContactBegin Box"), 1) << name;
  }
  // The platforms have no Rigidbody2D yet count as bodies here; the box's body must be gone.
  EXPECT_EQ(physics->BodyCount(), 2u);
  // Another second of steps must add no line, which would show up a late end or a begin left over
  // for the dead box.
  const size_t lines = journal->size();
  Seconds(1);
  EXPECT_EQ(journal->size(), lines);
}

// Here the object being reported on dies while the receiver lives. The destroyer comes before the
// platform's log in component order, so the box is already destroyed when that log's turn comes;
// the log must then get both a begin and an end, or neither.
TEST_F(PhysicsTest, DestroyingTheOtherObjectInContactBeginEndsTheContactForTheSurvivor) {
  nw::GameObject* platform = Platform("Platform", {0, 0}, {10, 1});
  nw::GameObject* box = Object("Box", {0, 3});
  Body(box);
  Box(box);
  Log(box);
  auto* destroyer = platform->AddComponent<Destroyer>();
  destroyer->victim = box;
  Log(platform);
  Seconds(2);

  EXPECT_EQ(*destroyer->calls, 1);
  // Whichever side heard first, nobody hears about the box after it died, and each begin is ended.
  EXPECT_LE(Count("Box ContactBegin Platform"), 1);
  EXPECT_EQ(Count("Platform ContactBegin Box"), Count("Platform ContactEnd Box"));
  EXPECT_EQ(Count("Box ContactEnd Platform"), 0) << "the box's components died with it";
  EXPECT_EQ(physics->BodyCount(), 1u);
}

TEST_F(PhysicsTest, BeginEndedByAnEarlierReportIsNotDelivered) {
  // Two boxes land in the same step; the first report makes both static, which ends both contacts
  // before the second begin is reported.
  nw::GameObject* platform = Platform("Platform", {0, 0}, {10, 1});
  // The callback below captures this vector by reference, so it has to stay alive and unchanged
  // while the steps run.
  std::vector<nw::Rigidbody2D*> boxes;
  for (const char* name : {"Box1", "Box2"}) {
    // The fourth character of the name picks the side: Box1 lands at x = -2 and Box2 at x = 2,
    // both on the platform, which spans -5 to 5.
    nw::GameObject* b = Object(name, {name[3] == '1' ? -2.0f : 2.0f, 3});
    boxes.push_back(Body(b));
    Box(b);
    Log(b);
  }
  Log(platform)->onReport = [&](ContactLog&, const std::string& kind) {
    if (kind == "ContactBegin")
      for (nw::Rigidbody2D* rb : boxes) rb->SetBodyType(nw::BodyType::Static);
  };
  Seconds(2);
  // Proves that the callback ran; without it the equal counts below could come from contacts that
  // nothing had interrupted.
  ASSERT_EQ(boxes[0]->GetBodyType(), nw::BodyType::Static);
  int begins = 0;
  for (const std::string name : {"Box1", "Box2"}) {
    // Checks both directions of each pair, for instance "Platform ContactBegin Box1" and "Box1
    // ContactBegin Platform". How many begins get out depends on the order of reporting, so only
    // the balance of begins and ends is fixed.
    for (const std::string& a : {std::string("Platform"), name}) {
      const std::string b = a == name ? "Platform" : name;
      EXPECT_EQ(Count(a + " ContactBegin " + b), Count(a + " ContactEnd " + b)) << a << " / " << b;
      begins += Count(a + " ContactBegin " + b);
    }
  }
  // Zero begins and zero ends would balance too, so at least one begin has to be there.
  EXPECT_GE(begins, 1);
}

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformReportsStaticTriggerZones) {
  nw::GameObject* zone = Object("Zone", {0, 0});
  Box(zone, {2, 2}, true);
  Log(zone);
  Log(Platform("Wall", {2.5f, 0}, {0.5f, 2}));  // solid: a kinematic body passes it unreported
  nw::GameObject* shadow = Object("Shadow", {-4, 0});
  Body(shadow, nw::BodyType::Kinematic);
  Box(shadow, {0.5f, 0.5f});
  Log(shadow);
  for (int i = 0; i <= 40; ++i) {
    shadow->SetPosition(nw::Vec3(-4 + static_cast<float>(i) * 0.2f, 0, 0));
    Steps(1);
  }
  EXPECT_THAT(LinesOf("Shadow"), ElementsAre("Shadow TriggerBegin Zone", "Shadow TriggerEnd Zone"));
  EXPECT_THAT(LinesOf("Zone"), ElementsAre("Zone TriggerBegin Shadow", "Zone TriggerEnd Shadow"));
  EXPECT_THAT(LinesOf("Wall"), IsEmpty());

  shadow->SetPosition(nw::Vec3(0, 0, 0));
  Steps(1);
  journal->clear();
  // The end must come from SetActive itself, as no step runs before the check. The shadow's own
  // log is switched off with its object and so hears nothing.
  shadow->SetActive(false);
  EXPECT_THAT(*journal, ElementsAre("Zone TriggerEnd Shadow"))
      << "switched off inside: the zone hears the end";
  shadow->SetActive(true);
  Steps(1);
  EXPECT_EQ(Count("Zone TriggerBegin Shadow"), 1);
  journal->clear();
  shadow->GetComponent<nw::Rigidbody2D>()->SetBodyType(nw::BodyType::Dynamic);
  // Gravity is left on in this test, so without this the shadow would start to fall once it is
  // dynamic.
  shadow->GetComponent<nw::Rigidbody2D>()->SetGravityScale(0);
  Steps(2);
  // Box2D takes the pair over: one end from the tracker, one begin from the simulation.
  EXPECT_THAT(LinesOf("Zone"), ElementsAre("Zone TriggerEnd Shadow", "Zone TriggerBegin Shadow"));
}

// Switching the collider off and destroying its object both end the touch without waiting for a
// step, but they differ in who hears it: the gate's log is still enabled in the first case and
// gone in the second. A begin needs a step.
TEST_F(PhysicsTest, DisablingAColliderEndsItsContactsAtOnceAndEnablingBeginsThemAgain) {
  physics->SetGravity({0, 0});
  nw::GameObject* gate = Object("Gate", {0, 0});
  nw::BoxCollider2D* gateCollider = Box(gate, {2, 2}, true);
  Log(gate);
  nw::GameObject* runner = Object("Runner", {0, 0});
  Body(runner);
  Box(runner);
  Log(runner);
  Steps(1);
  ASSERT_THAT(*journal, UnorderedElementsAre("Gate TriggerBegin Runner", "Runner TriggerBegin Gate"));

  journal->clear();
  gateCollider->SetEnabled(false);
  EXPECT_THAT(*journal, UnorderedElementsAre("Gate TriggerEnd Runner", "Runner TriggerEnd Gate"));
  Steps(3);
  // Later steps must not report the same end a second time.
  EXPECT_EQ(journal->size(), 2u);

  journal->clear();
  gateCollider->SetEnabled(true);
  Steps(1);
  EXPECT_THAT(*journal, UnorderedElementsAre("Gate TriggerBegin Runner", "Runner TriggerBegin Gate"));

  journal->clear();
  world().Destroy(gate);
  EXPECT_THAT(*journal, ElementsAre("Runner TriggerEnd Gate")) << "the survivor hears the end";
  Steps(3);
  EXPECT_EQ(journal->size(), 1u);
}

// At y = 1 the box already rests on the platform (0.5 + 0.5), so two steps are enough for the
// begin. Switching the object off silences its own log, and only the platform hears the end; after
// reactivation both sides hear a new begin.
TEST_F(PhysicsTest, DeactivatingABodyEndsItsContactsAndReactivatingBeginsThemAgain) {
  nw::GameObject* platform = Platform("Platform", {0, 0}, {10, 1});
  Log(platform);
  nw::GameObject* box = Object("Box", {0, 1});
  Body(box);
  Box(box);
  Log(box);
  Steps(2);
  ASSERT_EQ(Count("Platform ContactBegin Box"), 1);

  journal->clear();
  box->SetActive(false);
  EXPECT_THAT(*journal, ElementsAre("Platform ContactEnd Box"));
  Steps(3);
  box->SetActive(true);
  Steps(2);
  EXPECT_EQ(Count("Platform ContactBegin Box"), 1);
  EXPECT_EQ(Count("Box ContactBegin Platform"), 1);
}

TEST_F(PhysicsTest, SwitchingToTriggerWhileRestingEndsTheSolidContact) {
  Log(Platform("Platform", {0, 0}, {10, 1}));
  nw::GameObject* box = Object("Box", {0, 1});
  Body(box);
  nw::BoxCollider2D* c = Box(box);
  Log(box);
  Seconds(0.5f);
  ASSERT_EQ(Count("Box ContactBegin Platform"), 1);
  journal->clear();

  // Changing the kind closes the solid contact at once, on both sides since both are still active.
  // The trigger begin follows with the next step.
  c->SetTrigger(true);
  EXPECT_THAT(*journal, UnorderedElementsAre("Box ContactEnd Platform", "Platform ContactEnd Box"));
  Steps(1);
  EXPECT_EQ(Count("Box TriggerBegin Platform"), 1);
  EXPECT_EQ(Count("Platform TriggerBegin Box"), 1);
  Seconds(1);
  // Below -1 the box's top is under the platform's underside at -0.5, so the overlap is over and
  // the trigger end checked next is due.
  EXPECT_LT(box->Position().y, -1.0f) << "a trigger falls through";
  EXPECT_EQ(Count("Box TriggerEnd Platform"), 1);
}

TEST_F(PhysicsTest, ReportsSkipDisabledComponentsAndInactiveObjects) {
  physics->SetGravity({0, 0});
  nw::GameObject* gate = Object("Gate", {0, 0});
  Box(gate, {2, 2}, true);
  // Disables only the log, not the collider, so the touch still happens and the runner hears of
  // it.
  Log(gate)->SetEnabled(false);
  nw::GameObject* runner = Object("Runner", {0, 0});
  Body(runner);
  Box(runner);
  Log(runner);
  Steps(2);
  EXPECT_THAT(*journal, ElementsAre("Runner TriggerBegin Gate"));
}

// Of the gate's three logs the middle one is off during the first begins, so each of those is
// written twice, and its end must be too, even though three logs are enabled by then.
TEST_F(PhysicsTest, EndsGoOnlyToTheComponentsToldOfTheBegin) {
  physics->SetGravity({0, 0});
  nw::GameObject* gate = Object("Gate", {0, 0});
  Box(gate, {4, 4}, true);
  Log(gate);
  ContactLog* late = Log(gate);
  late->SetEnabled(false);
  Log(gate);
  std::vector<nw::GameObject*> runners;
  for (const char* name : {"A", "B"}) {
    runners.push_back(Object(name, {-10, 0}));
    Body(runners.back());
    Box(runners.back(), {0.5f, 0.5f});
  }
  // Both runners were created at the same spot, so they are moved apart before the first step to
  // keep them from touching each other.
  runners[0]->SetPosition(nw::Vec3(0, 1, 0));
  runners[1]->SetPosition(nw::Vec3(0, -1, 0));
  Steps(1);
  late->SetEnabled(true);  // too late for these two begins, so for their ends too
  runners[0]->SetPosition(nw::Vec3(10, 1, 0));
  Steps(1);
  EXPECT_EQ(Count("Gate TriggerBegin A"), 2);
  EXPECT_EQ(Count("Gate TriggerEnd A"), 2);
  EXPECT_EQ(Count("Gate TriggerEnd B"), 0) << "still inside";
  runners[1]->SetPosition(nw::Vec3(10, -1, 0));
  Steps(1);
  EXPECT_EQ(Count("Gate TriggerEnd B"), 2);
  journal->clear();
  runners[0]->SetPosition(nw::Vec3(0, 1, 0));
  Steps(1);
  runners[0]->SetPosition(nw::Vec3(10, 1, 0));
  Steps(1);
  EXPECT_EQ(Count("Gate TriggerBegin A"), 3) << "a new touch is told to all three";
  EXPECT_EQ(Count("Gate TriggerEnd A"), 3);
}

// Clearing bit 1 in the ghost's mask is enough to let it through: the platform's own mask is left
// as it was. The plain box beside it shows that the platform still carries others, at 0.5 + 0.5 =
// 1.
TEST_F(PhysicsTest, BodiesOnLayersThatIgnoreEachOtherPassThrough) {
  nw::GameObject* platform = Platform("Platform", {0, 0}, {10, 1});
  platform->GetComponent<nw::Collider>()->SetLayer(1);
  nw::GameObject* ghost = Object("Ghost", {0, 2});
  Body(ghost);
  Box(ghost)->SetCollidesWith(nw::kAllLayers & ~(1u << 1));
  nw::GameObject* box = Object("Box", {3, 2});
  Body(box);
  Box(box);
  Seconds(1.5f);
  EXPECT_LT(ghost->Position().y, -2.0f);
  EXPECT_NEAR(box->Position().y, 1.0f, 0.02f);
}

}  // namespace
}  // namespace nwtest

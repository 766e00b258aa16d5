// Queries, debug outlines, and the serialized fields of the physics components.
#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "nw/core/Content.h"

namespace nwtest {
namespace {

using nw::Vec2;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Keeps the order of the results, so callers can check it; a handle that no longer resolves shows
// up as "<gone>" instead of being skipped.
std::vector<std::string> Names(const std::vector<nw::Handle<nw::Collider>>& found) {
  std::vector<std::string> out;
  for (const auto& h : found) out.push_back(NameOf(h.Get()));
  return out;
}

class QueryTest : public PhysicsTest {
 protected:
  QueryTest() {
    Box(Object("A", {0, 0}));
    Box(Object("B", {3, 0}))->SetLayer(2);
    Box(Object("T", {6, 0}), {1, 1}, true);
  }
};

TEST_F(QueryTest, OverlapPointAndBoxFindCollidersByLayerAndKind) {
  EXPECT_THAT(Names(physics->OverlapPoint({0.4f, 0.4f})), ElementsAre("A"));
  EXPECT_TRUE(physics->OverlapPoint({1.5f, 0}).empty());
  // The point is inside A, but the filter accepts only layer 2.
  EXPECT_TRUE(physics->OverlapPoint({0, 0}, {.layers = 1u << 2}).empty());
  // A box 4 wide around 1.5 reaches from -0.5 to 3.5, over A and B; around 4.5 it reaches from 2.5
  // to 6.5, over B and T. Triggers are found unless the filter turns them off.
  EXPECT_THAT(Names(physics->OverlapBox({1.5f, 0}, {4, 1})), UnorderedElementsAre("A", "B"));
  EXPECT_THAT(Names(physics->OverlapBox({4.5f, 0}, {4, 1})), UnorderedElementsAre("B", "T"));
  EXPECT_THAT(Names(physics->OverlapBox({4.5f, 0}, {4, 1}, 0, {.triggers = false})), ElementsAre("B"));
  // Turned by 90 degrees the probe is 1 wide and 4 tall: it misses both neighbours.
  EXPECT_TRUE(physics->OverlapBox({1.5f, 0}, {4, 1}, 90).empty());
}

TEST_F(QueryTest, RaycastFindsTheNearestAcceptedCollider) {
  // The direction has length 2 on purpose: the distance must still come out in world units, from
  // -5 to A's left face at -0.5, which is 4.5.
  auto hit = physics->Raycast({-5, 0}, {2, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(NameOf(hit->collider.Get()), "A");
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.x, -0.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1, 1e-4f);

  // A collider the filter rejects does not block the ray, so it goes through A and finds B.
  hit = physics->Raycast({-5, 0}, {1, 0}, 20, {.layers = 1u << 2});
  ASSERT_TRUE(hit);
  EXPECT_EQ(NameOf(hit->collider.Get()), "B");
  EXPECT_FALSE(physics->Raycast({-5, 0}, {1, 0}, 4));  // too short
  // A zero direction gives no hit.
  EXPECT_FALSE(physics->Raycast({-5, 0}, {0, 0}, 20));

  std::vector<std::string> all;
  // Hits come sorted by distance along the ray, so the same row read from the right below gives B
  // before A.
  for (const auto& h : physics->RaycastAll({-5, 0}, {1, 0}, 20)) all.push_back(NameOf(h.collider.Get()));
  EXPECT_THAT(all, ElementsAre("A", "B", "T"));
  all.clear();
  for (const auto& h : physics->RaycastAll({10, 0}, {-1, 0}, 20, {.triggers = false}))
    all.push_back(NameOf(h.collider.Get()));
  EXPECT_THAT(all, ElementsAre("B", "A"));
}

// The wall gives four segments and the orb one circle. The orb's x scale of 2 moves its offset of
// 1 to 5 + 2 = 7 and grows its radius from 0.5 to 1.
TEST_F(PhysicsTest, DebugShapesOutlineEveryColliderInWorldSpace) {
  nw::GameObject* wall = Object("Wall", {1, 2});
  wall->SetRotation(90);
  Box(wall, {4, 2});
  nw::GameObject* orb = Object("Orb", {5, 5});
  orb->SetLocalScale({2, 1, 1});
  auto* circle = orb->AddComponent<nw::CircleCollider2D>();
  circle->SetRadius(0.5f);
  circle->SetOffset({1, 0});
  circle->SetTrigger(true);

  const nw::PhysicsDebugShapes shapes = physics->DebugShapes();
  ASSERT_EQ(shapes.segments.size(), 4u);
  // Starts beyond any real point, so the first segment replaces all four; taking the extremes
  // makes the check independent of the order and direction of the segments.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& s : shapes.segments) {
    minX = std::min({minX, s.a.x, s.b.x});
    maxX = std::max({maxX, s.a.x, s.b.x});
    minY = std::min({minY, s.a.y, s.b.y});
    maxY = std::max({maxY, s.a.y, s.b.y});
    EXPECT_EQ(s.color, nw::PhysicsDebugShapes::kStatic);
  }
  // 4 wide, 2 tall, turned a quarter: 2 wide, 4 tall around (1, 2).
  EXPECT_NEAR(minX, 0, 1e-4f);
  EXPECT_NEAR(maxX, 2, 1e-4f);
  EXPECT_NEAR(minY, 0, 1e-4f);
  EXPECT_NEAR(maxY, 4, 1e-4f);
  ASSERT_EQ(shapes.circles.size(), 1u);
  EXPECT_NEAR(shapes.circles[0].center.x, 7, 1e-4f) << "the offset is scaled with the object";
  EXPECT_NEAR(shapes.circles[0].center.y, 5, 1e-4f);
  EXPECT_NEAR(shapes.circles[0].radius, 1, 1e-4f) << "the larger axis scale";
  EXPECT_EQ(shapes.circles[0].color, nw::PhysicsDebugShapes::kTrigger);
}

// The same checks run on the loaded object and on its copy, so a field lost in loading fails for
// both and one lost in copying fails for the copy alone.
TEST_F(PhysicsTest, FieldsLoadFromContentAndCopyWithTemplates) {
  const nw::Json objects = nw::Json::parse(R"([{
    "name": "Crate", "position": [0, 2, 0],
    "components": [
      {"type": "Rigidbody2D", "_BodyType": "Kinematic", "_Mass": 3, "_GravityScale": 0.5,
       "_FixedRotation": false, "_LinearDrag": 0.25},
      {"type": "BoxCollider2D", "_Size": [2, 1], "_Offset": [0, 0.5], "_IsTrigger": true,
       "_Friction": 0.1, "_Bounciness": 0.3, "_Layer": 3, "_CollidesWith": 5},
      {"type": "CircleCollider2D", "_Radius": 0.25}
    ]}])");
  std::vector<nw::GameObject*> roots;
  std::string error;
  ASSERT_TRUE(engine.Loader().BuildObjects("test.json", objects, roots, error)) << error;
  ASSERT_EQ(roots.size(), 1u);
  nw::GameObject* copy = world().Instantiate(*roots[0]);

  for (nw::GameObject* o : {roots[0], copy}) {
    auto* rb = o->GetComponent<nw::Rigidbody2D>();
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->GetBodyType(), nw::BodyType::Kinematic);
    EXPECT_EQ(rb->Mass(), 3);
    EXPECT_EQ(rb->GravityScale(), 0.5f);
    EXPECT_FALSE(rb->FixedRotation());
    EXPECT_EQ(rb->LinearDrag(), 0.25f);
    auto* box = o->GetComponent<nw::BoxCollider2D>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Size(), Vec2(2, 1));
    EXPECT_EQ(box->Offset(), Vec2(0, 0.5f));
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_EQ(box->Friction(), 0.1f);
    EXPECT_EQ(box->Bounciness(), 0.3f);
    EXPECT_EQ(box->Layer(), 3);
    EXPECT_EQ(box->CollidesWith(), 5u);
    EXPECT_EQ(o->GetComponent<nw::CircleCollider2D>()->Radius(), 0.25f);
  }
  // The live copy is simulated with those settings; the detached original is not.
  EXPECT_THAT(Names(physics->OverlapPoint({0.9f, 2.9f})), ElementsAre("Crate"));
  // The box collider spans -1 to 1 and, with its offset, 2 to 3, so the point is inside it. The
  // query filter looks at its layer, 3, and not at its mask: 5 does include bit 2, yet nothing is
  // found.
  EXPECT_THAT(Names(physics->OverlapPoint({0.9f, 2.9f}, {.layers = 1u << 2})), ElementsAre());
  // Two colliders on one object share a single body.
  EXPECT_EQ(physics->BodyCount(), 1u);
  Steps(5);
  EXPECT_EQ(copy->Position().y, 2) << "kinematic: no gravity";

  const nw::Json bad = nw::Json::parse(R"([{"name": "X", "components": [{"type": "Rigidbody2D",
    "_BodyType": "Floating"}]}])");
  roots.clear();
  // An unknown enum name must make the load fail, with the field named in the message.
  EXPECT_FALSE(engine.Loader().BuildObjects("bad.json", bad, roots, error));
  EXPECT_NE(error.find("_BodyType"), std::string::npos) << error;
}

// Uses an engine of its own, because the fixture's already has its physics module. Thirty frames
// are half a second, enough for the body to have started falling from 5.
TEST_F(PhysicsTest, ModuleAddedAfterObjectsPicksThemUpOnItsFirstStep) {
  nw::Engine late;
  nw::RegisterPhysicsComponents(late.Registry());
  nw::GameObject* o = late.GetWorld().CreateObject("Early");
  o->SetLocalPosition({0, 5});
  o->AddComponent<nw::Rigidbody2D>();
  o->AddComponent<nw::BoxCollider2D>();
  nw::Physics& p = late.AddModule(std::make_unique<nw::Physics>());
  for (int i = 0; i < 30; ++i) late.Frame(1.0 / 60);
  EXPECT_EQ(p.BodyCount(), 1u);
  EXPECT_LT(o->Position().y, 5);
}

}  // namespace
}  // namespace nwtest

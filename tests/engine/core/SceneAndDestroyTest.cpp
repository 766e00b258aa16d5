/*
 * Exercises scene loading, object destruction, handles and parent-child transforms on a real
 * engine working from a temporary folder. Scene tests write small JSON files, load them and step
 * frames, since an asynchronous load takes effect only as frames run. Objects that may die are
 * followed through handles, which read empty afterwards, where a raw pointer would dangle.
 * Transform tests compare the engine's kept world values with ones recomputed from local values by
 * the Derived helpers, using exact equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "TestComponents.h"

using namespace nwtest;

TEST(Scenes, LoadReplacesSceneAndKeepsPersistentObjects) {
  EngineFixture f;
  f.Write("scenes/One.json",
          R"({"objects": [{"name": "App", "components": [{"type": "Recorder"}]}, {"name": "Thing"}]})");
  f.Write("scenes/Two.json", R"({"objects": [{"name": "Other", "components": [{"type": "Recorder"}]}]})");
  ASSERT_TRUE(f.engine->Scenes().LoadNow("One"));
  auto* app = f.World().FindRoot("App");
  // Thing is not persistent and goes with scene One, so it is held by handle; App survives, so its
  // raw pointer can be compared after the load.
  nw::Handle<nw::GameObject> thing(f.World().FindRoot("Thing"));
  f.World().MarkPersistent(app);
  f.Frames(1);
  auto op = f.engine->Scenes().LoadAsync("Two");
  EXPECT_FALSE(op->IsDone());
  // Cleared so that an Other.create entry found later can only come from the activation in the
  // next frame.
  f.journal.clear();
  f.Frames(1);  // activates at the end of this frame
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(thing);
  EXPECT_EQ(f.World().FindRoot("App"), app);
  EXPECT_TRUE(f.World().FindRoot("Other"));
  EXPECT_EQ(f.engine->Scenes().ActiveSceneName(), "Two");
  EXPECT_NE(std::find(f.journal.begin(), f.journal.end(), "Other.create"), f.journal.end());
}

TEST(Scenes, ObjectsSpawnedWhileTheOldSceneIsDestroyedGoWithIt) {
  EngineFixture f;
  f.Write("scenes/One.json", R"({"objects": [{"name": "Bomb", "components": [{"type": "Recorder"}]}]})");
  f.Write("scenes/Two.json", R"({"objects": [{"name": "Fresh"}]})");
  ASSERT_TRUE(f.engine->Scenes().LoadNow("One"));
  nw::Handle<nw::GameObject> debris;
  // The hook runs inside Bomb's OnDestroy, so Debris is born as a root object in the middle of the
  // old scene's teardown. It must not slip through into scene Two.
  f.World().FindRoot("Bomb")->GetComponent<Recorder>()->hook = [&](Recorder& r, const std::string& what) {
    if (what == "destroy") debris = r.GetWorld().CreateObject("Debris");
  };
  f.Frames(1);
  f.engine->Scenes().LoadAsync("Two");
  f.Frames(2);
  EXPECT_FALSE(debris);
  std::vector<std::string> roots;
  for (nw::GameObject* r : f.World().Roots()) roots.push_back(r->Name());
  EXPECT_EQ(roots, (std::vector<std::string>{"Fresh"}));
}

TEST(Scenes, HeldBackActivationWaitsUntilAllowed) {
  EngineFixture f;
  f.Write("scenes/A.json", R"({"objects": [{"name": "First"}]})");
  f.Write("scenes/B.json", R"({"objects": [{"name": "Second"}]})");
  ASSERT_TRUE(f.engine->Scenes().LoadNow("A"));
  auto op = f.engine->Scenes().LoadAsync("B");
  op->SetAllowSceneActivation(false);
  f.Frames(3);
  // Progress rests at 0.9 while activation is held back, and the old scene stays in place however
  // many frames pass.
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_TRUE(f.World().FindRoot("First"));
  EXPECT_FALSE(f.World().FindRoot("Second"));
  op->SetAllowSceneActivation(true);
  f.Frames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(f.World().FindRoot("First"));
  EXPECT_TRUE(f.World().FindRoot("Second"));
}

TEST(Destroy, NowEndOfFrameAndAfterDelay) {
  EngineFixture f;
  auto* now = f.World().CreateObject("Now");
  auto* eof = f.World().CreateObject("Eof");
  auto* later = f.World().CreateObject("Later");
  nw::Handle<nw::GameObject> hNow(now), hEof(eof), hLater(later);
  f.World().Destroy(now);
  EXPECT_FALSE(hNow);
  // Unlike Destroy, which empties the handle before returning, this leaves the object alive until
  // the frame finishes.
  f.World().DestroyAtEndOfFrame(eof);
  EXPECT_TRUE(hEof);
  f.World().DestroyAfter(later, 0.5f);
  f.Frames(1);
  EXPECT_FALSE(hEof);
  EXPECT_TRUE(hLater);
  f.Frames(28);  // 29/60 s < 0.5 s
  EXPECT_TRUE(hLater);
  // With the one frame and the 28 before it, this is the 30th: 30/60 s reaches the 0.5 s delay.
  f.Frames(1);
  EXPECT_FALSE(hLater);
  EXPECT_EQ(f.World().ObjectCount(), 0u);
}

TEST(Destroy, DelayStandsStillWithGameTime) {
  EngineFixture f;
  nw::Handle<nw::GameObject> h(f.World().CreateObject("X"));
  f.World().DestroyAfter(h.Get(), 0.1f);
  f.engine->GetTime().SetTimeScale(0);
  // Half a second of real time passes, five times the delay, but none of it is game time.
  f.Frames(30);
  EXPECT_TRUE(h);
  f.engine->GetTime().SetTimeScale(1);
  // 7/60 s is about 0.117 s, just past the 0.1 s delay, and it is counted from here because the
  // frozen frames added nothing.
  f.Frames(7);
  EXPECT_FALSE(h);
}

TEST(Handles, EmptyAfterDestroyAndSlotReuseDoesNotRevive) {
  EngineFixture f;
  auto* o = f.World().CreateObject("A");
  auto* c = o->AddComponent<Recorder>();
  nw::Handle<nw::GameObject> ho(o);
  nw::Handle<Recorder> hc(c);
  // Converting to a base handle keeps the same target, so it has to go empty together with the
  // handle it came from.
  nw::Handle<nw::Component> hbase(hc);
  EXPECT_EQ(hbase.Get(), c);
  f.World().Destroy(o);
  f.Frames(1);
  auto* fresh = f.World().CreateObject("B");  // likely reuses the freed slot
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hbase);
  EXPECT_NE(ho.Get(), fresh);
  EXPECT_EQ(nw::HandleCast<Recorder>(nw::Handle<nw::Component>()).Get(), nullptr);
}

TEST(Hierarchy, WorldTransformsAndReparenting) {
  EngineFixture f;
  auto* p = f.World().CreateObject("P");
  p->SetLocalPosition({10, 0, 0});
  p->SetLocalScale({-1, 2, 1});
  auto* c = f.World().CreateObject("C", p);
  c->SetLocalPosition({1, 1, 0});
  // The local point is scaled by the parent and then moved: (1, 1, 0) times (-1, 2, 1) is (-1, 2,
  // 0), and adding (10, 0, 0) gives (9, 2, 0).
  EXPECT_EQ(c->Position(), (nw::Vec3{9, 2, 0}));
  EXPECT_EQ(c->LossyScale(), (nw::Vec3{-1, 2, 1}));
  // Passing true keeps the world placement, so the local values absorb what the parent
  // contributed: the scale becomes (-1, 2, 1).
  c->SetParent(nullptr, true);
  EXPECT_EQ(c->Position(), (nw::Vec3{9, 2, 0}));
  EXPECT_EQ(c->LocalScale(), (nw::Vec3{-1, 2, 1}));
  // Going back under P undoes it: (9 - 10) / -1 is 1 and 2 / 2 is 1, the local position C started
  // with.
  c->SetParent(p, true);
  EXPECT_EQ(c->LocalPosition(), (nw::Vec3{1, 1, 0}));
  p->SetParent(c);  // cycle refused
  EXPECT_EQ(p->Parent(), nullptr);
  EXPECT_EQ(p->FindChild("C"), c);
  EXPECT_EQ(c->GetComponentInParent<Recorder>(), nullptr);
}

namespace {
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};
/// Its Component part, and the slot in it, sit after another base.
class BehindAnotherBase : public Tagged, public nw::Component {};
}  // namespace

TEST(Handles, ReachTheVeryTargetWhereverItsSlotSits) {
  EngineFixture f;
  auto* o = f.World().CreateObject("A");
  auto* r = o->AddComponent<Recorder>();
  auto* b = o->AddComponent<BehindAnotherBase>();
  // Each handle must give back the exact address, also after conversion to a base. For
  // BehindAnotherBase the Component part has its own address, so the expected value goes through
  // static_cast, and reading tag proves the way back to the whole object.
  EXPECT_EQ(nw::Handle<nw::GameObject>(o).Get(), o);
  EXPECT_EQ(nw::Handle<Recorder>(r).Get(), r);
  EXPECT_EQ(nw::Handle<nw::Component>(r).Get(), static_cast<nw::Component*>(r));
  const nw::Handle<BehindAnotherBase> hb(b);
  EXPECT_EQ(hb.Get(), b);
  EXPECT_EQ(hb->tag, 7);
  EXPECT_EQ(nw::Handle<nw::Component>(hb).Get(), static_cast<nw::Component*>(b));
  EXPECT_EQ(nw::HandleCast<BehindAnotherBase>(nw::Handle<nw::Component>(b)).Get(), b);
}

TEST(Handles, EveryEarlierOccupantOfAReusedSlotReadsEmpty) {
  EngineFixture f;
  // A freed slot is the next one handed out, so each object here lives in the same slot.
  std::vector<nw::Handle<nw::GameObject>> earlier;
  // By the last round three earlier handles point at a slot that is occupied again, and none may
  // read as the new object.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto* o = f.World().CreateObject("O");
    const nw::Handle<nw::GameObject> h(o);
    EXPECT_EQ(h.Get(), o);
    for (const auto& e : earlier) EXPECT_FALSE(e);
    earlier.push_back(h);
    f.World().Destroy(o);
    EXPECT_FALSE(h);
    EXPECT_FALSE(nw::Handle<nw::GameObject>(o)) << "a handle made after the destroy is empty too";
  }
}

namespace {
// The world transform worked out from the local ones every time, to hold the kept one against.
float DerivedRotation(const nw::GameObject& o) {
  // Sums from the root down, (a + b) + c. Float sums depend on grouping and the tests compare
  // exactly, so another grouping could fail on the last bit.
  return o.Parent() ? DerivedRotation(*o.Parent()) + o.LocalRotation() : o.LocalRotation();
}
nw::Vec3 DerivedScale(const nw::GameObject& o) {
  return o.Parent() ? DerivedScale(*o.Parent()).Scaled(o.LocalScale()) : o.LocalScale();
}
// Declared ahead because position and point call each other: an object's position is its local
// position taken as a point of its parent. The recursion ends at a root, whose local position is
// already its world position.
nw::Vec3 DerivedPosition(const nw::GameObject& o);
// Scales the point, turns it about the z axis, then adds the object's position; that order
// matters. Under an unscaled object at (-3, 7, 0) turned by 90 degrees, (1, 0, 0) turns to (0, 1,
// 0) and lands at about (-3, 8, 0).
nw::Vec3 DerivedPoint(const nw::GameObject& o, nw::Vec3 local) {
  const nw::Vec3 v = local.Scaled(DerivedScale(o));
  const float degrees = DerivedRotation(o);
  if (degrees == 0) return DerivedPosition(o) + v;
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return DerivedPosition(o) + nw::Vec3{v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
nw::Vec3 DerivedPosition(const nw::GameObject& o) {
  return o.Parent() ? DerivedPoint(*o.Parent(), o.LocalPosition()) : o.LocalPosition();
}
}  // namespace

TEST(Hierarchy, KeptWorldTransformsFollowEveryChangeUpTheParents) {
  EngineFixture f;
  auto* a = f.World().CreateObject("A");
  auto* b = f.World().CreateObject("B", a);
  auto* c = f.World().CreateObject("C", b);
  auto* other = f.World().CreateObject("Other");
  other->SetLocalPosition({-3, 7, 0});
  other->SetLocalRotation(90);
  c->SetLocalPosition({1, 2, 0});
  b->SetLocalPosition({0.5f, -1, 0});
  // Applied in order to one tree, each starting from what the previous ones left. B moves under
  // Other and back to A, so by index 7 turning Other must leave C alone; the last change then puts
  // C itself under Other.
  const std::vector<std::function<void()>> changes = {
      [&] { a->SetLocalPosition({10, 3, 0}); }, [&] { a->SetLocalRotation(33); },
      [&] { b->SetLocalScale({-1, 2, 1}); },    [&] { a->SetPosition({-4, 1, 0}); },
      [&] { b->SetRotation(-12.5f); },          [&] { b->SetParent(other); },
      [&] { b->SetParent(a, true); },           [&] { other->SetLocalRotation(45); },  // no longer above C
      [&] { c->SetParent(other, true); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    // Taken before the change, as the stamp only tells something by comparison with an earlier
    // reading.
    const uint32_t before = c->WorldStamp();
    changes[i]();
    // Bit for bit what deriving through the parents gives.
    EXPECT_EQ(c->Position(), DerivedPosition(*c));
    EXPECT_EQ(c->Rotation(), DerivedRotation(*c));
    EXPECT_EQ(c->LossyScale(), DerivedScale(*c));
    EXPECT_EQ(c->TransformPoint({2, -1, 0}), DerivedPoint(*c, {2, -1, 0}));
    EXPECT_EQ(c->WorldStamp() != before, i != 7) << "the stamp moves when a transform up the parents changed";
  }
  // Writing what a transform already holds changes nothing.
  const uint32_t stamp = c->WorldStamp();
  a->SetLocalPosition(a->LocalPosition());
  c->SetLocalScale(c->LocalScale());
  EXPECT_EQ(c->WorldStamp(), stamp);
  // C has been a child of Other since the last change, so a real move of Other must reach it.
  other->SetLocalPosition({0, 0, 1});
  EXPECT_NE(c->WorldStamp(), stamp);
}

TEST(Hierarchy, StaleTransformsReachDescendantsOthersLeftStale) {
  EngineFixture f;
  auto* a = f.World().CreateObject("A");
  auto* b = f.World().CreateObject("B", a);
  auto* c = f.World().CreateObject("C", b);
  auto* d = f.World().CreateObject("D", b);
  b->SetLocalPosition({1, 0, 0});
  c->SetLocalPosition({0, 2, 0});
  d->SetLocalPosition({0, -3, 0});
  // Reading every position brings the whole tree up to date, so the move of A that follows has
  // something to make stale.
  for (auto* o : {a, b, c, d}) o->Position();
  // Only C (and through it B) is read between the moves, so D is still stale when A moves again.
  a->SetLocalPosition({10, 0, 0});
  EXPECT_EQ(c->Position(), DerivedPosition(*c));
  // At this point B and C are fresh while D still waits from the first move. Both further changes
  // to A must show in all three, whatever state each was in.
  a->SetLocalRotation(90);
  a->SetLocalPosition({-5, 4, 0});
  for (auto* o : {b, c, d}) {
    SCOPED_TRACE(o->Name());
    EXPECT_EQ(o->Position(), DerivedPosition(*o));
    EXPECT_EQ(o->Rotation(), DerivedRotation(*o));
    EXPECT_EQ(o->TransformPoint({1, 1, 0}), DerivedPoint(*o, {1, 1, 0}));
  }
  // A turn of its own is picked up by the next point turned.
  b->SetLocalRotation(-30);
  EXPECT_EQ(c->TransformPoint({1, 1, 0}), DerivedPoint(*c, {1, 1, 0}));
  // A round trip through B, now turned by 90 - 30 = 60 degrees, has to return the x it began with.
  EXPECT_EQ(b->InverseTransformPoint(b->TransformPoint({2, 0, 0})).x, 2.0f);
}

TEST(Hierarchy, AWatchedTransformIsToldOnceWhenItGoesStale) {
  struct Tree {
    nw::GameObject *root, *mid, *leaf, *sibling, *other;
  };
  // Here told is how many notices the change alone must cause: one when it alters Leaf's world
  // transform, none when it writes an equal value or touches only a sibling.
  const struct {
    const char* what;
    std::function<void(Tree&)> change;
    size_t told;
  } cases[] = {
      {"its own move", [](Tree& t) { t.leaf->SetLocalPosition(nw::Vec3(5, 0, 0)); }, 1},
      {"its parent's turn", [](Tree& t) { t.mid->SetLocalRotation(20); }, 1},
      {"the root's scale", [](Tree& t) { t.root->SetLocalScale(nw::Vec3(2, 2, 1)); }, 1},
      {"a new parent", [](Tree& t) { t.leaf->SetParent(t.other); }, 1},
      {"a world position", [](Tree& t) { t.leaf->SetPosition(nw::Vec3(-1, -1, 0)); }, 1},
      {"the value it holds", [](Tree& t) { t.root->SetLocalPosition(nw::Vec3(1, 2, 0)); }, 0},
      {"a sibling's move", [](Tree& t) { t.sibling->SetLocalPosition(nw::Vec3(9, 9, 0)); }, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case changes the tree, so each builds a new engine and tree.
    EngineFixture f;
    Tree t;
    t.root = f.World().CreateObject("Root");
    t.mid = f.World().CreateObject("Mid", t.root);
    t.leaf = f.World().CreateObject("Leaf", t.mid);
    t.sibling = f.World().CreateObject("Sibling", t.mid);
    t.other = f.World().CreateObject("Other");
    t.root->SetLocalPosition({1, 2, 0});
    std::vector<std::string> told;
    const nw::Connection listening =
        f.World().TransformWatched().Connect([&](nw::GameObject& o) { told.push_back(o.Name()); });
    // Leaf must be up to date before it is watched, because the notice marks the step from fresh
    // to stale. Sibling is read too but not watched, so its name must never turn up.
    for (auto* o : {t.leaf, t.sibling}) o->Position();
    t.leaf->WatchTransformOnce();
    k.change(t);
    // Builds a list of told copies of the name: one entry or an empty list.
    EXPECT_EQ(told, std::vector<std::string>(k.told, "Leaf"));
    // A change up the parents tells it now if nothing did yet, and never twice for one watch.
    t.root->SetLocalPosition({3, 3, 0});
    t.leaf->Position();
    t.root->SetLocalPosition({4, 3, 0});
    EXPECT_EQ(told, std::vector<std::string>{"Leaf"});
    EXPECT_EQ(t.leaf->Position(), DerivedPosition(*t.leaf));
  }
}

/*
 * Drives an engine frame by frame and compares the exact order of lifecycle calls that its
 * components receive. Recorder components log each call in the fixture's journal as object name
 * and event, and an optional hook lets a test act from inside a call. Clearing the journal between
 * steps limits a comparison to what happened since.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"

using namespace nwtest;
using Journal = std::vector<std::string>;

TEST(Lifecycle, OneFrameRunsCallPointsInOrder) {
  EngineFixture f;
  auto* o = f.World().CreateObject("A");
  o->AddComponent<Recorder>();
  // Create and enable run inside AddComponent itself, while start waits for the first frame.
  EXPECT_EQ(f.journal, (Journal{"A.create", "A.enable"}));
  f.journal.clear();
  // 1/50 s: exactly one physics step in the first frame.
  f.engine->Frame(0.02);
  EXPECT_EQ(f.journal, (Journal{"A.start", "A.fixed", "A.update", "A.late"}));
  f.journal.clear();
  f.World().Destroy(o);
  // Both calls have been made by the time Destroy returns, with no further frame needed.
  EXPECT_EQ(f.journal, (Journal{"A.disable", "A.destroy"}));
}

TEST(Lifecycle, InactiveObjectWaitsForActivation) {
  EngineFixture f;
  auto* o = f.World().CreateObject("A");
  o->SetActive(false);
  o->AddComponent<Recorder>();
  f.Frames(2);
  EXPECT_TRUE(f.journal.empty());
  o->SetActive(true);
  f.Frames(1);
  EXPECT_EQ(f.journal, (Journal{"A.create", "A.enable", "A.start", "A.fixed", "A.update", "A.late"}));
  f.journal.clear();
  o->SetActive(false);
  o->SetActive(true);  // create and start never run twice
  EXPECT_EQ(f.journal, (Journal{"A.disable", "A.enable"}));
}

TEST(Lifecycle, ParentDeactivationReachesChildrenFirst) {
  EngineFixture f;
  auto* p = f.World().CreateObject("P");
  auto* c = f.World().CreateObject("C", p);
  p->AddComponent<Recorder>();
  c->AddComponent<Recorder>();
  f.journal.clear();
  p->SetActive(false);
  EXPECT_EQ(f.journal, (Journal{"C.disable", "P.disable"}));
  EXPECT_FALSE(c->ActiveInHierarchy());
  // Only the effective state follows the parent; the child's own flag is kept, which is why
  // reactivating the parent brings it back.
  EXPECT_TRUE(c->ActiveSelf());
  f.journal.clear();
  p->SetActive(true);
  EXPECT_EQ(f.journal, (Journal{"P.enable", "C.enable"}));
}

TEST(Lifecycle, DisabledComponentIsNotUpdatedAndStartsWhenEnabled) {
  EngineFixture f;
  auto* o = f.World().CreateObject("A");
  auto* r = o->AddComponent<Recorder>();
  r->SetEnabled(false);
  f.journal.clear();
  f.Frames(1);
  EXPECT_TRUE(f.journal.empty());
  r->SetEnabled(true);
  f.engine->Frame(0.0);  // no physics step
  // Start had not run while the component was disabled, so it comes in the first frame after
  // enabling, ahead of update.
  EXPECT_EQ(f.journal, (Journal{"A.enable", "A.start", "A.update", "A.late"}));
}

TEST(Lifecycle, DestroyingOwnObjectInsideCallbackIsSafe) {
  EngineFixture f;
  auto* a = f.World().CreateObject("A");
  auto* b = f.World().CreateObject("B");
  a->AddComponent<Recorder>()->hook = [&](Recorder& r, const std::string& what) {
    if (what == "update") {
      // The hook goes on using r after destroying its object, so the component's memory must last
      // until the callback returns.
      r.GetWorld().Destroy(&r.Object());
      r.GetWorld().Destroy(b);  // also destroys one that comes later in the same walk
    }
  };
  b->AddComponent<Recorder>();
  nw::Handle<nw::GameObject> ha(a), hb(b);
  f.journal.clear();
  f.engine->Frame(0.0);
  // Both starts precede any update. B is destroyed during A's update, so the walk must pass over
  // it and "B.update" never appears.
  EXPECT_EQ(f.journal,
            (Journal{"A.start", "B.start", "A.update", "A.disable", "A.destroy", "B.disable", "B.destroy"}));
  EXPECT_FALSE(ha);
  EXPECT_FALSE(hb);
  f.journal.clear();
  f.Frames(2);
  EXPECT_TRUE(f.journal.empty());
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  EngineFixture f;
  auto* a = f.World().CreateObject("A");
  bool added = false;
  a->AddComponent<Recorder>()->hook = [&](Recorder& r, const std::string& what) {
    // The flag keeps the second frame's update from spawning another N.
    if (what == "update" && !added) {
      added = true;
      r.GetWorld().CreateObject("N")->AddComponent<Recorder>();
    }
  };
  f.engine->Frame(0.0);
  // Drops what N logged on being added, leaving its start to show up in the second frame.
  f.journal.clear();
  f.engine->Frame(0.0);
  EXPECT_EQ(f.journal, (Journal{"N.start", "A.update", "N.update", "A.late", "N.late"}));
}

// Callbacks that change the world while the world is walking it: destroying, re-activating and
// re-parenting from inside lifecycle calls.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestComponents.h"
#include "nw/core/Content.h"

using namespace nwtest;
using Journal = std::vector<std::string>;

namespace {
size_t Count(const Journal& j, const std::string& entry) {
  return static_cast<size_t>(std::count(j.begin(), j.end(), entry));
}
}  // namespace

// A component that destroys itself while its object is being activated must not cost the component
// after it its OnCreate/OnEnable.
class DestroyedDuringActivation : public ::testing::TestWithParam<const char*> {};

TEST_P(DestroyedDuringActivation, NextComponentStillEntersAndUpdates) {
  EngineFixture f;
  auto* o = f.World().CreateObject("O");
  o->SetActive(false);
  const std::string when = GetParam();
  o->AddComponent<Recorder>()->hook = [when](Recorder& r, const std::string& what) {
    if (what == when) r.GetWorld().Destroy(&r);
  };
  auto* second = o->AddComponent<Recorder>();
  o->SetActive(true);
  EXPECT_TRUE(second->IsActiveAndEnabled());
  f.journal.clear();
  f.engine->Frame(0.0);
  EXPECT_EQ(f.journal, (Journal{"O.start", "O.update", "O.late"}));
}

INSTANTIATE_TEST_SUITE_P(Core, DestroyedDuringActivation, ::testing::Values("create", "enable"));

// Re-activating an object from inside an OnDisable of its own deactivation: the re-activation wins
// and every component of the tree ends up enabled and updating.
TEST(Reentrancy, ReactivatedInsideOnDisableEndsFullyActive) {
  for (const bool fromChild : {true, false}) {
    SCOPED_TRACE(fromChild ? "from the child" : "from the object itself");
    EngineFixture f;
    auto* p = f.World().CreateObject("P");
    auto* c = f.World().CreateObject("C", p);
    auto* first = (fromChild ? c : p)->AddComponent<Recorder>();
    p->AddComponent<Recorder>();
    c->AddComponent<Recorder>();
    bool once = false;
    first->hook = [&](Recorder&, const std::string& what) {
      if (what == "disable" && !once) {
        once = true;
        p->SetActive(true);
      }
    };
    f.engine->Frame(0.0);
    p->SetActive(false);
    EXPECT_TRUE(p->ActiveInHierarchy());
    EXPECT_TRUE(c->ActiveInHierarchy());
    for (auto* o : {p, c})
      for (size_t i = 0; i < o->ComponentCount(); ++i)
        EXPECT_TRUE(o->ComponentAt(i).IsActiveAndEnabled()) << o->Name() << " #" << i;
    f.journal.clear();
    f.engine->Frame(0.0);
    EXPECT_EQ(Count(f.journal, "P.update") + Count(f.journal, "C.update"), 3u);
  }
}

// An object parented under one that is already destroyed would be freed with it at the end of the
// frame without ever being destroyed itself, leaving its handles pointing at freed memory.
TEST(Reentrancy, ParentingUnderDestroyedObjectIsRefused) {
  for (const bool insideOnDestroy : {false, true}) {
    SCOPED_TRACE(insideOnDestroy ? "inside OnDestroy" : "after Destroy");
    EngineFixture f;
    auto* p = f.World().CreateObject("P");
    auto* x = f.World().CreateObject("X");
    x->AddComponent<Recorder>();
    nw::Handle<nw::GameObject> hx(x);
    if (insideOnDestroy) {
      p->AddComponent<Recorder>()->hook = [x, p](Recorder&, const std::string& what) {
        if (what == "destroy") x->SetParent(p);
      };
    }
    f.World().Destroy(p);
    if (!insideOnDestroy) x->SetParent(p);
    EXPECT_EQ(x->Parent(), nullptr);
    f.Frames(2);
    ASSERT_TRUE(hx);
    EXPECT_EQ(f.World().FindRoot("X"), x);
    f.journal.clear();
    f.engine->Frame(0.0);
    EXPECT_EQ(f.journal, (Journal{"X.update", "X.late"}));
  }
}

// A child moved out of a tree while that tree is being destroyed has left before the destroy reached
// it; it lives on as a root instead of lingering as a destroyed root nobody frees.
TEST(Reentrancy, ChildMovedOutDuringParentDestroySurvives) {
  EngineFixture f;
  auto* p = f.World().CreateObject("P");
  auto* a = f.World().CreateObject("A", p);
  auto* b = f.World().CreateObject("B", p);
  b->AddComponent<Recorder>();
  a->AddComponent<Recorder>()->hook = [b](Recorder&, const std::string& what) {
    if (what == "disable") b->SetParent(nullptr);
  };
  nw::Handle<nw::GameObject> hb(b);
  f.World().Destroy(p);
  f.Frames(1);
  ASSERT_TRUE(hb);
  EXPECT_EQ(f.World().Roots(), (std::vector<nw::GameObject*>{b}));
  EXPECT_EQ(f.World().ObjectCount(), 1u);
  f.journal.clear();
  f.engine->Frame(0.0);
  EXPECT_EQ(f.journal, (Journal{"B.update", "B.late"}));
}

// A routine started in OnCreate belongs to the component's first activation; disabling the component
// before it was ever enabled ends it like any other.
TEST(Reentrancy, RoutineStartedInOnCreateEndsWhenDisabledBeforeEnable) {
  EngineFixture f;
  auto* o = f.World().CreateObject("O");
  o->SetActive(false);
  int fired = 0;
  auto* r = o->AddComponent<Recorder>();
  r->hook = [&fired](Recorder& self, const std::string& what) {
    if (what != "create") return;
    self.RunDelayed(0.05f, false, [&fired] { ++fired; });
    self.SetEnabled(false);
  };
  o->SetActive(true);
  r->SetEnabled(true);
  f.Frames(10);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(f.engine->Routines().PendingCount(), 0u);
}

// The template cache must not hand out a prototype that was destroyed and freed.
TEST(Reentrancy, DestroyedPrototypeIsRebuilt) {
  EngineFixture f;
  f.Write("templates/Spark.json", R"({"name": "Spark", "components": [{"type": "Recorder"}]})");
  nw::GameObject* proto = f.engine->Loader().Prototype("templates/Spark");
  ASSERT_NE(proto, nullptr);
  f.World().Destroy(proto);
  f.Frames(1);
  nw::GameObject* again = f.engine->Loader().Prototype("templates/Spark");
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->IsDestroyed());
  auto* copy = f.engine->Instantiate(nw::TemplateRef{"templates/Spark"});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Spark");
  EXPECT_NE(copy->GetComponent<Recorder>(), nullptr);
}

// Whatever an OnDestroy spawns while the world is torn down is torn down too (its components may hold
// module resources they give back in OnDisable).
TEST(Reentrancy, ObjectsSpawnedDuringWorldTeardownAreDestroyed) {
  EngineFixture f;
  f.World().CreateObject("Bomb")->AddComponent<Recorder>()->hook = [](Recorder& r, const std::string& what) {
    if (what == "destroy") r.GetWorld().CreateObject("Debris")->AddComponent<Recorder>();
  };
  f.engine.reset();
  EXPECT_EQ(Count(f.journal, "Debris.create"), 1u);
  EXPECT_EQ(Count(f.journal, "Debris.destroy"), 1u);
}

// IsActiveAndEnabled is kept up to date as the world changes rather than worked out when asked, so
// every change to what it is made of (the component's enabled and destroyed flags, its object's
// activity, the parents', destruction) must reach it, including inside the callbacks of that change.
#include <gtest/gtest.h>

#include <functional>

#include "TestComponents.h"

using namespace nwtest;

namespace {

struct ActiveFixture : EngineFixture {
  std::vector<nw::Handle<nw::Component>> all;  // every component made; empty once gone
  nw::GameObject* p = nullptr;                 // P(a, b) > C(c) > G(g), and a root Q(q)
  nw::GameObject* c = nullptr;
  nw::GameObject* g = nullptr;
  nw::GameObject* q = nullptr;
  Recorder* a = nullptr;
  Recorder* b = nullptr;
  Recorder* cc = nullptr;
  Recorder* gg = nullptr;
  Recorder* qq = nullptr;

  ActiveFixture() {
    p = World().CreateObject("P");
    c = World().CreateObject("C", p);
    g = World().CreateObject("G", c);
    q = World().CreateObject("Q");
    a = Add(p);
    b = Add(p);
    cc = Add(c);
    gg = Add(g);
    qq = Add(q);
  }

  // The world outlives this fixture's members; its teardown must not call back into them.
  ~ActiveFixture() {
    for (auto& h : all)
      if (auto* r = static_cast<Recorder*>(h.Get())) r->hook = nullptr;
  }

  static bool Expected(const nw::Component& k) {
    return !k.IsDestroyed() && k.Enabled() && k.Object().ActiveInHierarchy();
  }
  void Check(const nw::Component& k, const std::string& where) {
    EXPECT_EQ(k.IsActiveAndEnabled(), Expected(k)) << k.Object().Name() << " at " << where;
  }
  void CheckAll(const std::string& where) {
    for (auto& h : all)
      if (nw::Component* k = h.Get()) Check(*k, where);
  }
  // Each call point checks itself (it may already be out of the handle table) and everything else.
  Recorder* Add(nw::GameObject* o) {
    auto* r = o->AddComponent<Recorder>();
    all.emplace_back(r);
    r->hook = [this](Recorder& self, const std::string& what) {
      const std::string where = self.Object().Name() + "." + what;
      Check(self, where);
      CheckAll(where);
    };
    return r;
  }
};

struct Change {
  const char* name;
  std::function<void(ActiveFixture&)> run;
};

const Change kChanges[] = {
    {"component disabled and enabled again", [](ActiveFixture& f) { f.a->SetEnabled(false); }},
    {"root deactivated", [](ActiveFixture& f) { f.p->SetActive(false); }},
    {"middle deactivated, then the root",
     [](ActiveFixture& f) {
       f.c->SetActive(false);
       f.p->SetActive(false);
       f.CheckAll("both off");
       f.c->SetActive(true);  // still under an inactive root
     }},
    {"enabled while the object is inactive",
     [](ActiveFixture& f) {
       f.c->SetActive(false);
       f.cc->SetEnabled(false);
       f.CheckAll("off");
       f.cc->SetEnabled(true);
     }},
    {"moved under an inactive root and back",
     [](ActiveFixture& f) {
       f.q->SetActive(false);
       f.c->SetParent(f.q);
       f.CheckAll("under Q");
       f.c->SetParent(f.p);
     }},
    {"component destroyed", [](ActiveFixture& f) { f.World().Destroy(f.b); }},
    {"middle object destroyed", [](ActiveFixture& f) { f.World().Destroy(f.c); }},
    {"root destroyed (its components go after the children)",
     [](ActiveFixture& f) { f.World().Destroy(f.p); }},
    {"added to an inactive object, then activated",
     [](ActiveFixture& f) {
       f.q->SetActive(false);
       f.Add(f.q);
       f.CheckAll("added");
       f.q->SetActive(true);
     }},
    {"a copy made and placed", [](ActiveFixture& f) { f.World().Instantiate(*f.p, f.q); }},
    {"a detached copy, then adopted",
     [](ActiveFixture& f) {
       nw::GameObject* copy = f.World().CloneDetached(*f.p);
       for (size_t i = 0; i < copy->ComponentCount(); ++i)
         EXPECT_FALSE(copy->ComponentAt(i).IsActiveAndEnabled()) << "detached #" << i;
       f.World().Adopt(copy);
       for (size_t i = 0; i < copy->ComponentCount(); ++i)
         EXPECT_TRUE(copy->ComponentAt(i).IsActiveAndEnabled()) << "adopted #" << i;
     }},
    {"object destroyed at the end of the frame",
     [](ActiveFixture& f) { f.World().DestroyAtEndOfFrame(f.g); }},
};

}  // namespace

TEST(ActiveAndEnabled, FollowsEveryChangeInsideAndAfterItsCallbacks) {
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    ActiveFixture f;
    f.CheckAll("built");
    f.Frames(1);
    change.run(f);
    f.CheckAll("after");
    f.Frames(2);
    f.CheckAll("frames later");
  }
}

// A disable undone from inside the disable's own callbacks: the flags end where the world ends.
TEST(ActiveAndEnabled, ReactivationInsideOnDisableLeavesEveryComponentActive) {
  ActiveFixture f;
  bool once = false;
  f.gg->hook = [&](Recorder& self, const std::string& what) {
    f.Check(self, "G." + what);
    if (what == "disable" && !once) {
      once = true;
      f.p->SetActive(true);
    }
  };
  f.p->SetActive(false);
  f.CheckAll("after");
  for (Recorder* r : {f.a, f.b, f.cc, f.gg}) EXPECT_TRUE(r->IsActiveAndEnabled()) << r->Object().Name();
}

// A component that was never on an object in the running world, and one that was destroyed.
TEST(ActiveAndEnabled, StaysFalseForTemplatesAndDestroyedComponents) {
  ActiveFixture f;
  nw::GameObject* loose = f.World().CreateDetached("Loose");
  auto* r = loose->AddComponent<Recorder>();
  EXPECT_FALSE(r->IsActiveAndEnabled());
  r->SetEnabled(false);
  r->SetEnabled(true);
  EXPECT_FALSE(r->IsActiveAndEnabled());
  bool sawDestroy = false;
  f.b->hook = [&](Recorder& self, const std::string& what) {
    if (what == "disable") {
      EXPECT_TRUE(self.IsActiveAndEnabled());  // still whole while told
    }
    if (what == "destroy") {
      sawDestroy = true;
      EXPECT_FALSE(self.IsActiveAndEnabled());
    }
  };
  f.World().Destroy(f.b);
  EXPECT_TRUE(sawDestroy);
}

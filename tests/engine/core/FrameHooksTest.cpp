// The world calls a per-frame hook only on components whose type overrides it, and the engine calls a
// module hook only on modules whose type overrides it; which hooks a type overrides is read from the
// class, counting overrides that cannot be seen.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"

namespace {

// Shared by the recording hooks of the components and modules here. It outlives each test, so a
// test that runs frames has to clear it first or it would compare against entries left by another.
std::vector<std::string> calls;

class None : public nw::Component {};
class UpdateOnly : public nw::Component {
 public:
  void OnUpdate() override { calls.push_back("update"); }
};
// Being private does not matter to the world, which reaches the override through a virtual call,
// so the hook has to be counted although outside code cannot name it.
class HiddenLate : public nw::Component {
 private:
  void OnLateUpdate() override { calls.push_back("late"); }
};
class ProtectedFixed : public nw::Component {
 protected:
  void OnFixedUpdate() override { calls.push_back("fixed"); }
};
// Declares no hook itself; the override sits in its base and still has to be found, or its physics
// steps would be silently skipped.
class InheritsFixed : public ProtectedFixed {};

TEST(FrameHooks, ReadFromTheClass) {
  EXPECT_EQ(nw::FrameHooksOf<None>(), 0);
  EXPECT_EQ(nw::FrameHooksOf<UpdateOnly>(), nw::kUpdateHook);
  EXPECT_EQ(nw::FrameHooksOf<HiddenLate>(), nw::kLateUpdateHook);
  EXPECT_EQ(nw::FrameHooksOf<ProtectedFixed>(), nw::kFixedUpdateHook);
  EXPECT_EQ(nw::FrameHooksOf<InheritsFixed>(), nw::kFixedUpdateHook);
}

TEST(FrameHooks, OnlyOverridersAreCalledInSceneOrder) {
  calls.clear();
  nw::Engine engine;
  nw::World& world = engine.GetWorld();
  auto* a = world.CreateObject("A");
  a->AddComponent<None>();
  a->AddComponent<UpdateOnly>();
  auto* b = world.CreateObject("B");
  b->AddComponent<InheritsFixed>();
  b->AddComponent<HiddenLate>();
  // Despite its name this points at B's UpdateOnly, so destroying it below removes the second
  // "update" and leaves "late" in place.
  nw::Component* late = b->AddComponent<UpdateOnly>();
  engine.Frame(0.02);  // one physics step
  // Calls are grouped by hook first and by scene order within a hook: A's "update" precedes B's,
  // and B's "late" comes last although HiddenLate was added before B's UpdateOnly.
  EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "update", "update", "late"}));
  calls.clear();
  world.Destroy(late);
  engine.Frame(0.02);
  EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "update", "late"}));
}

// ---- Contact hooks ----

class SolidBegins : public nw::Component {
 public:
  // The bodies of the contact classes stay empty because these classes are only inspected as types
  // and never added to a world.
  void OnContactBegin(const nw::Contact&) override {}
};
class HiddenTriggerEnd : public nw::Component {
 private:
  void OnTriggerEnd(nw::Collider&) override {}
};
class ProtectedContactEnd : public nw::Component {
 protected:
  void OnContactEnd(const nw::Contact&) override {}
};
class InheritsContactEnd : public ProtectedContactEnd {};
// Joins a private trigger override from its base with a contact override of its own, so the result
// must be the union of both groups.
class Both : public HiddenTriggerEnd {
 public:
  void OnContactBegin(const nw::Contact&) override {}
};

TEST(ContactHooks, ReadFromTheClass) {
  EXPECT_EQ(nw::ContactHooksOf<None>(), 0);
  EXPECT_EQ(nw::ContactHooksOf<UpdateOnly>(), 0);
  // Overriding the begin call alone gives the same value as overriding the end call alone, since
  // the two share one group.
  EXPECT_EQ(nw::ContactHooksOf<SolidBegins>(), nw::kContactHooks);
  EXPECT_EQ(nw::ContactHooksOf<HiddenTriggerEnd>(), nw::kTriggerHooks);
  EXPECT_EQ(nw::ContactHooksOf<ProtectedContactEnd>(), nw::kContactHooks);
  EXPECT_EQ(nw::ContactHooksOf<InheritsContactEnd>(), nw::kContactHooks);
  EXPECT_EQ(nw::ContactHooksOf<Both>(), nw::kAllContactHooks);
  EXPECT_EQ(nw::FrameHooksOf<Both>(), 0) << "contact hooks are not frame hooks";
}

// ---- Modules ----

using nw::ModuleHook;
// Builds the expected mask by setting the bit at each hook's enum value: values 0 and 2 would give
// 1 | 4 = 5. An empty list gives 0 and a repeated hook changes nothing. Values must stay below 8,
// because the cast to uint8_t drops higher bits.
constexpr uint8_t Bits(std::initializer_list<ModuleHook> hooks) {
  uint8_t bits = 0;
  for (ModuleHook h : hooks) bits |= static_cast<uint8_t>(1u << static_cast<int>(h));
  return bits;
}

class QuietModule : public nw::Module {};
class Drawing : public nw::Module {
 public:
  void Render(nw::Engine&) override { calls.push_back("draw"); }
};
class Framing : public nw::Module {
 private:
  void BeginFrame(nw::Engine&) override { calls.push_back("begin"); }
  void EndFrame(nw::Engine&) override { calls.push_back("end"); }
};
class Stepping : public nw::Module {
 protected:
  void FixedStep(nw::Engine&, float) override { calls.push_back("step"); }
  void AfterUpdate(nw::Engine&) override { calls.push_back("after"); }
};
class InheritsStepping : public Stepping {};
/// Takes every hook, for a module added as a plain Module.
class Everywhere : public nw::Module {
 public:
  void BeginFrame(nw::Engine&) override { calls.push_back("every begin"); }
  void FixedStep(nw::Engine&, float) override { calls.push_back("every step"); }
  void AfterUpdate(nw::Engine&) override { calls.push_back("every after"); }
  void Render(nw::Engine&) override { calls.push_back("every draw"); }
  void EndFrame(nw::Engine&) override { calls.push_back("every end"); }
};

TEST(ModuleHooks, ReadFromTheClass) {
  EXPECT_EQ(nw::ModuleHooksOf<QuietModule>(), 0);
  EXPECT_EQ(nw::ModuleHooksOf<Drawing>(), Bits({ModuleHook::Render}));
  EXPECT_EQ(nw::ModuleHooksOf<Framing>(), Bits({ModuleHook::BeginFrame, ModuleHook::EndFrame}));
  EXPECT_EQ(nw::ModuleHooksOf<Stepping>(), Bits({ModuleHook::FixedStep, ModuleHook::AfterUpdate}));
  EXPECT_EQ(nw::ModuleHooksOf<InheritsStepping>(), Bits({ModuleHook::FixedStep, ModuleHook::AfterUpdate}));
  // Plain Module reports every hook because the static type says nothing about what the object
  // behind it overrides.
  EXPECT_EQ(nw::ModuleHooksOf<nw::Module>(),
            Bits({ModuleHook::BeginFrame, ModuleHook::FixedStep, ModuleHook::AfterUpdate, ModuleHook::Render,
                  ModuleHook::EndFrame}));
}

TEST(ModuleHooks, EachHookCallsItsModulesInTheOrderAddedBetweenTheComponents) {
  calls.clear();
  nw::Engine engine;
  engine.AddModule(std::make_unique<QuietModule>());
  engine.AddModule(std::make_unique<Drawing>());
  // The conversion to a Module pointer hides Everywhere from AddModule, which then has to fall
  // back on the full set of hooks.
  engine.AddModule(std::unique_ptr<nw::Module>(std::make_unique<Everywhere>()));
  engine.AddModule(std::make_unique<InheritsStepping>());
  // Added last, so its "begin" and "end" follow those of Everywhere.
  engine.AddModule(std::make_unique<Framing>());
  nw::GameObject* o = engine.GetWorld().CreateObject("O");
  o->AddComponent<InheritsFixed>();
  o->AddComponent<UpdateOnly>();
  o->AddComponent<HiddenLate>();
  // Two physics steps; the one added as a plain Module keeps every hook.
  engine.Frame(0.04);
  // At 0.02 s a step, 0.04 s gives two rounds of "fixed" followed by the modules' steps.
  // AfterUpdate falls between the components' update and late calls. "draw" leads "every draw"
  // because Drawing was added before Everywhere, while "step" and "after" trail theirs.
  EXPECT_EQ(calls, (std::vector<std::string>{"every begin", "begin",                    //
                                             "fixed", "every step", "step",             //
                                             "fixed", "every step", "step",             //
                                             "update", "every after", "after", "late",  //
                                             "draw", "every draw", "every end", "end"}));
}

}  // namespace

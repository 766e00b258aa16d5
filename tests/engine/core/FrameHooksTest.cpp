// The world calls a per-frame hook only on components whose type overrides it; which hooks a type
// overrides is read from the class, counting overrides the registry cannot see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"

namespace {

std::vector<std::string> calls;

class None : public nw::Component {};
class UpdateOnly : public nw::Component {
 public:
  void OnUpdate() override { calls.push_back("update"); }
};
class HiddenLate : public nw::Component {
 private:
  void OnLateUpdate() override { calls.push_back("late"); }
};
class ProtectedFixed : public nw::Component {
 protected:
  void OnFixedUpdate() override { calls.push_back("fixed"); }
};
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
  nw::Component* late = b->AddComponent<UpdateOnly>();
  engine.Frame(0.02);  // one physics step
  EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "update", "update", "late"}));
  calls.clear();
  world.Destroy(late);
  engine.Frame(0.02);
  EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "update", "late"}));
}

}  // namespace

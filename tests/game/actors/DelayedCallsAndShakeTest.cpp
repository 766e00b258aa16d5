/*
 * Checks the helpers that call back after a delay, find a component by object name, and shake an
 * object. Each test makes a Helpers world with one owner object, starts a helper on it and runs a
 * counted number of frames, 60 to the second. Delays and shakes follow game time unless real time
 * is asked for, so several tests set the time scale to 0 to tell the two apart.
 */
#include <gtest/gtest.h>

#include "ActorTestFixture.h"
#include "framework/ComponentExtension.h"
#include "framework/ShakeAction.h"

using namespace nightwick;
using actortest::ActorFixture;

namespace {

/// Runs a hook inside its frame update.
class Hooked : public nw::Component {
 public:
  std::function<void(Hooked&)> onUpdate;
  void OnUpdate() override {
    // Calls a copy, because a hook may clear onUpdate while it runs, as the first test does.
    // Without the copy the function would destroy itself in the middle of its own call.
    if (auto fn = onUpdate) fn(*this);
  }
};

struct Helpers : ActorFixture {
  nw::GameObject* obj = World().CreateObject("Owner");
  // Declared after obj, because members are initialised in that order and this one needs the
  // object.
  Hooked* owner = obj->AddComponent<Hooked>();
};

}  // namespace

TEST(RunDelayed, NegativeDelayCallsBeforeReturningZeroAtTheEndOfTheSameFrame) {
  Helpers f;
  std::vector<std::string> calls;
  // A negative delay calls straight away, before RunDelayed returns, and does not even need an
  // owner.
  ComponentExtension::RunDelayed(
      f.owner, [&] { calls.push_back("now"); }, -1);
  EXPECT_EQ(calls, std::vector<std::string>{"now"});
  ComponentExtension::RunDelayed(
      nullptr, [&] { calls.push_back("null now"); }, -1);
  EXPECT_EQ(calls.size(), 2u);
  f.owner->onUpdate = [&](Hooked& h) {
    // Cleared first so that the hook runs in one frame only.
    h.onUpdate = nullptr;
    const auto frame = f.Time().FrameCount();
    // The call comes after the hook has returned but within the same frame, hence "after start"
    // before "same frame". The frame number is captured by value because the local is gone by
    // then.
    ComponentExtension::RunDelayed(
        &h, [&, frame] { calls.push_back(f.Time().FrameCount() == frame ? "same frame" : "later frame"); },
        0);
    calls.push_back("after start");
  };
  f.Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"now", "null now", "after start", "same frame"}));
  // With nothing to wait on, a null owner and a delay of 0 mean no call at all, so the count stays
  // at 4.
  ComponentExtension::RunDelayed(
      nullptr, [&] { calls.push_back("null later"); }, 0);
  ComponentExtension::RunDelayed(f.owner, nullptr, 0);  // no callback: nothing to call, nothing breaks
  f.Frames(2);
  EXPECT_EQ(calls.size(), 4u);
}

TEST(RunDelayed, GameTimeDelayWaitsWhileTimeStandsStillRealTimeDoesNot) {
  Helpers f;
  bool game = false, real = false;
  ComponentExtension::RunDelayed(
      f.owner, [&] { game = true; }, 2);
  ComponentExtension::RunDelayed(
      f.owner, [&] { real = true; }, 2, true);
  f.Time().SetTimeScale(0);
  f.Frames(180);  // 3 s of real time
  EXPECT_TRUE(real);
  EXPECT_FALSE(game);
  f.Time().SetTimeScale(1);
  // The 180 paused frames counted for nothing. 110 frames are about 1.83 s, short of the 2 s
  // delay, and 15 more make about 2.08 s.
  f.Frames(110);
  EXPECT_FALSE(game);
  f.Frames(15);
  EXPECT_TRUE(game);
}

TEST(RunDelayed, DestroyedOrDisabledOwnerNeverCallsBack) {
  Helpers f;
  int calls = 0;
  ComponentExtension::RunDelayed(
      f.owner, [&] { ++calls; }, 0.5f);
  // Even a disable that is undone at once cancels the pending call.
  f.owner->SetEnabled(false);
  f.owner->SetEnabled(true);
  nw::GameObject* doomed = f.World().CreateObject("Doomed");
  ComponentExtension::RunDelayed(
      doomed->AddComponent<Hooked>(), [&] { ++calls; }, 0.5f);
  ComponentExtension::RunDelayed(
      doomed->GetComponent<Hooked>(), [&] { ++calls; }, 0);
  // Destroyed before any frame has run, so the call with delay 0 is dropped as well as the one
  // after half a second.
  f.World().Destroy(doomed);
  f.Frames(60);
  EXPECT_EQ(calls, 0);
}

TEST(ComponentInChildrenByName, FindsTheNamedActiveObjectOnly) {
  Helpers f;
  nw::GameObject* a = f.World().CreateObject("Arm", f.obj);
  nw::GameObject* hand = f.World().CreateObject("Hand", a);
  nw::GameObject* hidden = f.World().CreateObject("Hidden", f.obj);
  hand->AddComponent<Hooked>();
  hidden->AddComponent<Hooked>();
  hidden->SetActive(false);
  struct Case {
    const char* name;
    nw::GameObject* want;
  } cases[] = {{"Hand", hand}, {"Owner", f.obj}, {"Arm", nullptr}, {"Hidden", nullptr}, {"Nobody", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Hooked* got = ComponentExtension::GetComponentInChildrenByName<Hooked>(f.owner, c.name);
    EXPECT_EQ(got ? &got->Object() : nullptr, c.want);
  }
  EXPECT_EQ(ComponentExtension::GetComponentInChildrenByName<Hooked>(nullptr, "Hand"), nullptr);
}

TEST(Shake, AlongXTwiceForHalfAndHalfSecondEndsAfterTwoSecondsWhereItStarted) {
  Helpers f;
  const nw::Vec3 start{3, 2, 1};
  f.obj->SetLocalPosition(start);
  // Strength 1 along x, half a second out and half a second back, twice, then remove the
  // component: 60 frames per repetition and 120 in all.
  ShakeAction* shake = ShakeAction::ShakeObject(f.obj, 1, 0, 0, 0.5f, 0.5f, 2, true);
  ASSERT_NE(shake, nullptr);
  float maxOffset = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    f.Frames(1);
    const nw::Vec3 p = f.obj->LocalPosition();
    EXPECT_EQ(p.y, start.y);
    EXPECT_EQ(p.z, start.z);
    maxOffset = std::max(maxOffset, std::abs(p.x - start.x));
    if (frame == 60) {  // end of the first repetition: back at the start, one to go
      ASSERT_EQ(f.obj->GetComponent<ShakeAction>(), shake);
      EXPECT_EQ(shake->RepeatsLeft(), 1);
      EXPECT_NEAR(p.x, start.x, 1e-5);
    }
    // Still there one frame before the end, so the removal checked after the loop happens in frame
    // 120 exactly.
    if (frame == 119) {
      ASSERT_NE(f.obj->GetComponent<ShakeAction>(), nullptr);
    }
  }
  EXPECT_GT(maxOffset, 0.0f);
  EXPECT_LE(maxOffset, 0.5f);  // at most strength x half a second
  EXPECT_EQ(f.obj->GetComponent<ShakeAction>(), nullptr);
  EXPECT_NEAR(f.obj->LocalPosition().x, start.x, 1e-5);
}

TEST(Shake, DefaultsEndAndRemoveThemselvesInTheFirstFrame) {
  Helpers f;
  f.obj->SetLocalPosition({1, 1, 1});
  f.obj->AddComponent<ShakeAction>();
  f.Frames(1);
  EXPECT_EQ(f.obj->GetComponent<ShakeAction>(), nullptr);
  EXPECT_EQ(f.obj->LocalPosition(), nw::Vec3(1, 1, 1));  // no NaN from a zero-length return phase
}

TEST(Shake, KeptWhenAskedStandsStillWhilePausedAndStopLeavesTheObjectWhereItIs) {
  Helpers f;
  ShakeAction* shake = ShakeAction::ShakeObject(f.obj, 2, 2, 0, 0.25f, 0.25f, 0, false);
  EXPECT_EQ(shake->RepeatsLeft(), 1);  // below one counts as one
  f.Time().SetTimeScale(0);
  f.Frames(60);
  EXPECT_EQ(f.obj->LocalPosition(), nw::Vec3(0, 0, 0));
  f.Time().SetTimeScale(1);
  // 30 frames are 0.5 s, the whole of 0.25 s out and 0.25 s back. The shake is over, but the
  // component stays because removal was not asked for.
  f.Frames(30);
  EXPECT_EQ(f.obj->GetComponent<ShakeAction>(), shake);
  EXPECT_FALSE(shake->IsShaking());
  EXPECT_NEAR(f.obj->LocalPosition().x, 0, 1e-5);
  shake->Play(2, 2, 0, 1, 1);
  // Ten frames into a one-second outward phase, so the object is away from its start when Stop
  // holds it there.
  f.Frames(10);
  shake->Stop();
  const nw::Vec3 held = f.obj->LocalPosition();
  f.Frames(10);
  EXPECT_EQ(f.obj->LocalPosition(), held);
}

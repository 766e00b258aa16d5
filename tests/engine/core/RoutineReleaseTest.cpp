// A routine that ends lets go of its callback (and what the callback holds) in the tick that ends it, or
// the next tick of the frame, however it ended: also when it is stopped from game code that runs
// between ticks or inside another routine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestComponents.h"

using namespace nwtest;

namespace {

enum class Ending {
  StoppedBeforeTheFrame,
  StoppedInLateUpdate,     // between the frame's tick and its end-of-frame tick
  StoppedByALaterRoutine,  // one listed after it, so the tick has already passed it
  StoppedByALaterRepeatingBody,
  StoppedByALaterEndOfFrameRoutine,
  OwnerDisabled,
};

struct Case {
  const char* name;
  Ending ending;
};

class RoutineRelease : public ::testing::TestWithParam<Case> {};

TEST_P(RoutineRelease, TheCallbackIsFreedByTheEndOfTheFrame) {
  EngineFixture f;
  nw::GameObject* obj = f.World().CreateObject("R");
  auto* owner = obj->AddComponent<Recorder>();
  auto* other = f.World().CreateObject("S")->AddComponent<Recorder>();
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  const nw::RoutineId victim = owner->RunDelayed(100, false, [held] { ++*held; });
  held.reset();
  f.Frames(1);  // the routine is listed and has been passed once

  bool stopNow = false;
  switch (GetParam().ending) {
    case Ending::StoppedBeforeTheFrame:
    case Ending::OwnerDisabled:
      break;  // done between two frames, below
    case Ending::StoppedInLateUpdate:
      other->hook = [&](Recorder&, const std::string& what) {
        if (what == "late" && stopNow) owner->StopRoutine(victim);
      };
      break;
    case Ending::StoppedByALaterRoutine:
      other->RunWhen([&] { return stopNow; }, [&] { owner->StopRoutine(victim); });
      break;
    case Ending::StoppedByALaterRepeatingBody:
      other->RunRepeating(0, false, [&] {
        if (stopNow) owner->StopRoutine(victim);
        return true;
      });
      break;
    case Ending::StoppedByALaterEndOfFrameRoutine:
      other->hook = [&](Recorder& r, const std::string& what) {
        if (what == "update" && stopNow) r.RunDelayed(0, false, [&] { owner->StopRoutine(victim); });
      };
      break;
  }
  f.Frames(3);
  ASSERT_FALSE(watch.expired()) << "still waiting before it is stopped";

  stopNow = true;
  if (GetParam().ending == Ending::StoppedBeforeTheFrame) owner->StopRoutine(victim);
  if (GetParam().ending == Ending::OwnerDisabled) owner->SetEnabled(false);
  f.Frames(1);
  EXPECT_TRUE(watch.expired());
}

INSTANTIATE_TEST_SUITE_P(
    Core, RoutineRelease,
    ::testing::Values(Case{"StoppedBeforeTheFrame", Ending::StoppedBeforeTheFrame},
                      Case{"StoppedInLateUpdate", Ending::StoppedInLateUpdate},
                      Case{"StoppedByALaterRoutine", Ending::StoppedByALaterRoutine},
                      Case{"StoppedByALaterRepeatingBody", Ending::StoppedByALaterRepeatingBody},
                      Case{"StoppedByALaterEndOfFrameRoutine", Ending::StoppedByALaterEndOfFrameRoutine},
                      Case{"OwnerDisabled", Ending::OwnerDisabled}),
    [](const auto& param) { return std::string(param.param.name); });

// A routine of delay 0 runs at the end of the frame it was started in, wherever in the frame that was;
// one started by another such routine runs at the end of the next frame.
enum class StartedIn { BetweenFrames, Update, TimedRoutine, LateUpdate, EndOfFrameRoutine };

class EndOfFrameRoutine : public ::testing::TestWithParam<StartedIn> {};

TEST_P(EndOfFrameRoutine, RunsAtTheEndOfItsFrame) {
  EngineFixture f;
  auto* owner = f.World().CreateObject("R")->AddComponent<Recorder>();
  f.Frames(2);  // routines have come and gone: nothing waits
  std::vector<std::string> calls;
  auto start = [&] { owner->RunDelayed(0, false, [&] { calls.push_back("end of frame"); }); };
  bool armed = true;
  owner->hook = [&](Recorder&, const std::string& what) {
    if (what == "late") calls.push_back("late");
    if (!armed) return;
    if ((what == "update" && GetParam() == StartedIn::Update) ||
        (what == "late" && GetParam() == StartedIn::LateUpdate)) {
      armed = false;
      start();
    }
  };
  switch (GetParam()) {
    case StartedIn::BetweenFrames:
      start();
      break;
    case StartedIn::TimedRoutine:
      owner->RunDelayed(0.01f, false, start);
      break;
    case StartedIn::EndOfFrameRoutine:
      owner->RunDelayed(0, false, start);
      break;
    default:
      break;
  }
  f.Frames(1);
  if (GetParam() == StartedIn::EndOfFrameRoutine) {
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
    f.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"late", "late", "end of frame"}));
  } else {
    EXPECT_EQ(calls, (std::vector<std::string>{"late", "end of frame"}));
  }
  f.Frames(1);
  EXPECT_EQ(calls.back(), "late") << "it ran once";
}

INSTANTIATE_TEST_SUITE_P(Core, EndOfFrameRoutine,
                         ::testing::Values(StartedIn::BetweenFrames, StartedIn::Update,
                                           StartedIn::TimedRoutine, StartedIn::LateUpdate,
                                           StartedIn::EndOfFrameRoutine));

}  // namespace

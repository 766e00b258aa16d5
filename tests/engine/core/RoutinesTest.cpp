/*
 * Checks when delayed, conditional and repeating callbacks run over simulated frames, then text
 * formatting and random ranges. Callbacks belong to a Recorder component and note their run in
 * captured locals. Frames steps the engine by 1/60 s, so the frame counts in the tests are times
 * in sixtieths of a second.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "nw/core/Log.h"

using namespace nwtest;

namespace {
// The base is built first, so its engine exists when World() is called here; obj must stay
// declared before owner, which is made from it.
struct RoutineFixture : EngineFixture {
  nw::GameObject* obj = World().CreateObject("R");
  Recorder* owner = obj->AddComponent<Recorder>();
  std::vector<std::string> calls;
};
}  // namespace

TEST(Routines, NegativeDelayRunsAtOnceZeroAtEndOfFrame) {
  RoutineFixture f;
  f.owner->RunDelayed(-1, false, [&] { f.calls.push_back("now"); });
  EXPECT_EQ(f.calls, (std::vector<std::string>{"now"}));
  f.owner->hook = [&](Recorder& r, const std::string& what) {
    // The size check schedules the callback once, from the first update; by the next one calls has
    // grown.
    if (what == "update" && f.calls.size() == 1)
      r.RunDelayed(0, false,
                   [&] { f.calls.push_back("eof@" + std::to_string(f.engine->GetTime().FrameCount())); });
    if (what == "late") f.calls.push_back("late");
  };
  f.engine->Frame(0.0);
  EXPECT_EQ(f.calls, (std::vector<std::string>{"now", "late", "eof@0"}));
}

TEST(Routines, GameTimeStopsAtTimeScaleZeroRealTimeDoesNot) {
  RoutineFixture f;
  bool game = false, real = false;
  f.owner->RunDelayed(2, false, [&] { game = true; });
  f.owner->RunDelayed(2, true, [&] { real = true; });
  f.engine->GetTime().SetTimeScale(0);
  f.Frames(150);  // 2.5 s of real time
  EXPECT_TRUE(real);
  EXPECT_FALSE(game);
  f.engine->GetTime().SetTimeScale(1);
  // Frames at scale zero added nothing, so 119/60 s is still short of 2 s and the 120th frame gets
  // there.
  f.Frames(119);
  EXPECT_FALSE(game);
  f.Frames(1);
  EXPECT_TRUE(game);
}

TEST(Routines, EndWhenOwnerIsDisabledOrDestroyed) {
  RoutineFixture f;
  int fired = 0;
  f.owner->RunDelayed(0.1f, false, [&] { ++fired; });
  f.obj->SetActive(false);
  f.obj->SetActive(true);  // a routine ended by deactivation does not come back
  f.Frames(20);
  EXPECT_EQ(fired, 0);
  f.owner->RunDelayed(0.1f, false, [&] { ++fired; });
  f.World().Destroy(f.obj);
  f.Frames(20);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(f.engine->Routines().PendingCount(), 0u);
}

TEST(Routines, ConditionAndRepeating) {
  RoutineFixture f;
  int ticks = 0;
  bool ready = false, done = false;
  f.owner->RunWhen([&] { return ready; }, [&] { done = true; });
  f.owner->RunRepeating(0.5f, false, [&] { return ++ticks < 3; });
  f.Frames(10);
  EXPECT_FALSE(done);
  ready = true;
  f.Frames(1);
  EXPECT_TRUE(done);
  // These 200 frames span over 3 s, time for more half-second ticks, yet the third call returned
  // false and ended it.
  f.Frames(200);
  EXPECT_EQ(ticks, 3);  // stopped itself by returning false
}

TEST(Format, CompositeTexts) {
  // D2 pads 7 to 07 but never cuts 100, doubled braces print one, and an index without an
  // argument, {3}, stays as text.
  struct Case {
    std::string got, want;
  } cases[] = {
      {nw::Format("{0} time: {1}", "Run", 0.5f), "Run time: 0.5"},
      {nw::Format("{1:F4}|{0:D2}", 7, 1.0f / 3), "0.3333|07"},
      {nw::Format("[{2}].[{0}] done : {1}", "Born", true, "Hero"), "[Hero].[Born] done : True"},
      {nw::Format("{0:D2}:{1:D2}:{2:D2}", 100, 1, 5), "100:01:05"},
      {nw::Format("{0:N0} coins", 1234567), "1,234,567 coins"},
      {nw::Format("{{literal}} {0} {3}", 1), "{literal} 1 {3}"},
      {nw::Format("Command [{0}] has no handler", std::string("X")), "Command [X] has no handler"},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(RandomSource, RangeConventions) {
  nw::Random r(1);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    // Whole numbers exclude the upper bound while floats may reach it; an empty span such as 5 to
    // 5 gives its lower bound.
    int v = r.Range(0, 3);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
    float x = r.Range(1.0f, 2.0f);
    EXPECT_GE(x, 1.0f);
    EXPECT_LE(x, 2.0f);
    sawLow |= v == 0;
  }
  EXPECT_TRUE(sawLow);
  EXPECT_EQ(r.Range(5, 5), 5);
  nw::Random a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

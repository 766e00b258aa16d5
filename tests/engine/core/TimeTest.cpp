// Frame times from outside (a stalled clock, a bad computation) must not poison the clock for good.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "nw/core/Time.h"

namespace {

struct BadFrame {
  const char* name;
  double seconds;
  int steps;  // physics steps the bad frame runs
};

class BadFrameTime : public ::testing::TestWithParam<BadFrame> {};

TEST_P(BadFrameTime, ClockStaysUsable) {
  nw::Time t;
  t.BeginFrame(0.02);
  EXPECT_EQ(t.BeginFrame(GetParam().seconds), GetParam().steps);
  EXPECT_TRUE(std::isfinite(t.GameTime()));
  EXPECT_TRUE(std::isfinite(t.RealtimeSinceStartup()));
  EXPECT_TRUE(std::isfinite(t.DeltaTime()));
  const double before = t.GameTime();
  EXPECT_EQ(t.BeginFrame(0.02), 1);  // the next ordinary frame is ordinary again
  EXPECT_NEAR(t.GameTime() - before, 0.02, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Core, BadFrameTime,
                         ::testing::Values(BadFrame{"NotANumber", std::numeric_limits<double>::quiet_NaN(),
                                                    0},
                                           BadFrame{"Infinite", std::numeric_limits<double>::infinity(), 0},
                                           BadFrame{"Negative", -1.0, 0}, BadFrame{"YearsLongStall", 1e8, 5}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(TimeScale, NonFiniteScaleIsRefused) {
  nw::Time t;
  t.SetTimeScale(0.5f);
  t.SetTimeScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(t.TimeScale(), 0.5f);
  t.SetTimeScale(std::numeric_limits<float>::infinity());
  EXPECT_EQ(t.TimeScale(), 0.5f);
  t.SetTimeScale(-2);
  EXPECT_EQ(t.TimeScale(), 0);
  t.BeginFrame(0.1);
  EXPECT_TRUE(std::isfinite(t.GameTime()));
}

// Steps per frame for runs of frame times: owed time carries over, 0.02 s made of 1/60 s frames keeps its
// step, and a frame owing more than the cap runs the cap and drops the rest.
struct StepRun {
  const char* name;
  std::vector<double> frames;
  std::vector<int> steps;
};

class FixedSteps : public ::testing::TestWithParam<StepRun> {};

TEST_P(FixedSteps, FramesRunTheStepsTheyOwe) {
  nw::Time t;  // 0.02 s steps, at most 5 a frame
  std::vector<int> steps;
  for (double seconds : GetParam().frames) steps.push_back(t.BeginFrame(seconds));
  EXPECT_EQ(steps, GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Core, FixedSteps,
    ::testing::Values(StepRun{"SixtiethsOfASecond",
                              {1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0},
                              {0, 1, 1, 1, 1, 1}},
                      StepRun{"WholeSteps", {0.1, 0.02, 0.04}, {5, 1, 2}},
                      StepRun{"JustBelowTheCapKeepsWhatIsOwed", {0.1199, 0.0001}, {5, 1}},
                      StepRun{"AtTheCapDropsTheRest", {0.12, 0.01, 0.01}, {5, 0, 1}},
                      StepRun{"FarOverTheCap", {0.5, 0.019, 0.001}, {5, 0, 1}}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace

// Frame times from outside (a stalled clock, a bad computation) must not poison the clock for good.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

}  // namespace

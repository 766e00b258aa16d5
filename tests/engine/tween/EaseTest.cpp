/*
 * Checks the easing curves through nw::Evaluate. One parameterised test runs once per listed curve
 * for the properties they share: exact endpoints, clamped input and, where given, a midpoint. A
 * separate test covers the overshoot of the Back curves and the default curve.
 */
#include <gtest/gtest.h>

#include "nw/tween/Ease.h"

namespace {

struct EaseCase {
  nw::Ease ease;
  float half;  // value at 0.5, < 0 when the curve has no simple midpoint
};

class EaseEndpoints : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseEndpoints, StartAtZeroEndAtOneAndClampOutside) {
  const auto c = GetParam();
  EXPECT_EQ(nw::Evaluate(c.ease, 0.0f), 0.0f);
  EXPECT_EQ(nw::Evaluate(c.ease, 1.0f), 1.0f);
  EXPECT_EQ(nw::Evaluate(c.ease, -0.5f), 0.0f);
  EXPECT_EQ(nw::Evaluate(c.ease, 3.0f), 1.0f);
  // A negative half, such as the -1 given for InBack, skips the midpoint check.
  if (c.half >= 0) {
    EXPECT_NEAR(nw::Evaluate(c.ease, 0.5f), c.half, 1e-4f);
  }
  // Just inside the ends the curve is close to its endpoints (no jump to the wrong side).
  EXPECT_NEAR(nw::Evaluate(c.ease, 1e-4f), 0.0f, 0.01f);
  EXPECT_NEAR(nw::Evaluate(c.ease, 1 - 1e-4f), 1.0f, 0.01f);
}

// Midpoints follow from the formulas: InQuad gives 0.5 * 0.5 = 0.25, and OutQuad mirrors it as 1 -
// 0.25 = 0.75.
INSTANTIATE_TEST_SUITE_P(
    AllCurves, EaseEndpoints,
    ::testing::Values(EaseCase{nw::Ease::Linear, 0.5f}, EaseCase{nw::Ease::InQuad, 0.25f},
                      EaseCase{nw::Ease::OutQuad, 0.75f}, EaseCase{nw::Ease::InOutQuad, 0.5f},
                      EaseCase{nw::Ease::InCubic, 0.125f}, EaseCase{nw::Ease::OutCubic, 0.875f},
                      EaseCase{nw::Ease::InOutCubic, 0.5f}, EaseCase{nw::Ease::InSine, 1 - 0.70710678f},
                      EaseCase{nw::Ease::OutSine, 0.70710678f}, EaseCase{nw::Ease::InOutSine, 0.5f},
                      EaseCase{nw::Ease::InBack, -1}, EaseCase{nw::Ease::OutBack, -1},
                      EaseCase{nw::Ease::InOutBack, 0.5f}, EaseCase{nw::Ease::InElastic, -1},
                      EaseCase{nw::Ease::OutElastic, -1}, EaseCase{nw::Ease::InOutElastic, -1},
                      EaseCase{nw::Ease::InBounce, -1}, EaseCase{nw::Ease::OutBounce, -1},
                      EaseCase{nw::Ease::InOutBounce, 0.5f}));

TEST(Ease, BackOvershootsAndDefaultIsOutQuad) {
  // Only the input is clamped to 0..1: inside that range these curves may leave it, so callers
  // must accept values below 0 or above 1.
  EXPECT_LT(nw::Evaluate(nw::Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(nw::Evaluate(nw::Ease::OutBack, 0.8f), 1.0f);
  EXPECT_EQ(nw::kDefaultEase, nw::Ease::OutQuad);
}

}  // namespace

/*
 * Checks the HH:MM:SS text made from a number of seconds: a table of exact cases runs through one
 * parameterized test, while infinities, whose digits are left open, are checked only for shape and
 * sign.
 */
#include "framework/TimeTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nightwick {
namespace {

struct ClockCase {
  double seconds;
  const char* text;
};

class ClockText : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockText, Formats) {
  EXPECT_EQ(TimeTools::FormatTimeHHMMSS(GetParam().seconds), GetParam().text);
}

// Fractions are cut toward zero: -125.7 becomes 125 whole seconds, 2 minutes and 5, behind a
// minus, while -0.5 leaves zero and no sign. Hours widen past two digits instead of rolling into
// days.
INSTANTIATE_TEST_SUITE_P(Durations, ClockText,
                         ::testing::Values(ClockCase{0, "00:00:00"}, ClockCase{0.999, "00:00:00"},
                                           ClockCase{59.99, "00:00:59"}, ClockCase{60, "00:01:00"},
                                           ClockCase{125.7, "00:02:05"}, ClockCase{3661, "01:01:01"},
                                           ClockCase{86399, "23:59:59"}, ClockCase{360000, "100:00:00"},
                                           ClockCase{3600.0 * 12345 + 59, "12345:00:59"},
                                           ClockCase{-125.7, "-00:02:05"}, ClockCase{-0.5, "00:00:00"},
                                           ClockCase{std::nan(""), "00:00:00"}));

TEST(ClockText, HugeValuesDoNotOverflow) {
  const std::string text = TimeTools::FormatTimeHHMMSS(std::numeric_limits<double>::infinity());
  EXPECT_GT(text.size(), 8u);
  // The text ends in :MM:SS, six characters, so a colon stands here however many digits the hours
  // take.
  EXPECT_EQ(text.substr(text.size() - 6, 1), ":");
  EXPECT_EQ(TimeTools::FormatTimeHHMMSS(-std::numeric_limits<double>::infinity()).front(), '-');
}

}  // namespace
}  // namespace nightwick

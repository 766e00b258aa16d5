// The home coin bonus's 60-second rule against the saved 32-bit float of seconds since 2000, whose
// steps are 64 s wide at today's dates.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "DataTestSupport.h"
#include "data/GameData.h"
#include "nw/prefs/PreferenceStore.h"

namespace nightwick {
namespace {

using Clock = std::chrono::system_clock;
// 2026-01-01 00:00:00 UTC: 820540800 s after 2000-01-01, a multiple of 64.
const Clock::time_point kNewYear = Clock::from_time_t(1767225600);

class AdsBonusTimeTest : public test::DataTest {
 protected:
  GameData::UtcClock ClockAt() {
    return [this] { return now; };
  }
  Clock::time_point now = kNewYear;
};

// A bonus taken at `takenAt` seconds into a 64-second float step; the rule is asked `after` seconds
// later, in the same session and after a restart that reads the saved float back.
struct BonusCase {
  double takenAt;
  double after;
  bool readyInSession;
  bool readyAfterRestart;
};

TEST_F(AdsBonusTimeTest, SixtySecondsAcrossTheFloatSteps) {
  const BonusCase cases[] = {
      // On a step: the float is exact, both agree.
      {0, 59, false, false},
      {0, 61, true, true},
      // Just after a step: the float rounds up to the next step, 63.5 s later than the truth.
      {0.5, 30, false, false},
      {0.5, 61, true, false},
      {0.5, 125, true, true},
      // Just before a step: rounded up by half a second.
      {63.5, 40, false, false},
      {63.5, 61, true, true},
      // In the middle, where rounding to nearest went down and a plain float difference said "64 s
      // passed" only 33 s after the bonus.
      {31, 33, false, false},
      {31, 60.5, true, false},
      {31, 94, true, true},
  };
  for (const BonusCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "taken at +" << c.takenAt << " s, asked " << c.after << " s later");
    nw::PreferenceStore store;
    store.SetFloat(GameData::KEY_ADS_TIME, 820540800.0f - 3600);
    GameData data(store, ClockAt());
    data.load();
    const auto at = [](double s) { return kNewYear + std::chrono::milliseconds(std::llround(s * 1000)); };
    now = at(c.takenAt);
    data.SetLastAdsPlayed(true);
    const float saved = store.GetFloat(GameData::KEY_ADS_TIME);
    EXPECT_GE(static_cast<double>(saved), 820540800.0 + c.takenAt) << "never saved earlier than it was";
    EXPECT_LT(static_cast<double>(saved), 820540800.0 + c.takenAt + 64.0);

    now = at(c.takenAt + c.after);
    EXPECT_NEAR(data.GetTimeSinceLastAdsPlayed(), c.after, 0.01);
    EXPECT_EQ(data.IsAdsReadyToPlay(), c.readyInSession);

    GameData restarted(store, ClockAt());
    restarted.load();
    EXPECT_EQ(restarted.GetLastAdsPlayTime(), saved);
    EXPECT_EQ(restarted.IsAdsReadyToPlay(), c.readyAfterRestart);
  }
}

TEST_F(AdsBonusTimeTest, RoundingUpGivesTheSmallestFloatNotEarlier) {
  EXPECT_EQ(GameData::SecondsRoundedUp(820540800.0), 820540800.0f);
  EXPECT_EQ(GameData::SecondsRoundedUp(820540800.25), 820540864.0f);
  EXPECT_EQ(GameData::SecondsRoundedUp(820540863.9), 820540864.0f);
  EXPECT_EQ(GameData::SecondsRoundedUp(-3600.5), -3600.5f);
}

}  // namespace
}  // namespace nightwick

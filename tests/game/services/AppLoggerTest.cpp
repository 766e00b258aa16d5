// The analytics naming rules, the text conversion of online values and the local sink.
#include "services/AppLogger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "services/AppLoggerConfigs.h"
#include "services/LumAppLogger.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace nightwick {
namespace {

// Checks how analytics names are built, how a logger remembers its current level, how text becomes
// a typed value with a fallback, what the local sink file holds and which key settings are
// accepted. Names and conversions are plain functions of their arguments, while the current level
// belongs to each AppLogger object. The sink belongs to LumAppLogger as static state, so its test
// resets it first and last, and lines reach the file only between SetLocalSink and that last
// reset.
TEST(AppLoggerTest, Names) {
  struct Case {
    std::string got, expected;
  };
  // Numbers are padded to at least two digits with the sign outside: 3 gives 03, 100 stays 100 and
  // -3 gives -03. A bucket is named after the next multiple of ten above the score, so 9 gives
  // 010, 10 gives 020 and 149 gives 150, and from 150 on there is a single bucket. ScoreEvent and
  // FirstBlood count whole hundreds: 99 gives 0, 250 gives 2.
  const Case cases[] = {
      {AppLogger::Level(3, 1), "level.03.01"},
      {AppLogger::Level(0, 0), "level.00.00"},
      {AppLogger::Level(100, 12), "level.100.12"},
      {AppLogger::Level(-3, 0), "level.-03.00"},
      {AppLogger::RoleId(7), "Hero_07"},
      {AppLogger::RoleId(10), "Hero_10"},
      {AppLogger::BestScoreBucket(0), "BestScore010"},
      {AppLogger::BestScoreBucket(9), "BestScore010"},
      {AppLogger::BestScoreBucket(10), "BestScore020"},
      {AppLogger::BestScoreBucket(140), "BestScore150"},
      {AppLogger::BestScoreBucket(149), "BestScore150"},
      {AppLogger::BestScoreBucket(150), "BestScore150plus"},
      {AppLogger::BestScoreBucket(9999), "BestScore150plus"},
      {AppLoggerConfigs::Events::ScoreEvent(250), "SCORE/2"},
      {AppLoggerConfigs::Events::ScoreEvent(99), "SCORE/0"},
      {AppLoggerConfigs::Items::FirstBlood(250), "FirstBlood/2"},
      {AppLoggerConfigs::Items::FirstBlood(1000), "FirstBlood/10"},
      {AppLogger().BuyRole(3, 500), "Hero_03"},
      {AppLogger().BestScoreEvent(55), "BestScore060"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(AppLoggerTest, TheCurrentLevel) {
  AppLogger logger;
  EXPECT_EQ(logger.CurrentLevelId(), "");
  // An empty id is treated differently by each end of a level: starting puts the default in its
  // place, finishing leaves the remembered id alone.
  logger.StartLevel("");
  EXPECT_EQ(logger.CurrentLevelId(), AppLogger::LEVEL_DEFAULT);
  logger.StartLevel(4, 2);
  EXPECT_EQ(logger.CurrentLevelId(), "level.04.02");
  logger.FinishLevel("");
  EXPECT_EQ(logger.CurrentLevelId(), "level.04.02") << "an empty id keeps it";
  logger.FailLevel("level.05.00");
  EXPECT_EQ(logger.CurrentLevelId(), "level.05.00");
  logger.FinishLevel("level.06.00");
  // Finishing or failing with an id also replaces the remembered level, so the score is filed
  // under the last id given, not the last one started.
  EXPECT_EQ(logger.ScoreEvent(10), (std::map<std::string, std::string>{{"Level", "level.06.00"}}));
}

TEST(LumAppLoggerTest, StringToType) {
  test::LogCapture log;
  EXPECT_TRUE(LumAppLogger::StringToType<bool>("Yes", false));
  EXPECT_TRUE(LumAppLogger::StringToType<bool>("TRUE", false));
  EXPECT_TRUE(LumAppLogger::StringToType<bool>("2", false));
  EXPECT_FALSE(LumAppLogger::StringToType<bool>("0", true));
  // Checked before the first unreadable text, so the message counted next can only come from that
  // text. The "0" above is a proper false and logs nothing.
  EXPECT_TRUE(log.lines.empty());
  // Unlike "Yes", "no" is not a known word: it is tried as a number, fails with a message, and
  // gives false even though the fallback passed in is true.
  EXPECT_FALSE(LumAppLogger::StringToType<bool>("no", true));
  EXPECT_EQ(log.Count("[StringToType] Can't convert [no] to int value"), 1u);

  EXPECT_EQ(LumAppLogger::StringToType<int32_t>("42", 1), 42);
  // Spaces around a number are accepted.
  EXPECT_EQ(LumAppLogger::StringToType<int32_t>(" -7 ", 1), -7);
  EXPECT_EQ(LumAppLogger::StringToType<int32_t>("abc", 5), 5);
  EXPECT_EQ(log.Count("[StringToType] Can't convert [abc] to int value"), 1u);
  // A number too large for 32 bits gives the fallback; it is neither wrapped nor clamped.
  EXPECT_EQ(LumAppLogger::StringToType<int32_t>("99999999999", 5), 5) << "out of range";
  EXPECT_FLOAT_EQ(LumAppLogger::StringToType<float>("2.5", 0), 2.5f);
  EXPECT_FLOAT_EQ(LumAppLogger::StringToType<float>("x1", 3), 3.0f);
  EXPECT_EQ(log.Count("[StringToType] Can't convert [x1] to float value"), 1u);

  // No value at all gives the fallback for every type tried here. An empty text does so for a
  // number, but for a string it is a value in its own right.
  EXPECT_EQ(LumAppLogger::StringToType<int32_t>(std::nullopt, 8), 8);
  EXPECT_EQ(LumAppLogger::StringToType<std::string>(std::nullopt, "d"), "d");
  EXPECT_EQ(LumAppLogger::StringToType<std::string>("", "d"), "") << "text is the text itself";
  EXPECT_EQ(LumAppLogger::StringToType<int32_t>("", 8), 8);
  // Double is not a supported target, so even a readable 1.5 gives the fallback 4.0, and the log
  // says why.
  EXPECT_EQ(LumAppLogger::StringToType<double>("1.5", 4.0), 4.0);
  EXPECT_EQ(log.Count("[StringToType] Don't support converting [1.5] to type"), 1u);

  // The answer is true for a key nobody has set, and the value is then the caller's own default,
  // so this question cannot tell whether a value exists.
  EXPECT_TRUE(LumAppLogger::HasOnlineKey("anything"));
  EXPECT_EQ(LumAppLogger::OnlineValue<int32_t>("k", 12), 12);
}

TEST(LumAppLoggerTest, TheLocalSinkWritesOneLinePerCallAndNeverAKey) {
  nwtest::TempDir dir;
  // The sink and the started flag outlive a single test, so anything left by another test in the
  // process is cleared first.
  LumAppLogger::Reset();
  const auto file = dir.path / LumAppLogger::SINK_FILE;
  // A call made before the sink is set is dropped, not queued: it is not among the four lines
  // counted below.
  LumAppLogger::BeginLevel("level.00.00");  // no sink yet: nothing
  EXPECT_FALSE(std::filesystem::exists(file));
  LumAppLogger::SetLocalSink(file);
  const std::string key = "0123456789abcdef0123456789abcdef";
  LumAppLogger::Init(key, "Global");
  LumAppLogger::Init(key, "again");  // once
  LumAppLogger::BeginLevel("level.03.01");
  // A text of 5001 bytes whose last byte is not valid UTF-8 must still give a line that keeps to
  // the limit and parses as JSON.
  LumAppLogger::Collect(std::string(5000, 'x') + "\xff", 3);
  LumAppLogger::EndCurrentLevel(true);

  std::ifstream in(file);
  std::vector<nw::Json> lines;
  for (std::string line; std::getline(in, line);) {
    // The extra 100 bytes leave room for the JSON around the text.
    EXPECT_LE(line.size(), LumAppLogger::MAX_TEXT_BYTES + 100) << "every text cut";
    EXPECT_EQ(line.find(key), std::string::npos) << "the key never reaches the file";
    lines.push_back(nw::Json::parse(line));
  }
  // One line each for the first Init, the level's begin, the collect and the level's end; the
  // repeated Init adds none.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["call"], "Init");
  EXPECT_EQ(lines[0]["appKeySet"], true);
  EXPECT_EQ(lines[1]["level"], "level.03.01");
  EXPECT_EQ(lines[2]["count"], 3);
  EXPECT_EQ(lines[3]["success"], true);
  LumAppLogger::Reset();
}

TEST(AppLoggerConfigsTest, KeysAreEmptyOrLowerCaseHexOfTheirLength) {
  struct Case {
    const char* json;
    bool ok;
  };
  // The app key accepted here has 32 hex digits and the umeng one 24. Absent keys are fine, but
  // upper-case digits, a short key or a value of the wrong type refuse the settings.
  const Case cases[] = {
      {R"({})", true},
      {R"({"appKeyAndroid": "0123456789abcdef0123456789abcdef", "localSink": true})", true},
      {R"({"umengIOS": "0123456789abcdef01234567"})", true},
      {R"({"appKeyAndroid": "0123456789ABCDEF0123456789ABCDEF"})", false},
      {R"({"appKeyIOS": "0123"})", false},
      {R"({"localSink": "yes"})", false},
      {R"({"umengAndroid": 5})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    AppLoggerConfigs::Settings s;
    std::string error;
    EXPECT_EQ(AppLoggerConfigs::FromJson(nw::Json::parse(c.json), "config/analytics.json", s, &error), c.ok);
    if (!c.ok) {
      EXPECT_NE(error.find("config/analytics.json"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace nightwick

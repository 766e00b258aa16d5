// Our own rewarded video, played by the built game from scripts, for a player with no coins. The revive:
// the hero dies, the player takes the video on the revive offer and either watches the clip to its end
// (the hero revives) or closes it early (no revive; the offer stays up). The coin doubling: a run of 21
// points ends, the result screen's double button plays the clip, and `nightwick save show` lists the
// run's coins twice when it was watched to its end, once when it was closed early.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/scenario/GameProcess.h"
#include "support/TempDir.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

GameRun Game(const std::string& args) {
  return RunGameProcess(args, HEADLESS_DRIVERS, 180, true);
}

// Level 0, seed 6: a shadow placed (F5) and run into; the video button of the offer clicked.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr const char* kDeathAndVideo =
    "60  key down D\n84  key up D\n90  key tap F5\n91  key down A\n121 key up A\n"
    "290 mouse down 706 348\n291 mouse up\n";

class AdsScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(GameExe())) << GameExe();
    NewPlayer("data");
  }
  /// A data folder of its own holding a player with no coins, used from now on.
  void NewPlayer(const std::string& folder) {
    data = " --data-dir '" + (dir.path / folder).string() + "'";
    std::ofstream(dir.path / "save.json") << R"({"format": "nightwick-save", "version": 1, "bestScore": 0,
               "inventory": {"Money": 0, "HerosPossessed": [0], "HeroInBattle": 0},
               "history": {"Coin": 0, "ShadowKiller": 0, "Boss": 0, "Shadow": 0, "Killed": 0, "BossKills": 0,
                           "ShadowKills": 0},
               "levels": {"Data": []}, "adsTime": 851487936.0,
               "settings": {"soundOn": true, "preferredLanguage": "UNKNOWN"}})";
    ASSERT_EQ(Game("save import '" + (dir.path / "save.json").string() + "'" + data).code, 0);
  }
  GameRun Play(const std::string& script, int frames, int seed = 6) {
    std::ofstream(dir.path / "input.txt") << script;
    return Game("--headless --verbose --debug-keys --seed " + std::to_string(seed) + " --level 0 --frames " +
                std::to_string(frames) + data + " --input '" + (dir.path / "input.txt").string() + "'");
  }
  /// The saved data as `nightwick save show` prints it.
  nlohmann::json Shown() {
    const GameRun shown = Game("save show" + data);
    EXPECT_EQ(shown.code, 0) << shown.out;
    return nlohmann::json::parse(shown.out, nullptr, false);
  }
  nwtest::TempDir dir;
  std::string data;
};

TEST_F(AdsScenarioTest, TheClipPlayedToItsEndRevivesTheHero) {
  const GameRun run = Play(kDeathAndVideo, 1300);
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(Occurrences(run.out, "DEAD => Event.Hero.Dead"), 1u) << run.out;
  EXPECT_EQ(Occurrences(run.out, "UI_ADS_VIDEO:SHOW_READY"), 1u) << run.out;
  EXPECT_EQ(Occurrences(run.out, "HouseAds: video nightwick-revive-01 (watched to the end)"), 1u) << run.out;
  EXPECT_EQ(Occurrences(run.out, "UI_RETRY:HIDE_READY"), 1u) << "the offer went for the revive\n" << run.out;
  EXPECT_EQ(Occurrences(run.out, "UI_RESULT:SHOW_READY"), 0u) << "the run goes on\n" << run.out;
  EXPECT_LT(run.out.find("watched to the end"), run.out.find("UI_RETRY:HIDE_READY"));
}

TEST_F(AdsScenarioTest, TheClipClosedEarlyRevivesNothingAndTheOfferStays) {
  const GameRun run = Play(std::string(kDeathAndVideo) + "420 key tap Escape\n", 900);
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(Occurrences(run.out, "HouseAds: video nightwick-revive-01 (closed early, no reward)"), 1u)
      << run.out;
  EXPECT_EQ(Occurrences(run.out, "UI_ADS_VIDEO:HIDE_READY"), 1u) << run.out;
  EXPECT_EQ(Occurrences(run.out, "UI_RETRY:HIDE_READY"), 0u) << "the offer stays up\n" << run.out;
  EXPECT_EQ(Occurrences(run.out, "UI_RESULT:SHOW_READY"), 0u) << run.out;
}

TEST_F(AdsScenarioTest, TheDoubledCoinsComeOnlyWhenTheClipPlayedToItsEnd) {
  // Seed 13: docs/screenshots/ads-double.txt ends a 21-point run and presses double on the result screen;
  // the clip ends by itself near frame 2600, or is closed at once by the back key.
  const std::string script = ReadFile(ScreenshotsDir() / "ads-double.txt");
  ASSERT_FALSE(script.empty());
  struct Case {
    const char* name;
    std::string extra;
    const char* ending;
    int64_t times;  ///< how many times the run's score is banked
  };
  for (const Case& c : {Case{"watched", "", "watched to the end", 2},
                        Case{"closed early", "2000 key tap Escape\n", "closed early, no reward", 1}}) {
    SCOPED_TRACE(c.name);
    NewPlayer(c.name);
    const GameRun run = Play(script + c.extra, 2800, 13);
    ASSERT_EQ(run.code, 0) << run.out;
    ASSERT_EQ(Occurrences(run.out, "UI_RESULT:SHOW_READY"), 1u) << "the run ended on its result screen\n"
                                                                << run.out;
    EXPECT_EQ(Occurrences(run.out, std::string("HouseAds: video nightwick-goldx2-01 (") + c.ending + ")"), 1u)
        << run.out;
    EXPECT_LT(run.out.find("UI_RESULT:SHOW_READY"), run.out.find("UI_ADS_VIDEO:SHOW_READY"));
    const nlohmann::json doc = Shown();
    ASSERT_FALSE(doc.is_discarded());
    const int64_t score = doc["bestScore"].get<int64_t>();
    EXPECT_GE(score, 10) << "the doubling is offered from ten points";
    EXPECT_EQ(doc["inventory"]["Money"].get<int64_t>(), c.times * score) << doc.dump();
  }
}

TEST_F(AdsScenarioTest, TheInterstitialComesFromTheSixthResultScreenInTheRandomVideosPlace) {
  // docs/screenshots/ads-interstitial.txt: seven runs, each ending on its result screen; a Return while
  // the card counts down, and the back key once it has.
  const std::string script = ReadFile(ScreenshotsDir() / "ads-interstitial.txt");
  ASSERT_FALSE(script.empty());
  const GameRun run = Play(script, 4900);
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(Occurrences(run.out, "UI_RESULT:SHOW_READY"), 7u) << run.out;
  const size_t card = run.out.find("UI_ADS_INTERSTITIAL:SHOW_READY");
  ASSERT_NE(card, std::string::npos) << "no card on seven result screens\n" << run.out;
  EXPECT_GE(Occurrences(run.out.substr(0, card), "UI_RESULT:SHOW_READY"), 6u) << "never before the sixth\n"
                                                                              << run.out;
  const size_t closed = run.out.find("UI_ADS_INTERSTITIAL:HIDE_READY", card);
  ASSERT_NE(closed, std::string::npos) << "the back key closes the card once it may\n" << run.out;
  EXPECT_EQ(run.out.find("GameScene: level", card), std::string::npos)
      << "the Return reached only the card, not the result's replay button\n"
      << run.out;
  EXPECT_EQ(Occurrences(run.out, "UI_ADS_VIDEO:SHOW_READY"), 0u) << "our clip is never forced on the player";
}

}  // namespace
}  // namespace scenario

// The revive by our own rewarded video, played by the built game from a script: a player with no coins
// dies, takes the video on the revive offer and either watches the clip to its end (the hero revives)
// or closes it early (no revive; the offer stays up).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/scenario/GameProcess.h"
#include "support/TempDir.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

GameRun Game(const std::string& args) {
  return RunGameProcess(args, HEADLESS_DRIVERS, 180, true);
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Level 0, seed 6: a shadow placed (F5) and run into; the video button of the offer clicked.
constexpr const char* kDeathAndVideo =
    "60  key down D\n84  key up D\n90  key tap F5\n91  key down A\n121 key up A\n"
    "290 mouse down 706 348\n291 mouse up\n";

class AdsScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(GameExe())) << GameExe();
    std::ofstream(dir.path / "save.json") << R"({"format": "nightwick-save", "version": 1, "bestScore": 0,
               "inventory": {"Money": 0, "HerosPossessed": [0], "HeroInBattle": 0},
               "history": {"Coin": 0, "ShadowKiller": 0, "Boss": 0, "Shadow": 0, "Killed": 0, "BossKills": 0,
                           "ShadowKills": 0},
               "levels": {"Data": []}, "adsTime": 851487936.0,
               "settings": {"soundOn": true, "preferredLanguage": "UNKNOWN"}})";
    ASSERT_EQ(Game("save import '" + (dir.path / "save.json").string() + "'" + data).code, 0);
  }
  GameRun Play(const std::string& script, int frames) {
    std::ofstream(dir.path / "input.txt") << script;
    return Game("--headless --verbose --debug-keys --seed 6 --level 0 --frames " + std::to_string(frames) +
                data + " --input '" + (dir.path / "input.txt").string() + "'");
  }
  nwtest::TempDir dir;
  std::string data = " --data-dir '" + (dir.path / "data").string() + "'";
};

TEST_F(AdsScenarioTest, TheClipPlayedToItsEndRevivesTheHero) {
  const GameRun run = Play(kDeathAndVideo, 1300);
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(Count(run.out, "DEAD => Event.Hero.Dead"), 1u) << run.out;
  EXPECT_EQ(Count(run.out, "UI_ADS_VIDEO:SHOW_READY"), 1u) << run.out;
  EXPECT_EQ(Count(run.out, "HouseAds: video nightwick-revive-01 (watched to the end)"), 1u) << run.out;
  EXPECT_EQ(Count(run.out, "UI_RETRY:HIDE_READY"), 1u) << "the offer went for the revive\n" << run.out;
  EXPECT_EQ(Count(run.out, "UI_RESULT:SHOW_READY"), 0u) << "the run goes on\n" << run.out;
  EXPECT_LT(run.out.find("watched to the end"), run.out.find("UI_RETRY:HIDE_READY"));
}

TEST_F(AdsScenarioTest, TheClipClosedEarlyRevivesNothingAndTheOfferStays) {
  const GameRun run = Play(std::string(kDeathAndVideo) + "420 key tap Escape\n", 900);
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(Count(run.out, "HouseAds: video nightwick-revive-01 (closed early, no reward)"), 1u) << run.out;
  EXPECT_EQ(Count(run.out, "UI_ADS_VIDEO:HIDE_READY"), 1u) << run.out;
  EXPECT_EQ(Count(run.out, "UI_RETRY:HIDE_READY"), 0u) << "the offer stays up\n" << run.out;
  EXPECT_EQ(Count(run.out, "UI_RESULT:SHOW_READY"), 0u) << run.out;
}

}  // namespace
}  // namespace scenario

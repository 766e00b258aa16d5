// A whole run played by the built game from a script, as docs/screenshots/whole-run.txt describes it:
// start, a coin, a death, the revive paid by coins, a second death, the result, a fresh run, home; then
// the save tool shows what both runs left behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game/scenario/GameProcess.h"
#include "support/TempDir.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Drives the built executable through three commands that share one data directory: an import that
// sets the starting save, a scripted headless run, and a dump of the save as JSON. No game object
// lives in the test, so what it learns comes from exit codes, printed text and files. The order
// matters, because each command hands its result to the next only through that directory.
GameRun Game(const std::string& args) {
  return RunGameProcess(args, HEADLESS_DRIVERS, 120, true);
}

TEST(WholeRunTest, CoinsDeathReviveByCoinsDeathResultReplayHome) {
  ASSERT_TRUE(fs::exists(GameExe())) << GameExe();
  nwtest::TempDir dir;
  const std::string data = " --data-dir '" + (dir.path / "data").string() + "'";
  ASSERT_EQ(Game("save import '" + (ScreenshotsDir() / "whole-run-save.json").string() + "'" + data).code, 0);
  const fs::path revive = dir.path / "revive.png";
  const fs::path result = dir.path / "result.png";
  // The seed and the frame count belong to the expectation: the script replays fixed input, so the
  // counts below hold only for a run that unfolds the same way.
  const GameRun run =
      Game("--headless --verbose --debug-keys --frames 800 --seed 6 --level 0" + data + " --input '" +
           (ScreenshotsDir() / "whole-run.txt").string() + "' --screenshot 272:'" + revive.string() +
           "' --screenshot 600:'" + result.string() + "'");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("Pickup: 1"), std::string::npos) << "a coin was taken\n" << run.out;
  EXPECT_EQ(Occurrences(run.out, "DEAD => Event.Hero.Dead"), 2u) << run.out;
  EXPECT_EQ(Occurrences(run.out, "UI_RETRY:SHOW_READY"), 1u) << "one revive offered\n" << run.out;
  EXPECT_EQ(Occurrences(run.out, "UI_RESULT:SHOW_READY"), 1u) << run.out;
  EXPECT_EQ(Occurrences(run.out, "GameScene: level 0"), 2u) << "replayed\n" << run.out;
  EXPECT_EQ(Occurrences(run.out, "UI_HOME:SHOW_READY"), 2u) << "home at the start and at the end\n"
                                                            << run.out;
  // The counts above matter here too: a text that is not found gives npos, the largest value, so a
  // run with no result screen would pass this comparison alone.
  EXPECT_LT(run.out.find("UI_RETRY:SHOW_READY"), run.out.find("UI_RESULT:SHOW_READY"));
  EXPECT_TRUE(fs::exists(revive));
  EXPECT_TRUE(fs::exists(result));

  const GameRun shown = Game("save show" + data);
  ASSERT_EQ(shown.code, 0) << shown.out;
  // With exceptions turned off a bad text gives a discarded value, so the test fails with the
  // printed output instead of a throw.
  const Json doc = Json::parse(shown.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << shown.out;
  // A balance of 25, less 20 for the revive, plus the one coin picked up leaves 6.
  EXPECT_EQ(doc["inventory"]["Money"], 25 - 20 + 1) << "the revive paid, the run's coin banked";
  EXPECT_EQ(doc["bestScore"], 1);
  ASSERT_EQ(doc["levels"]["Data"].size(), 1u);
  EXPECT_EQ(doc["levels"]["Data"][0]["BestScore"], 1);
  EXPECT_EQ(doc["history"]["Coin"], 1);
  EXPECT_EQ(doc["history"]["Killed"], 2) << "both deaths of the first run";
  EXPECT_EQ(doc["history"]["Shadow"], 3) << "two shadows in the first run, one in the second";
}

}  // namespace
}  // namespace scenario

// A scripted run's score on the leaderboards: the built game plays docs/screenshots/whole-run.txt (a run
// that scores, then a fresh run left from the pause screen), and a second start on the same data folder
// opens the leaderboards from the home screen's button and steps to the first stage's tab, as
// docs/screenshots/leaderboard.txt does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game/scenario/GameProcess.h"
#include "support/TempDir.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

GameRun Game(const std::string& args) {
  return RunGameProcess(args, HEADLESS_DRIVERS, 120, true);
}

TEST(LeaderboardScenarioTest, AScriptedRunsScoreIsOnTheLeaderboardScreen) {
  ASSERT_TRUE(fs::exists(GameExe())) << GameExe();
  nwtest::TempDir dir;
  const std::string data = " --data-dir '" + (dir.path / "data").string() + "'";
  ASSERT_EQ(Game("save import '" + (ScreenshotsDir() / "whole-run-save.json").string() + "'" + data).code, 0);
  const GameRun run = Game("--headless --debug-keys --frames 800 --seed 6 --level 0" + data + " --input '" +
                           (ScreenshotsDir() / "whole-run.txt").string() + "'");
  ASSERT_EQ(run.code, 0) << run.out;
  const GameRun shown = Game("save show" + data);
  const nlohmann::json save = nlohmann::json::parse(shown.out, nullptr, false);
  ASSERT_FALSE(save.is_discarded()) << shown.out;
  const int best = save["bestScore"].get<int>();
  ASSERT_GT(best, 0) << "the first run scored";

  const fs::path picture = dir.path / "leaderboard.png";
  const GameRun board =
      Game("--headless --verbose --frames 60 --seed 1" + data + " --input '" +
           (ScreenshotsDir() / "leaderboard.txt").string() + "' --screenshot 55:'" + picture.string() + "'");
  ASSERT_EQ(board.code, 0) << board.out;
  EXPECT_NE(board.out.find("UI_LEADERBOARD:SHOW_READY"), std::string::npos) << board.out;
  // Both runs, the scoring one first: the one left from the pause screen banked nothing.
  const std::string rows = std::to_string(best) + ",0";
  EXPECT_NE(board.out.find("Leaderboard nightwick.best.record: " + rows + "\n"), std::string::npos)
      << board.out;
  EXPECT_NE(board.out.find("Leaderboard nightwick.level.0.best: " + rows + "\n"), std::string::npos)
      << board.out;
  EXPECT_EQ(board.out.find("Leaderboard nightwick.level.1.best"), std::string::npos) << board.out;
  EXPECT_TRUE(fs::exists(picture));
}

}  // namespace
}  // namespace scenario

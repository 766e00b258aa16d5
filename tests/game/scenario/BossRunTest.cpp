// A run of level 0 played by the built game from docs/screenshots/boss.txt: a treasure placed where the
// hero stands releases the flying boss, the boss casts its skill, and when its time is up it dies; the
// run is then left for home from the pause screen, and the save tool shows the run's boss and boss kill
// in the statistics.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game/scenario/GameProcess.h"
#include "support/TempDir.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

GameRun Game(const std::string& args) {
  return RunGameProcess(args, HEADLESS_DRIVERS, 180, true);
}

TEST(BossRunTest, APickedTreasureReleasesTheBossWhichCastsDiesAndCountsInTheStatistics) {
  ASSERT_TRUE(fs::exists(GameExe())) << GameExe();
  nwtest::TempDir dir;
  const std::string data = " --data-dir '" + (dir.path / "data").string() + "'";
  const GameRun run = Game("--headless --verbose --debug-keys --frames 1400 --seed 13 --level 0" + data +
                           " --input '" + (ScreenshotsDir() / "boss.txt").string() + "'");
  ASSERT_EQ(run.code, 0) << run.out;
  const size_t released = run.out.find("Treasure: releases FLY_MOB");
  ASSERT_NE(released, std::string::npos) << "the hero took the treasure\n" << run.out;
  const size_t born = run.out.find("Boss: BORN");
  const size_t cast = run.out.find("Cast Skill");
  const size_t dead = run.out.find("Boss: DEAD");
  ASSERT_NE(born, std::string::npos) << run.out;
  ASSERT_NE(cast, std::string::npos) << "the boss cast nothing\n" << run.out;
  ASSERT_NE(dead, std::string::npos) << "the boss never died\n" << run.out;
  EXPECT_LT(released, born);
  EXPECT_LT(born, cast);
  EXPECT_LT(cast, dead);
  EXPECT_EQ(Occurrences(run.out, "Boss: BORN"), 1u) << run.out;
  EXPECT_EQ(Occurrences(run.out, "UI_HOME:SHOW_READY"), 2u) << "the run was left for home\n" << run.out;

  const GameRun shown = Game("save show" + data);
  ASSERT_EQ(shown.code, 0) << shown.out;
  const Json doc = Json::parse(shown.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << shown.out;
  EXPECT_EQ(doc["history"]["Boss"], 1) << shown.out;
  EXPECT_EQ(doc["history"]["BossKills"], 1) << shown.out;
}

}  // namespace
}  // namespace scenario

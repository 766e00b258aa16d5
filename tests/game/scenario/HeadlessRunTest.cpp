// Runs the built game headless, as a player's machine or CI would, and reads what it left behind.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/BlobCodec.h"
#include "data/GameData.h"
#include "data/ScrambleKeys.h"
#include "game/scenario/GameProcess.h"
#include "nw/core/Content.h"
#include "nw/prefs/PreferenceStore.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

fs::path ContentDir() {
  if (const char* env = std::getenv("NW_CONTENT_DIR"); env && *env) return env;
  return (fs::path(__FILE__).parent_path() / "../../../content").lexically_normal();
}

/// Runs the game with `args` (headless drivers), capturing standard output.
GameRun Game(const std::string& args) {
  return RunGameProcess(args, HEADLESS_DRIVERS, 120, false);
}

class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(GameExe())) << GameExe() << " is missing: build the nightwick target first";
    char tmpl[] = "/tmp/nw-scenario-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string DataDir() const { return "'" + (dir / "data").string() + "'"; }
  fs::path dir;
};

TEST_F(HeadlessRunTest, FirstRunLeavesTheStartingInventoryAndTheSaveToolShowsIt) {
  const GameRun run = Game("--headless --frames 10 --seed 3 --data-dir " + DataDir());
  ASSERT_EQ(run.code, 0);
  const fs::path storeFile = dir / "data" / nw::PreferenceStore::kFileName;
  ASSERT_TRUE(fs::exists(storeFile));

  // Decode it independently of the tool, with the configured key.
  nw::Content content(ContentDir(), ContentDir());
  nightwick::ScrambleKeys keys;
  ASSERT_TRUE(nightwick::ScrambleKeys::Load(content, keys));
  nightwick::ValueEncryptManager scrambler;
  scrambler.SetEncryptionKey(keys.startupKey);
  nw::PreferenceStore store(storeFile);
  Json inventoryJson;
  std::string error;
  ASSERT_TRUE(nightwick::BlobCodec::Base64StringToJson(store.GetString(nightwick::GameData::KEY_INVENTORY),
                                                       inventoryJson, scrambler, &error))
      << error;
  nightwick::InventoryData inventory;
  ASSERT_TRUE(nightwick::InventoryData::FromJson(inventoryJson, inventory, &error)) << error;
  ASSERT_EQ(inventory.HerosPossessed.size(), 1u);
  EXPECT_GE(inventory.HeroInBattle, 0);
  EXPECT_LE(inventory.HeroInBattle, 4);
  EXPECT_EQ(inventory.HerosPossessed[0], inventory.HeroInBattle);
  EXPECT_EQ(inventory.Money, 0);
  EXPECT_GT(store.GetFloat(nightwick::GameData::KEY_ADS_TIME), 0.0f);

  const GameRun shown = Game("save show --data-dir " + DataDir());
  ASSERT_EQ(shown.code, 0);
  const Json doc = Json::parse(shown.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << shown.out;
  EXPECT_EQ(doc["inventory"], inventoryJson);
  EXPECT_EQ(doc["bestScore"], 0);
  EXPECT_EQ(doc["levels"]["Data"], Json::array());
  EXPECT_EQ(doc["settings"]["soundOn"], true);
}

TEST_F(HeadlessRunTest, ASecondRunKeepsTheSavedHero) {
  ASSERT_EQ(Game("--headless --frames 3 --seed 1 --data-dir " + DataDir()).code, 0);
  const Json first = Json::parse(Game("save show --data-dir " + DataDir()).out);
  for (int seed : {2, 3, 4})
    ASSERT_EQ(Game("--headless --frames 3 --seed " + std::to_string(seed) + " --data-dir " + DataDir()).code,
              0);
  const Json later = Json::parse(Game("save show --data-dir " + DataDir()).out);
  EXPECT_EQ(later["inventory"], first["inventory"]);
  EXPECT_EQ(later["adsTime"], first["adsTime"]) << "the bonus time is set once, on the first start";
}

TEST_F(HeadlessRunTest, LevelOptionRunsAndABadLevelIsRefused) {
  EXPECT_EQ(Game("--headless --frames 10 --level 3 --data-dir " + DataDir()).code, 0);
  EXPECT_EQ(Game("--headless --frames 1 --level three --data-dir " + DataDir()).code, 2);
  EXPECT_EQ(Game("--headless --frames 1 --level -1 --data-dir " + DataDir()).code, 2);
}

// Escape held on the home screen opens the quit confirmation and quits a second later; the progress of a
// game that was quit is saved. In a run Escape pauses and never quits.
TEST_F(HeadlessRunTest, HoldingEscapeOnHomeQuitsAfterASecondAndARunIsNeverLeftByIt) {
  std::ofstream(dir / "escape.txt") << "3 key down Escape\n";
  const fs::path asking = dir / "asking.png";
  const fs::path late = dir / "late.png";
  ASSERT_EQ(
      Game("--headless --frames 200 --data-dir " + DataDir() + " --input '" + (dir / "escape.txt").string() +
           "' --screenshot 40:'" + asking.string() + "' --screenshot 120:'" + late.string() + "'")
          .code,
      0);
  EXPECT_TRUE(fs::exists(asking)) << "a held Escape asks first";
  EXPECT_FALSE(fs::exists(late)) << "frame 120 should never have run";
  EXPECT_TRUE(fs::exists(dir / "data" / nw::PreferenceStore::kFileName));

  std::ofstream(dir / "run.txt") << "30 key down Escape\n150 key up Escape\n170 key tap Escape\n";
  const fs::path still = dir / "still.png";
  ASSERT_EQ(Game("--headless --frames 200 --level 0 --data-dir " + DataDir() + " --input '" +
                 (dir / "run.txt").string() + "' --screenshot 195:'" + still.string() + "'")
                .code,
            0);
  EXPECT_TRUE(fs::exists(still)) << "Escape ended a run";
}

// --debug-keys: F5 places a shadow where the hero stands (the right end of its platform in level 0 with
// seed 1); the hero runs left for 0.6 s and waits. The shadow follows it 1.5 s later and kills it, the
// run ends, and the lifetime statistics hold the shadow and the death.
TEST_F(HeadlessRunTest, AShadowKillsTheHeroAndTheStatisticsShowIt) {
  // Escape declines the revive offer (a video is always ready) and the run ends.
  std::ofstream(dir / "shadow.txt") << "80 key tap F5\n81 key down A\n117 key up A\n330 key tap Escape\n";
  ASSERT_EQ(Game("--headless --frames 400 --level 0 --seed 1 --debug-keys --data-dir " + DataDir() +
                 " --input '" + (dir / "shadow.txt").string() + "'")
                .code,
            0);

  const GameRun shown = Game("save show --data-dir " + DataDir());
  ASSERT_EQ(shown.code, 0);
  const Json doc = Json::parse(shown.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << shown.out;
  EXPECT_EQ(doc["history"]["Shadow"], 1) << shown.out;
  EXPECT_EQ(doc["history"]["Killed"], 1) << shown.out;
  EXPECT_EQ(doc["history"]["ShadowKills"], 0);
  ASSERT_EQ(doc["levels"]["Data"].size(), 1u) << "the run's level record";
  EXPECT_EQ(doc["levels"]["Data"][0]["Level"], 0);
}

}  // namespace
}  // namespace scenario

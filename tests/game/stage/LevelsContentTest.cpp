// The game's own levels and stage templates: every level map loads, has a hero start, a full ground and
// spawn points for every spawner in every window of rows, and every platform of every window can be
// reached from the hero's start with the hero's jumps (the rules of LevelRules, which every load checks);
// every stage template builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "StageFixture.h"
#include "framework/TiledMap.h"
#include "nw/core/GameObject.h"
#include "nw/core/World.h"
#include "stage/LevelLayout.h"
#include "stage/LevelRules.h"
#include "stage/PlatformBuilder.h"
#include "stage/SecretPath.h"
#include "stage/StageControl.h"

using namespace nightwick;

namespace {

constexpr int kLevels = 4;  // one per stage setup; setup 3 is the winter stage of level 100

/// The level maps in the content folder, by name.
std::vector<std::string> LevelFiles() {
  std::vector<std::string> out;
  for (auto& e : std::filesystem::directory_iterator(stagetest::RepoContent() / "levels"))
    if (e.path().extension() == ".json") out.push_back("levels/" + e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

class Levels : public stagetest::StageFixture {
 protected:
  Levels() : StageFixture(true) {}
  LevelLayout Read(const std::string& file) {
    std::optional<TiledMap> map = TiledMap::FromFile(engine->GetContent(), file);
    EXPECT_TRUE(map.has_value()) << file;
    LevelLayout layout;
    std::string error;
    if (map) {
      EXPECT_TRUE(LevelLayout::FromMap(*map, layout, &error)) << file << ": " << error;
    }
    return layout;
  }
};

TEST_F(Levels, OneMapPerStageSetupWithItsOwnTheme) {
  const auto files = LevelFiles();
  ASSERT_EQ(files.size(), static_cast<size_t>(kLevels));
  for (int i = 0; i < kLevels; ++i) {
    const LevelLayout level = Read("levels/Level" + std::to_string(i) + ".json");
    EXPECT_EQ(level.theme, i);
    EXPECT_EQ(level.totalRows, 10);
    EXPECT_EQ(level.width, 12) << "twelve cells of 0.5 units: the wrap period of a 6.2-unit screen";
    EXPECT_FLOAT_EQ(level.cellHeight.value_or(0), 0.65f);
  }
}

TEST_F(Levels, EachHasAHeroStartAFullGroundAndOpeningsTheHeroFitsThrough) {
  for (const auto& file : LevelFiles()) {
    const LevelLayout level = Read(file);
    EXPECT_TRUE(LevelRules::GroundAndStartProblems(level).empty())
        << file << ":\n"
        << Join(LevelRules::GroundAndStartProblems(level));
    EXPECT_TRUE(LevelRules::RowProblems(level).empty()) << file << ":\n"
                                                        << Join(LevelRules::RowProblems(level));
  }
}

TEST_F(Levels, EveryWindowHasSpawnPointsForEverySpawner) {
  for (const auto& file : LevelFiles()) {
    const LevelLayout level = Read(file);
    EXPECT_TRUE(LevelRules::SpawnProblems(level).empty()) << file << ":\n"
                                                          << Join(LevelRules::SpawnProblems(level));
  }
}

TEST_F(Levels, EveryPlatformOfEveryWindowIsWithinTheHerosReach) {
  for (const auto& file : LevelFiles()) {
    const LevelLayout level = Read(file);
    ASSERT_TRUE(level.heroStart.has_value()) << file;
    EXPECT_TRUE(LevelRules::ReachProblems(level).empty()) << file << ":\n"
                                                          << Join(LevelRules::ReachProblems(level));
  }
}

TEST_F(Levels, TheReachRuleRefusesAClosedRow) {
  // The second row leaves a single cell open: too narrow to jump through.
  LevelLayout level;
  level.width = 6;
  level.totalRows = 5;
  level.runs = {{0, 0, 6, true, true}, {1, 0, 2}, {2, 1, 5}};
  const WindowReach window(level, 0);
  const auto reached = window.Reachable({0, 1});
  EXPECT_TRUE(reached.count({0, 0, 6})) << "down from the first row";
  EXPECT_TRUE(reached.count({1, 0, 2})) << "up from the ground beside it";
  EXPECT_FALSE(reached.count({2, 1, 5}));
  level.runs.back() = {2, 2, 4};  // two cells open above the first row's platform
  EXPECT_TRUE(WindowReach(level, 0).Reachable({0, 1}).count({2, 2, 4}));
}

TEST_F(Levels, EveryStageTemplateBuilds) {
  for (int i = 0; i < kLevels; ++i) {
    SCOPED_TRACE(i);
    const std::string n = std::to_string(i);
    nw::GameObject* level = engine->Instantiate(nw::TemplateRef{"templates/stage/Level" + n});
    ASSERT_NE(level, nullptr) << (Warnings().empty() ? "" : Warnings().back());
    auto* builder = level->GetComponent<PlatformBuilder>();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->Rows().size(), 10u);
    EXPECT_EQ(builder->Theme(), i);
    EXPECT_TRUE(builder->HasHeroStart());
    builder->ShowRows(builder->PickStartRow(engine->Rng()), PlatformBuilder::SHOWN_ROWS);
    EXPECT_GE(builder->SpawnPoints("coin").size(), 2u);
    nw::GameObject* theme = engine->Instantiate(nw::TemplateRef{"templates/stage/Theme" + n});
    ASSERT_NE(theme, nullptr) << (Warnings().empty() ? "" : Warnings().back());
    EXPECT_EQ(theme->GetComponent<StageControl>()->_Layers.size(), 4u);
    World().Destroy(level);
    World().Destroy(theme);
  }
  nw::GameObject* path = engine->Instantiate(nw::TemplateRef{"templates/stage/SecretPath"});
  ASSERT_NE(path, nullptr) << (Warnings().empty() ? "" : Warnings().back());
  EXPECT_EQ(path->GetComponent<SecretPath>()->_pathTrigger.size(), 2u);
  EXPECT_NE(engine->Instantiate(nw::TemplateRef{"templates/stage/StageCamera"}), nullptr);
  EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

}  // namespace

// Headroom in the game's levels: a straight jump should rarely bump the hero's head. In every window of
// rows the hero lands from its start under open sky for the double jump, and every platform has an
// opening above it within a short run from one of its ends. Rows are only 0.53 units apart under a
// platform, so a level that breaks these rules feels cramped even when every platform can be reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "framework/TiledMap.h"
#include "stage/LevelLayout.h"
#include "stage/LevelRules.h"
#include "stage/PlatformBuilder.h"

using namespace nightwick;

namespace {

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

class LevelHeadroom : public stagetest::StageFixture {
 protected:
  LevelHeadroom() : StageFixture(true) {}
  LevelLayout Read(const std::string& file) {
    std::optional<TiledMap> map = TiledMap::FromFile(engine->GetContent(), file);
    EXPECT_TRUE(map.has_value()) << file;
    LevelLayout layout;
    if (map) {
      EXPECT_TRUE(LevelLayout::FromMap(*map, layout)) << file;
    }
    return layout;
  }
  /// A small level: ground, and rows given left to right as runs of (row, first cell, cells).
  static LevelLayout Small(std::vector<PlatformRun> rows) {
    LevelLayout level;
    level.width = 8;
    level.totalRows = 5;
    level.cellWidth = 0.5f;
    level.heroStart = nw::Vec2{4, 2};
    level.runs = {{0, 0, 8, true, true}};
    level.runs.insert(level.runs.end(), rows.begin(), rows.end());
    return level;
  }
};

TEST_F(LevelHeadroom, TheRulesCatchACrampedLevel) {
  auto has = [](const std::vector<std::string>& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  // The hero (cells 3 and 4) lands on row 2 and jumps into row 3 right above it.
  const LevelLayout underRow = Small({{1, 0, 2}, {2, 3, 3}, {3, 2, 3}, {4, 6, 1}, {5, 0, 1}});
  EXPECT_TRUE(has(LevelRules::StartHeadroomProblems(underRow),
                  "window 0: lands on slot 2 under a platform in slot 3"))
      << Join(LevelRules::StartHeadroomProblems(underRow));

  // Over row 1 (cells 2..5) row 2 leaves only cell 2 open, too narrow to jump through; row 3 (cells 0
  // and 1) has two open cells of row 4 right over it.
  const LevelLayout closedOver = Small({{1, 2, 4}, {2, 1, 1}, {2, 3, 3}, {3, 0, 2}, {4, 6, 1}, {5, 0, 1}});
  const auto closed = LevelRules::OpeningProblems(closedOver);
  EXPECT_TRUE(has(closed, "row 1: the platform at column 2 (4 cells) has no opening above its ends"))
      << Join(closed);
  EXPECT_FALSE(has(closed, "row 3")) << Join(closed);

  // Rows stepped aside leave the sky open over every start, and the window's wrap counts: row 1's open
  // cells 0 and 1 are above row 5's cell 0.
  const LevelLayout stepped = Small({{1, 2, 4}, {2, 6, 2}, {3, 0, 2}, {4, 6, 2}, {5, 0, 1}});
  EXPECT_TRUE(LevelRules::StartHeadroomProblems(stepped).empty())
      << Join(LevelRules::StartHeadroomProblems(stepped));
  EXPECT_FALSE(has(LevelRules::OpeningProblems(stepped), "row 5"))
      << Join(LevelRules::OpeningProblems(stepped));
}

TEST_F(LevelHeadroom, TheHeroStartsUnderOpenSkyInEveryWindow) {
  for (int i = 0; i < 4; ++i) {
    const std::string file = "levels/Level" + std::to_string(i) + ".json";
    const LevelLayout level = Read(file);
    ASSERT_TRUE(level.heroStart.has_value()) << file;
    const auto problems = LevelRules::StartHeadroomProblems(level);
    EXPECT_TRUE(problems.empty()) << file << ":\n" << Join(problems);
  }
}

TEST_F(LevelHeadroom, EveryPlatformHasAnOpeningAboveNearOneEnd) {
  for (int i = 0; i < 4; ++i) {
    const std::string file = "levels/Level" + std::to_string(i) + ".json";
    const auto problems = LevelRules::OpeningProblems(Read(file));
    EXPECT_TRUE(problems.empty()) << file << ":\n" << Join(problems);
  }
}

}  // namespace

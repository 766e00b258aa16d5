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
#include "stage/PlatformBuilder.h"

using namespace nightwick;

namespace {

constexpr float kHeroHalfWidth = 0.14f;  // units: half the hero's collider (templates/actors/Hero.json)
constexpr int kHeadroomRows = 2;         // the double jump rises through two rows
constexpr int kOpeningReach = 2;         // cells (1 unit) from a platform's end to an opening above

int Wrap(int c, int width) {
  return ((c % width) + width) % width;
}

/// The row shown above `row` in a window: after the last row the window goes on with the first.
int RowAbove(const LevelLayout& level, int row) {
  return row % level.totalRows + 1;
}

/// The cells of a row the hero's body covers when it stands at `x` cells.
std::vector<int> HeroColumns(const LevelLayout& level, float x) {
  const float half = kHeroHalfWidth / level.cellWidth.value_or(0.5f);
  std::vector<int> out;
  for (int c = static_cast<int>(std::floor(x - half)); c <= static_cast<int>(std::floor(x + half)); ++c)
    out.push_back(Wrap(c, level.width));
  return out;
}

/// Problems with the hero's start: for each window, the slot it lands on and the slot above that closes
/// its jump. Slot 0 is the ground, slots 1..5 the shown rows.
std::vector<std::string> StartHeadroomProblems(const LevelLayout& level) {
  std::vector<std::string> out;
  const std::vector<int> cols = HeroColumns(level, level.heroStart->x);
  for (int start = 0; start < level.totalRows; ++start) {
    auto rowOf = [&](int slot) { return slot == 0 ? 0 : (start + slot - 1) % level.totalRows + 1; };
    auto blocked = [&](int slot) {
      return std::any_of(cols.begin(), cols.end(), [&](int c) { return level.IsPlatform(rowOf(slot), c); });
    };
    int land = std::min(static_cast<int>(level.heroStart->y), PlatformBuilder::SHOWN_ROWS);
    while (land > 0 && !blocked(land)) --land;
    for (int slot = land + 1; slot <= std::min(land + kHeadroomRows, PlatformBuilder::SHOWN_ROWS); ++slot)
      if (blocked(slot))
        out.push_back("window " + std::to_string(start) + ": lands on slot " + std::to_string(land) +
                      " under a platform in slot " + std::to_string(slot));
  }
  return out;
}

/// Problems with openings: platforms (runs wrapping across the edges) with no two open cells in the row
/// above over one of their first or last `kOpeningReach` cells.
std::vector<std::string> OpeningProblems(const LevelLayout& level) {
  std::vector<std::string> out;
  const int w = level.width;
  for (int row = 1; row <= level.totalRows; ++row) {
    const int above = RowAbove(level, row);
    auto open = [&](int c) { return !level.IsPlatform(above, c); };
    int gap = 0;
    while (gap < w && level.IsPlatform(row, gap)) ++gap;
    if (gap == w) continue;  // a closed row is refused by the reach rules already
    for (int i = 1; i <= w;) {
      const int first = Wrap(gap + i, w);
      if (!level.IsPlatform(row, first)) {
        ++i;
        continue;
      }
      int n = 0;
      while (level.IsPlatform(row, first + n)) ++n;
      bool found = false;
      for (int k = 0; k < n && !found; ++k) {
        if (k >= kOpeningReach && n - 1 - k >= kOpeningReach) continue;
        const int c = first + k;
        found = open(c) && (open(c - 1) || open(c + 1));
      }
      if (!found)
        out.push_back("row " + std::to_string(row) + ": the platform at column " + std::to_string(first) +
                      " (" + std::to_string(n) + " cells) has no opening above its ends");
      i += n;
    }
  }
  return out;
}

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
  EXPECT_TRUE(has(StartHeadroomProblems(underRow), "window 0: lands on slot 2 under a platform in slot 3"))
      << Join(StartHeadroomProblems(underRow));

  // Over row 1 (cells 2..5) row 2 leaves only cell 2 open, too narrow to jump through; row 3 (cells 0
  // and 1) has two open cells of row 4 right over it.
  const LevelLayout closedOver = Small({{1, 2, 4}, {2, 1, 1}, {2, 3, 3}, {3, 0, 2}, {4, 6, 1}, {5, 0, 1}});
  const auto closed = OpeningProblems(closedOver);
  EXPECT_TRUE(has(closed, "row 1: the platform at column 2 (4 cells) has no opening above its ends"))
      << Join(closed);
  EXPECT_FALSE(has(closed, "row 3")) << Join(closed);

  // Rows stepped aside leave the sky open over every start, and the window's wrap counts: row 1's open
  // cells 0 and 1 are above row 5's cell 0.
  const LevelLayout stepped = Small({{1, 2, 4}, {2, 6, 2}, {3, 0, 2}, {4, 6, 2}, {5, 0, 1}});
  EXPECT_TRUE(StartHeadroomProblems(stepped).empty()) << Join(StartHeadroomProblems(stepped));
  EXPECT_FALSE(has(OpeningProblems(stepped), "row 5")) << Join(OpeningProblems(stepped));
}

TEST_F(LevelHeadroom, TheHeroStartsUnderOpenSkyInEveryWindow) {
  for (int i = 0; i < 4; ++i) {
    const std::string file = "levels/Level" + std::to_string(i) + ".json";
    const LevelLayout level = Read(file);
    ASSERT_TRUE(level.heroStart.has_value()) << file;
    const auto problems = StartHeadroomProblems(level);
    EXPECT_TRUE(problems.empty()) << file << ":\n" << Join(problems);
  }
}

TEST_F(LevelHeadroom, EveryPlatformHasAnOpeningAboveNearOneEnd) {
  for (int i = 0; i < 4; ++i) {
    const std::string file = "levels/Level" + std::to_string(i) + ".json";
    const auto problems = OpeningProblems(Read(file));
    EXPECT_TRUE(problems.empty()) << file << ":\n" << Join(problems);
  }
}

}  // namespace

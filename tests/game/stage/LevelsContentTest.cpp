// The game's own levels and stage templates: every level map loads, has a hero start, a full ground and
// spawn points for every spawner in every window of rows, and every platform of every window can be
// reached from the hero's start with the hero's jumps; every stage template builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "StageFixture.h"
#include "framework/TiledMap.h"
#include "nw/core/GameObject.h"
#include "nw/core/World.h"
#include "stage/LevelLayout.h"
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

/// Platforms of one window (slot 0 = the ground, slots 1..5 the shown rows) as cyclic runs of cells, and
/// which of them the hero can reach: a jump through an opening two cells wide onto the platform beside
/// it, one row up (a single jump) or two (the double jump), and falling off a platform's end.
class WindowReach {
 public:
  WindowReach(const LevelLayout& level, int start) : width_(level.width) {
    for (int k = 0; k <= PlatformBuilder::SHOWN_ROWS; ++k) {
      const int row = k == 0 ? 0 : (start + k - 1) % level.totalRows + 1;
      std::vector<bool> cells(static_cast<size_t>(width_));
      for (int c = 0; c < width_; ++c) cells[static_cast<size_t>(c)] = level.IsPlatform(row, c);
      slots_.push_back(cells);
    }
  }
  struct Run {
    int slot, first, length;
    bool operator<(const Run& o) const { return std::tie(slot, first) < std::tie(o.slot, o.first); }
  };
  std::vector<Run> Runs(int slot) const {
    const auto& cells = slots_[static_cast<size_t>(slot)];
    std::vector<Run> out;
    if (std::all_of(cells.begin(), cells.end(), [](bool b) { return b; })) return {{slot, 0, width_}};
    int start = 0;
    while (cells[static_cast<size_t>(start)]) ++start;  // an empty cell: no run crosses it
    for (int i = 1; i <= width_;) {
      const int c = (start + i) % width_;
      if (!At(slot, c)) {
        ++i;
        continue;
      }
      int n = 0;
      while (n < width_ && At(slot, c + n)) ++n;
      out.push_back({slot, c, n});
      i += n;
    }
    return out;
  }
  /// The runs the hero reaches from where it lands when it starts at (column, height) cells.
  std::set<Run> Reachable(nw::Vec2 heroStart) const {
    std::set<Run> seen;
    std::vector<Run> todo;
    const int col = static_cast<int>(heroStart.x);
    for (int k = std::min(static_cast<int>(heroStart.y), PlatformBuilder::SHOWN_ROWS); k >= 0 && todo.empty();
         --k)
      for (const Run& r : Runs(k))
        if (Covers(r, col) || Covers(r, col - 1)) todo.push_back(r);
    seen.insert(todo.begin(), todo.end());
    while (!todo.empty()) {
      const Run a = todo.back();
      todo.pop_back();
      for (const Run& b : Next(a))
        if (seen.insert(b).second) todo.push_back(b);
    }
    return seen;
  }

 private:
  bool At(int slot, int c) const { return slots_[static_cast<size_t>(slot)][static_cast<size_t>(Wrap(c))]; }
  int Wrap(int c) const { return ((c % width_) + width_) % width_; }
  bool Covers(const Run& r, int c) const { return Wrap(c - r.first) < r.length; }
  std::vector<Run> Next(const Run& a) const {
    std::vector<Run> out;
    for (int up = 1; up <= 2 && a.slot + up <= PlatformBuilder::SHOWN_ROWS; ++up) {
      const int top = a.slot + up;
      for (const Run& b : Runs(top))
        for (int side : {-1, 1}) {
          // The opening beside b: its first cell (where the hero jumps from) and the one beyond.
          const int edge = side < 0 ? b.first - 1 : b.first + b.length;
          const int beyond = edge + side;
          bool open = Covers(a, edge);
          for (int s = a.slot + 1; s <= top && open; ++s) open = !At(s, edge) && !At(s, beyond);
          if (open) {
            out.push_back(b);
            break;
          }
        }
    }
    for (int col : {a.first - 1, a.first + a.length})
      for (int k = a.slot - 1; k >= 0; --k) {
        const auto runs = Runs(k);
        auto hit = std::find_if(runs.begin(), runs.end(), [&](const Run& r) { return Covers(r, col); });
        if (hit != runs.end()) {
          out.push_back(*hit);
          break;
        }
      }
    return out;
  }

  int width_;
  std::vector<std::vector<bool>> slots_;
};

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
    SCOPED_TRACE(file);
    const LevelLayout level = Read(file);
    ASSERT_TRUE(level.heroStart.has_value());
    EXPECT_GE(level.heroStart->x, 0);
    EXPECT_LE(level.heroStart->x, static_cast<float>(level.width));
    for (int c = 0; c < level.width; ++c) EXPECT_TRUE(level.IsPlatform(0, c)) << "ground cell " << c;
    for (int row = 1; row <= level.totalRows; ++row) {
      bool anyGap = false;
      for (int c = 0; c < level.width; ++c) {
        if (level.IsPlatform(row, c)) continue;
        anyGap = true;
        EXPECT_TRUE(!level.IsPlatform(row, c - 1) || !level.IsPlatform(row, c + 1))
            << "row " << row << " has a gap of one cell at column " << c;
      }
      EXPECT_TRUE(anyGap) << "row " << row << " closes the way up";
    }
  }
}

TEST_F(Levels, EveryWindowHasSpawnPointsForEverySpawner) {
  for (const auto& file : LevelFiles()) {
    const LevelLayout level = Read(file);
    for (int start = 0; start < level.totalRows; ++start) {
      std::map<std::string, int> count;
      for (const LevelMark& m : level.spawns) {
        const bool shown = m.row == 0 || (m.row - 1 - start + level.totalRows) % level.totalRows < 5;
        if (shown) ++count[m.group];
      }
      EXPECT_GE(count["coin"], 2) << file << " window " << start << ": coins need a second point to move to";
      EXPECT_GE(count["treasure"], 1) << file << " window " << start;
      EXPECT_GE(count["shadow_killer"], 1) << file << " window " << start;
      EXPECT_EQ(count.size(), 3u) << file << ": only the three spawner groups";
    }
  }
}

TEST_F(Levels, EveryPlatformOfEveryWindowIsWithinTheHerosReach) {
  for (const auto& file : LevelFiles()) {
    const LevelLayout level = Read(file);
    ASSERT_TRUE(level.heroStart.has_value()) << file;
    for (int start = 0; start < level.totalRows; ++start) {
      const WindowReach window(level, start);
      const auto reached = window.Reachable(*level.heroStart);
      for (int slot = 0; slot <= PlatformBuilder::SHOWN_ROWS; ++slot)
        for (const auto& run : window.Runs(slot))
          EXPECT_TRUE(reached.count(run)) << file << " window " << start << ": the platform at column "
                                          << run.first << " of slot " << slot << " cannot be reached";
    }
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

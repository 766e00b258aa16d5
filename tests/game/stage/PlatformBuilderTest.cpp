// The level's rows: layout, platform placement, windows of shown rows (also past the last row), and
// what stays put whichever window is shown (the ground, the hero's start).
#include <gtest/gtest.h>

#include <cmath>

#include "StageFixture.h"
#include "framework/TiledMap.h"
#include "nw/core/GameObject.h"
#include "nw/core/World.h"
#include "nw/physics/BoxCollider2D.h"
#include "nw/render/SpriteRenderer.h"
#include "stage/LevelLayout.h"
#include "stage/Platform.h"
#include "stage/PlatformBuilder.h"
#include "stage/SpawnPoint.h"

using namespace nightwick;

namespace {

constexpr float kCell = 0.65f;
constexpr float kOriginY = -2.25f;

/// A level of ten empty rows built by the builder itself.
struct Rows : stagetest::StageFixture {
  Rows() {
    root = World().CreateObject("Level");
    root->SetActive(false);
    builder = root->AddComponent<PlatformBuilder>();
    builder->_Origin = {-3.0f, kOriginY};
    builder->_GridSize = {0.5f, kCell};
    root->SetActive(true);
    builder->Build();
  }
  /// Row numbers (counted from 1) of the active rows, bottom to top.
  std::vector<int> ShownRows() const {
    std::vector<std::pair<float, int>> shown;
    for (size_t i = 0; i < builder->Rows().size(); ++i) {
      const nw::GameObject* row = builder->Rows()[i].Get();
      if (row->ActiveSelf()) shown.emplace_back(row->Position().y, static_cast<int>(i + 1));
    }
    std::sort(shown.begin(), shown.end());
    std::vector<int> out;
    for (auto& [y, n] : shown) out.push_back(n);
    return out;
  }
  nw::GameObject* root = nullptr;
  PlatformBuilder* builder = nullptr;
};

TEST_F(Rows, TenRowsNamedFromOneOneCellApart) {
  ASSERT_EQ(builder->Rows().size(), 10u);
  for (int i = 0; i < 10; ++i) {
    const nw::GameObject* row = builder->Rows()[static_cast<size_t>(i)].Get();
    EXPECT_EQ(row->Name(), "Row" + std::to_string(i + 1));
    EXPECT_EQ(row->Parent(), root);
    EXPECT_NEAR(row->LocalPosition().y, kOriginY + kCell * static_cast<float>(i + 1), 1e-5);
    EXPECT_FLOAT_EQ(row->LocalPosition().x, -3.0f);
  }
}

struct Window {
  int start;
  std::vector<int> rows;  // shown, bottom to top
};

class RowWindows : public Rows, public ::testing::WithParamInterface<Window> {};

TEST_P(RowWindows, ShowTheWindowAtTheSameScreenHeights) {
  const Window& w = GetParam();
  builder->ShowRows(w.start, PlatformBuilder::SHOWN_ROWS);
  EXPECT_EQ(ShownRows(), w.rows);
  for (size_t k = 0; k < w.rows.size(); ++k) {
    const nw::GameObject* row = builder->Rows()[static_cast<size_t>(w.rows[k] - 1)].Get();
    EXPECT_NEAR(row->Position().y, kOriginY + kCell * static_cast<float>(k + 1), 1e-4)
        << "slot " << k << " holds row " << w.rows[k];
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, RowWindows,
                         ::testing::Values(Window{0, {1, 2, 3, 4, 5}}, Window{3, {4, 5, 6, 7, 8}},
                                           Window{5, {6, 7, 8, 9, 10}},
                                           Window{8, {9, 10, 1, 2, 3}},  // runs past the last row
                                           Window{9, {10, 1, 2, 3, 4}},  // only the last row before wrapping
                                           Window{12, {3, 4, 5, 6, 7}},  // a start past the end wraps too
                                           Window{-1, {10, 1, 2, 3, 4}}),
                         [](const ::testing::TestParamInfo<Window>& tp) {
                           const int s = tp.param.start;
                           return s < 0 ? "Minus" + std::to_string(-s) : "Start" + std::to_string(s);
                         });

TEST_F(Rows, AWindowMovesTheBuilderDownAndKeepsItsXAndZ) {
  root->SetPosition({0.4f, 3.0f, 2.0f});
  builder->ShowRows(8, 5);
  EXPECT_NEAR(root->Position().y, -kCell * 8, 1e-5);
  EXPECT_FLOAT_EQ(root->Position().x, 0.4f);
  EXPECT_FLOAT_EQ(root->Position().z, 2.0f);
  EXPECT_EQ(builder->ShownStartRow(), 8);
}

TEST_F(Rows, WindowsOfOtherSizes) {
  builder->ShowRows(7, 0);
  EXPECT_TRUE(ShownRows().empty());
  builder->ShowRows(7, 12);
  EXPECT_EQ(ShownRows().size(), 10u) << "a window larger than the level shows every row";
  builder->ShowRows(2, 5);
  EXPECT_EQ(ShownRows(), (std::vector<int>{3, 4, 5, 6, 7})) << "hidden rows come back";
}

TEST_F(Rows, StartRowIsFixedOrDrawnFromEveryRow) {
  builder->_StartRow = 4;
  EXPECT_EQ(builder->PickStartRow(engine->Rng()), 4);
  builder->_StartRow = -1;
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    const int s = builder->PickStartRow(engine->Rng());
    ASSERT_GE(s, 0);
    ASSERT_LT(s, 10);
    seen.insert(s);
  }
  EXPECT_EQ(seen.size(), 10u);
}

TEST_F(Rows, BuildPutsEachPlatformIntoItsRowAtItsGridPlace) {
  struct Case {
    nw::Vec2 position, size;
    nw::Vec3 local;
  };
  const Case cases[] = {
      {{4, 3}, {2, 1}, {0.5f * 4 - 0.5f * 1, -kCell / 2, 0}},   // right end at column 4, two cells wide
      {{1, 10}, {1, 0.5f}, {0.5f - 0.25f, -kCell * 0.25f, 0}},  // the top row, half a cell high
  };
  std::vector<Platform*> made;
  for (const Case& c : cases) {
    auto* p = World().CreateObject("P", root)->AddComponent<Platform>();
    p->PositionInGrid = c.position;
    p->Size = c.size;
    made.push_back(p);
  }
  auto* tooHigh = World().CreateObject("High", root)->AddComponent<Platform>();
  tooHigh->PositionInGrid = {1, 11};
  builder->Build();
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(i);
    const int row = static_cast<int>(cases[i].position.y);
    EXPECT_EQ(made[i]->Object().Parent(), builder->Rows()[static_cast<size_t>(row - 1)].Get());
    const nw::Vec3 local = made[i]->Object().LocalPosition();
    EXPECT_NEAR(local.x, cases[i].local.x, 1e-5);
    EXPECT_NEAR(local.y, cases[i].local.y, 1e-5);
  }
  EXPECT_EQ(tooHigh->Object().Parent(), root) << "rows above the level's total are left alone";
}

/// The small map of the fixtures, built into a level as LoadMap builds it. The map is too small to keep
/// the level rules a load checks (LevelRulesTest), so it is read and built here directly.
struct MapLevel : stagetest::StageFixture {
  MapLevel() {
    TiledMap map;
    std::string error;
    EXPECT_TRUE(TiledMap::Parse(stagetest::ReadFile(stagetest::Fixtures() / "small_level.json"), map, &error))
        << error;
    map.Init();
    LevelLayout layout;
    EXPECT_TRUE(LevelLayout::FromMap(map, layout, &error)) << error;
    root = World().CreateObject("Level");
    builder = root->AddComponent<PlatformBuilder>();
    builder->BuildFromLayout(layout);
  }
  nw::GameObject* root = nullptr;
  PlatformBuilder* builder = nullptr;
};

TEST_F(MapLevel, BuildsRowsPlatformsAndGroundFromTheMap) {
  ASSERT_EQ(builder->Rows().size(), 3u);
  EXPECT_EQ(builder->_TotalRows, 3);
  EXPECT_EQ(builder->Theme(), 2);
  EXPECT_EQ(builder->_StartRow, 1);
  EXPECT_FLOAT_EQ(builder->_Origin.x, -1.5f) << "six cells of 0.5, centred";
  ASSERT_TRUE(builder->_Ground);
  std::vector<Platform*> platforms;
  root->GetComponentsInChildren(platforms, true);
  ASSERT_EQ(platforms.size(), 5u);
  // Row 1's run of three cells from column 1: centred at 0.5 × (1 + 1.5) right of the left edge, its
  // solid top on the row's line.
  const nw::GameObject* row1 = builder->Rows()[0].Get();
  const Platform* run = nullptr;
  for (Platform* p : platforms)
    if (p->Object().Parent() == row1) run = p;
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->Object().Tag(), "Platform");
  const nw::Vec3 centre = run->Object().Position();
  EXPECT_NEAR(centre.x, -1.5f + 0.5f * 2.5f, 1e-5);
  const auto* box = run->Object().GetComponent<nw::BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR(box->Size().x, 1.5f, 1e-5);
  EXPECT_NEAR(centre.y + box->Offset().y + box->Size().y / 2, row1->Position().y, 1e-5)
      << "the walkable top is the row's line";
  // One tile per cell, left / mid / right of the theme.
  ASSERT_EQ(run->Object().ChildCount(), 3u);
  const char* pieces[] = {"stage2_platform_left", "stage2_platform_mid", "stage2_platform_right"};
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(run->Object().Child(i).GetComponent<nw::SpriteRenderer>()->_Sprite, pieces[i]);
  // The ground: one full run continuing across both edges, so an extra tile beyond each.
  ASSERT_EQ(builder->_Ground->ChildCount(), 2u) << "the ground run and the ground's coin";
}

TEST_F(MapLevel, LedgesAcrossTheEdgeShowMidTilesAndOneTileBeyond) {
  // Row 2 holds a one-cell ledge at each edge: together they are one platform across the wrap.
  const nw::GameObject* row2 = builder->Rows()[1].Get();
  std::vector<std::pair<float, std::string>> tiles;
  for (size_t i = 0; i < row2->ChildCount(); ++i) {
    const nw::GameObject& p = row2->Child(i);
    if (!p.GetComponent<Platform>()) continue;
    for (size_t t = 0; t < p.ChildCount(); ++t)
      tiles.emplace_back(p.Child(t).Position().x, p.Child(t).GetComponent<nw::SpriteRenderer>()->_Sprite);
  }
  std::sort(tiles.begin(), tiles.end());
  const std::vector<std::pair<float, std::string>> want = {
      {-1.75f, "stage2_platform_mid"},    // beyond the left edge
      {-1.25f, "stage2_platform_right"},  // the left ledge ends on its right
      {1.25f, "stage2_platform_left"},
      {1.75f, "stage2_platform_mid"},  // beyond the right edge
  };
  ASSERT_EQ(tiles.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(tiles[i].first, want[i].first, 1e-5) << i;
    EXPECT_EQ(tiles[i].second, want[i].second) << i;
  }
}

TEST_F(MapLevel, TheGroundAndTheHeroStartStayWhicheverRowsAreShown) {
  builder->ShowRows(0, 2);
  const nw::Vec3 start0 = builder->HeroStart();
  const float ground0 = builder->_Ground->Position().y;
  builder->ShowRows(2, 2);
  EXPECT_NEAR(builder->_Ground->Position().y, ground0, 1e-5);
  EXPECT_NEAR(ground0, -2.25f, 1e-5);
  const nw::Vec3 start2 = builder->HeroStart();
  EXPECT_NEAR(start2.x, start0.x, 1e-5);
  EXPECT_NEAR(start2.y, start0.y, 1e-5);
  EXPECT_NEAR(start0.x, -1.5f + 0.5f * 3, 1e-5);
  EXPECT_NEAR(start0.y, -2.25f + kCell, 1e-5) << "one cell above the ground line";
}

TEST_F(MapLevel, SpawnPointsComeOnlyFromTheGroundAndTheShownRows) {
  auto heights = [&](const std::string& group) {
    std::vector<float> ys;
    for (auto& h : builder->SpawnPoints(group)) ys.push_back(h->Position().y);
    return ys;
  };
  builder->ShowRows(0, 1);  // row 1 only
  auto coins = heights("coin");
  ASSERT_EQ(coins.size(), 2u);
  EXPECT_NEAR(coins[0], -2.25f + kCell * 0.5f, 1e-5) << "the ground's point comes first";
  EXPECT_NEAR(coins[1], -2.25f + kCell * 1.5f, 1e-5);
  EXPECT_TRUE(heights("treasure").empty()) << "row 2 is hidden";
  builder->ShowRows(1, 1);  // row 2 only, shown in the first slot
  ASSERT_EQ(heights("treasure").size(), 1u);
  EXPECT_NEAR(heights("treasure")[0], -2.25f + kCell * 1.5f, 1e-5) << "row 2's point, half a cell up";
  EXPECT_EQ(heights("coin").size(), 1u);
  EXPECT_TRUE(heights("shadow_killer").empty());
}

TEST_F(MapLevel, AnUnreadableMapLeavesTheLevelEmptyAndSaysWhy) {
  nw::GameObject* o = World().CreateObject("Broken");
  o->SetActive(false);
  auto* b = o->AddComponent<PlatformBuilder>();
  b->_Map = "levels/missing.json";
  o->SetActive(true);
  EXPECT_TRUE(b->Rows().empty());
  bool named = false;
  for (auto& w : Warnings()) named |= w.find("levels/missing.json") != std::string::npos;
  EXPECT_TRUE(named);
  b->ShowRows(0, 5);  // nothing to show, and no crash
}

}  // namespace

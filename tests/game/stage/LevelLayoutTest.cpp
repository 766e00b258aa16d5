// Reading a level from a Tiled map: platform runs of the terrain layer, the marks layer and the map's
// properties, on a small map saved in the editor's own layout.
#include <gtest/gtest.h>

#include <limits>

#include "StageFixture.h"
#include "framework/TiledMap.h"
#include "stage/LevelLayout.h"

using namespace nightwick;

namespace {

LevelLayout ReadSmallLevel() {
  TiledMap map;
  std::string error;
  EXPECT_TRUE(TiledMap::Parse(stagetest::ReadFile(stagetest::Fixtures() / "small_level.json"), map, &error))
      << error;
  map.Init();
  LevelLayout layout;
  EXPECT_TRUE(LevelLayout::FromMap(map, layout, &error)) << error;
  return layout;
}

/// A map of `width` × `rows` lines (top line first) with a terrain layer of those cells ('#' = tile).
TiledMap MapOf(const std::vector<std::string>& lines) {
  TiledMap map;
  map.width = static_cast<int32_t>(lines.front().size());
  map.height = static_cast<int32_t>(lines.size());
  map.tilewidth = 24;
  map.tileheight = 32;
  TiledLayer terrain;
  terrain.name = TiledLayer::NAME_TERRAIN;
  terrain.type = "tilelayer";
  terrain.width = map.width;
  terrain.height = map.height;
  for (const auto& line : lines)
    for (char c : line) terrain.data.push_back(c == '#' ? 1 : 0);
  map.layers.push_back(terrain);
  return map;
}

TEST(LevelLayout, RunsOfTheTerrainLayerFromTheBottomLineUp) {
  const LevelLayout layout = ReadSmallLevel();
  EXPECT_EQ(layout.width, 6);
  EXPECT_EQ(layout.totalRows, 3) << "the bottom line is the ground, not a row";
  const std::vector<PlatformRun> expected = {
      // row, column, length, continues left, continues right
      {3, 2, 2, false, false},
      {2, 0, 1, true, false},  // the last cell of the row is a platform: one ledge across the edge
      {2, 5, 1, false, true},
      {1, 1, 3, false, false},  // a flipped tile is still a platform cell
      {0, 0, 6, true, true},
  };
  EXPECT_EQ(layout.runs, expected);
  EXPECT_TRUE(layout.IsPlatform(2, 6)) << "columns wrap across the width";
  EXPECT_FALSE(layout.IsPlatform(1, 4));
}

TEST(LevelLayout, MarksBecomeTheHeroStartAndSpawnPointsInTheirRows) {
  const LevelLayout layout = ReadSmallLevel();
  ASSERT_TRUE(layout.heroStart.has_value());
  EXPECT_FLOAT_EQ(layout.heroStart->x, 3.0f);
  EXPECT_FLOAT_EQ(layout.heroStart->y, 1.0f) << "on the first row's line";
  ASSERT_EQ(layout.spawns.size(), 3u) << "the mark of unknown type is skipped";
  struct Want {
    const char* group;
    float column, height;
    int32_t row;
  };
  const Want want[] = {
      {"coin", 1.5f, 0.5f, 0},       // a point half a cell above the ground
      {"treasure", 2.5f, 2.5f, 2},   // the "group" property names the spawner, not the object's name
      {"coin", 4.333333f, 1.5f, 1},  // a box counts by its centre
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(layout.spawns[i].group, want[i].group);
    EXPECT_NEAR(layout.spawns[i].column, want[i].column, 1e-5);
    EXPECT_NEAR(layout.spawns[i].height, want[i].height, 1e-5);
    EXPECT_EQ(layout.spawns[i].row, want[i].row);
  }
}

TEST(LevelLayout, MapPropertiesAreReadAndBadOnesSkipped) {
  const LevelLayout layout = ReadSmallLevel();
  EXPECT_EQ(layout.theme, 2);
  EXPECT_FLOAT_EQ(*layout.cellWidth, 0.5f);
  EXPECT_FLOAT_EQ(*layout.cellHeight, 0.65f);
  EXPECT_FLOAT_EQ(*layout.originY, -2.25f);
  EXPECT_FALSE(layout.originX.has_value()) << "unset: the builder centres the map";
  EXPECT_EQ(layout.startRow, 1);

  std::vector<std::string> warnings;
  auto previous = nw::Log::SetSink([&](nw::LogLevel l, std::string_view t) {
    if (l >= nw::LogLevel::Warning) warnings.emplace_back(t);
  });
  nw::Log::SetEnabled(true);
  TiledMap map = MapOf({"#..", "###"});
  map.properties = {{"theme", "1.5"}, {"cellHeight", "tall"}, {"cellWidth", "0.25"}};
  LevelLayout bad;
  ASSERT_TRUE(LevelLayout::FromMap(map, bad));
  nw::Log::SetSink(previous);
  EXPECT_FALSE(bad.theme.has_value());
  EXPECT_FALSE(bad.cellHeight.has_value());
  EXPECT_FLOAT_EQ(*bad.cellWidth, 0.25f);
  EXPECT_EQ(warnings.size(), 2u);
}

TEST(LevelLayout, EdgeRunsContinueOnlyWhenTheOtherSideHasAPlatform) {
  TiledMap map = MapOf({"##..", "#..#", ".##.", "####"});
  LevelLayout layout;
  ASSERT_TRUE(LevelLayout::FromMap(map, layout));
  const auto top = layout.RunsOfRow(3);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_FALSE(top[0].continuesLeft) << "the top row's last cell is empty";
  const auto middle = layout.RunsOfRow(2);
  ASSERT_EQ(middle.size(), 2u);
  EXPECT_TRUE(middle[0].continuesLeft);
  EXPECT_TRUE(middle[1].continuesRight);
  const auto inner = layout.RunsOfRow(1);
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_FALSE(inner[0].continuesLeft || inner[0].continuesRight);
}

// A mark whose position is not a number once became a row number by converting NaN to an integer.
TEST(LevelLayout, MarksWithoutAUsablePositionAreSkipped) {
  TiledMap map = MapOf({"......", "######"});
  TiledLayer marks;
  marks.name = TiledLayer::NAME_MARKS;
  auto mark = [](const char* type, float y, float height) {
    TiledObject o;
    o.type = type;
    o.name = "coin";
    o.x = 24;
    o.y = y;
    o.height = height;
    return o;
  };
  const float inf = std::numeric_limits<float>::infinity();
  marks.objects = {mark(LevelLayout::MARK_SPAWN, inf, -inf), mark(LevelLayout::MARK_HERO, inf, 0),
                   mark(LevelLayout::MARK_SPAWN, 16, 0)};
  map.layers.push_back(marks);
  LevelLayout layout;
  ASSERT_TRUE(LevelLayout::FromMap(map, layout));
  EXPECT_FALSE(layout.heroStart.has_value());
  ASSERT_EQ(layout.spawns.size(), 1u);
  EXPECT_FLOAT_EQ(layout.spawns[0].height, 0.5f);
}

TEST(LevelLayout, MapsWithoutAUsableTerrainLayerAreRefused) {
  std::string error;
  LevelLayout layout;
  TiledMap none;
  EXPECT_FALSE(LevelLayout::FromMap(none, layout, &error));
  EXPECT_NE(error.find("00-terrain"), std::string::npos) << error;

  TiledMap groundOnly = MapOf({"###"});
  EXPECT_FALSE(LevelLayout::FromMap(groundOnly, layout, &error)) << "a ground line alone has no rows";

  TiledMap shortData = MapOf({"#..", "###"});
  shortData.layers[0].data.pop_back();
  EXPECT_FALSE(LevelLayout::FromMap(shortData, layout, &error));
  EXPECT_NE(error.find("CSV"), std::string::npos) << error;
}

}  // namespace

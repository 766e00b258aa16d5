/*
 * Checks how a tile map is parsed and how its tile sets are numbered. Parsing fills the map from
 * JSON and refuses values that do not fit. Init then gives the sets consecutive id ranges starting
 * at 1 and works out missing tile counts, after which an id can be turned into a set name and an
 * index within that set. Hand-built maps probe the arithmetic at its limits, and a fixture file
 * covers the full path through FromFile.
 */
#include "framework/TiledMap.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/IOTools.h"
#include "nw/core/Content.h"
#include "support/LogCapture.h"

namespace nightwick {
namespace {

// A tilecount of 0 means not given, and Init then derives it from the image and tile sizes.
TiledSet Set(const char* name, int32_t tilecount, int32_t imageW = 0, int32_t imageH = 0, int32_t tileW = 16,
             int32_t tileH = 16) {
  TiledSet s;
  s.name = name;
  s.tilecount = tilecount;
  s.imagewidth = imageW;
  s.imageheight = imageH;
  s.tilewidth = tileW;
  s.tileheight = tileH;
  return s;
}

// Set a gets the ids 1 to 4 and set b the ids 5 to 10.
TiledMap TwoSets() {
  TiledMap map;
  map.tilewidth = map.tileheight = 16;
  map.tilesets = {Set("a", 4), Set("b", 6)};
  map.Init();
  return map;
}

struct IdCase {
  int32_t id;
  bool found;
  const char* set;
  int32_t index;
};

class TileNumbering : public ::testing::TestWithParam<IdCase> {};

TEST_P(TileNumbering, IdsFollowSetOrderAndCounts) {
  TiledMap map = TwoSets();
  EXPECT_EQ(map.tilesets[0].StartId, 1);
  EXPECT_EQ(map.tilesets[1].StartId, 5);
  const IdCase& c = GetParam();
  // The old values must be overwritten even when the lookup fails, which is why the rows for
  // unknown ids expect an empty name and index 0.
  TileIndex index{"stale", 99};
  EXPECT_EQ(map.TileIdToIndex(c.id, index), c.found);
  EXPECT_EQ(index.ImageName, c.set);
  EXPECT_EQ(index.IndexInImage, c.index);
  TiledSet set;
  set.name = "stale";
  EXPECT_EQ(map.GetTileSetOfTileId(c.id, set), c.found);
  EXPECT_EQ(set.name, c.set);
}

// The ids sit on both sides of each range border. Id 4 is the last of a (4 - 1 = 3), 5 the first
// of b (5 - 5 = 0) and 10 the last of b (10 - 5 = 5); 0, 11 and -3 belong to no set.
INSTANTIATE_TEST_SUITE_P(Ids, TileNumbering,
                         ::testing::Values(IdCase{0, false, "", 0}, IdCase{1, true, "a", 0},
                                           IdCase{4, true, "a", 3}, IdCase{5, true, "b", 0},
                                           IdCase{10, true, "b", 5}, IdCase{11, false, "", 0},
                                           IdCase{-3, false, "", 0}));

TEST(TiledMap, MissingTileCountComesFromImageAndTileSize) {
  TiledMap map;
  map.tilewidth = map.tileheight = 16;
  // The image holds 64 / 16 = 4 columns and 32 / 16 = 2 rows, so 8 tiles, and the next set starts
  // at 1 + 8 = 9.
  map.tilesets = {Set("sheet", 0, 64, 32), Set("next", 2)};
  map.Init();
  EXPECT_EQ(map.tilesets[0].tilecount, 8);
  EXPECT_EQ(map.tilesets[1].StartId, 9);
  TiledSet lazy = Set("lazy", 0, 64, 32);
  // Works without Init: the first call computes the count and stores it in the set.
  EXPECT_EQ(lazy.TileCount(), 8);
  EXPECT_EQ(lazy.tilecount, 8);  // stored
}

TEST(TiledMap, ZeroSizesGiveZeroInsteadOfFailing) {
  TiledMap map;
  map.tilewidth = 0;
  map.tileheight = 16;
  // Puts a zero divisor in both calculations. The column span is 32 / 0, the row span 0 / 16, and
  // the tile count needs 64 / 0 for its rows; an integer division by zero is undefined behaviour
  // in C++, so the code has to answer 0 itself.
  map.tilesets = {Set("big", 0, 64, 64, 32, 0)};
  map.Init();
  EXPECT_EQ(map.tilesets[0].TileCountX, 0);
  EXPECT_EQ(map.tilesets[0].TileCountY, 0);
  EXPECT_EQ(map.tilesets[0].tilecount, 0);
  TileIndex index;
  EXPECT_FALSE(map.TileIdToIndex(1, index));
}

TEST(TiledMap, PresetStartIdIsKeptAndTheRunningIdGoesOn) {
  TiledMap map;
  map.tilewidth = map.tileheight = 16;
  map.tilesets = {Set("a", 4), Set("b", 6)};
  map.tilesets[0].StartId = 100;
  map.Init();
  EXPECT_EQ(map.tilesets[0].StartId, 100);
  // The preset 100 does not move the running id, which still advances by the 4 tiles of the first
  // set: 1 + 4 = 5.
  EXPECT_EQ(map.tilesets[1].StartId, 5);
}

TEST(TiledMap, HugeCountsDoNotOverflow) {
  TiledMap map;
  map.tilewidth = map.tileheight = 1;
  // Sums and products stop at INT32_MAX. After a the running id would be 1 + INT32_MAX, and b
  // would hold INT32_MAX times INT32_MAX tiles; signed overflow in either would be undefined.
  map.tilesets = {Set("a", INT32_MAX), Set("b", 0, INT32_MAX, INT32_MAX, 1, 1), Set("c", 5)};
  map.Init();
  EXPECT_EQ(map.tilesets[1].tilecount, INT32_MAX);
  EXPECT_EQ(map.tilesets[2].StartId, INT32_MAX);
}

// The lowest tile width over a map tile width of -1 once killed the game with a division trap.
TEST(TiledMap, TheLowestSizeOverMinusOneDoesNotTrap) {
  TiledMap map;
  map.tilewidth = map.tileheight = -1;
  // INT32_MIN / -1 would be 2,147,483,648, one more than an int32 can hold, so both spans are
  // capped at INT32_MAX. The tile count divides the image by the tile, INT32_MIN / INT32_MIN = 1
  // each way, giving 1.
  map.tilesets = {Set("min", 0, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN)};
  map.Init();
  EXPECT_EQ(map.tilesets[0].TileCountX, INT32_MAX);
  EXPECT_EQ(map.tilesets[0].TileCountY, INT32_MAX);
  EXPECT_EQ(map.tilesets[0].tilecount, 1);
}

// Hand-made maps: numbers that wrapped or left a float's range, and texts past the reader's limits,
// are refused with a reason instead of read.
TEST(TiledMap, HostileMapsAreRefusedWithTheLimitTheyPass) {
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  };
  std::string manyLayers;
  // The loop runs to MAX_LAYERS inclusive, so it makes one layer more than allowed.
  for (size_t i = 0; i <= TiledMap::MAX_LAYERS; ++i) manyLayers += i ? ",{}" : "{}";
  // The first two numbers are 2^64 - 1, which would become -1 in a signed 64-bit integer, and 1e39
  // is beyond the float maximum of about 3.4e38. The limits 32, 256 and 65536 are written out in
  // the expected messages, so changing a limit in TiledMap means changing them here too.
  const Case cases[] = {
      {"unsigned 64-bit size", R"({"tilewidth":18446744073709551615})", "tilewidth out of range"},
      {"unsigned 64-bit tile id", R"({"layers":[{"data":[18446744073709551615]}]})", "bad tile id"},
      {"position beyond a float", R"({"layers":[{"objects":[{"y":1e39}]}]})", "y out of range"},
      {"property nested deep",
       R"({"properties":[{"name":"p","value":)" + std::string(200000, '[') + std::string(200000, ']') + "}]}",
       "nested deeper than 32 levels"},
      {"too many layers", R"({"layers":[)" + manyLayers + "]}", "more than 256 layers"},
      {"a name too long",
       R"({"layers":[{"name":")" + std::string(TiledMap::MAX_TEXT_BYTES + 1, 'n') + "\"}]}",
       "longer than 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiledMap map;
    // Marks the map as already in use, so the last check shows that a refused text changes nothing
    // in it.
    map.width = 7;
    std::string error;
    EXPECT_FALSE(TiledMap::Parse(c.text, map, &error));
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_EQ(map.width, 7) << "the map is left as it was";
  }
}

class TiledFile : public ::testing::Test {
 protected:
  // Found relative to this source file as the compiler saw its path, so the source tree must still
  // be reachable when the test runs.
  std::filesystem::path dir = std::filesystem::path(__FILE__).parent_path() / "fixtures";
  nw::Content content{dir, dir};
};

TEST_F(TiledFile, ReadsTheEditorsLayout) {
  auto map = TiledMap::FromFile(content, "maps/tiny.json");
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ(map->orientation, "orthogonal");
  EXPECT_EQ(map->renderorder, "right-down");
  EXPECT_EQ(map->version, 1);
  EXPECT_EQ(map->width, 6);
  EXPECT_EQ(map->height, 4);
  EXPECT_EQ(map->nextobjectid, 4);
  ASSERT_EQ(map->properties.size(), 2u);
  EXPECT_EQ(map->properties[0].key, "music");
  EXPECT_EQ(map->properties[0].value, "night");
  EXPECT_EQ(map->properties[1].value, "true");

  TiledLayer* terrain = map->GetLayer(TiledLayer::NAME_TERRAIN);
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->type, "tilelayer");
  // 6 columns times 4 rows.
  ASSERT_EQ(terrain->data.size(), 24u);
  EXPECT_EQ(terrain->data[5], 9);
  // A flipped tile keeps its flag bits.
  EXPECT_EQ(static_cast<uint32_t>(terrain->data[18]), 2147483650u);
  EXPECT_EQ(map->GetLayer(TiledLayer::NAME_MARKS), nullptr);

  TiledLayer* units = map->GetLayer(TiledLayer::NAME_UNITS);
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(units->type, "objectgroup");
  EXPECT_EQ(units->opacity, 0);  // 0.5 as a whole number
  ASSERT_EQ(units->objects.size(), 2u);
  const TiledObject& spawn = units->objects[0];
  EXPECT_EQ(spawn.name, "coin-spawn");
  EXPECT_EQ(spawn.type, "spawner");
  EXPECT_FLOAT_EQ(spawn.x, 32);
  EXPECT_FLOAT_EQ(spawn.y, 48);
  EXPECT_FLOAT_EQ(spawn.width, 16);
  EXPECT_FLOAT_EQ(spawn.height, 16);
  ASSERT_EQ(spawn.properties.size(), 2u);
  EXPECT_EQ(spawn.properties[0].key, "delay");
  EXPECT_EQ(spawn.properties[0].value, "1.5");
  EXPECT_EQ(spawn.properties[1].value, "coin");
  EXPECT_FALSE(units->objects[1].visible);
  EXPECT_FLOAT_EQ(units->objects[1].x, 80.5f);

  ASSERT_EQ(map->tilesets.size(), 2u);
  EXPECT_EQ(map->tilesets[0].image, "../art/terrain.png");
  // The first set takes the ids 1 to 8, so this one starts at 9.
  EXPECT_EQ(map->tilesets[1].StartId, 9);
  EXPECT_EQ(map->tilesets[1].TileCountX, 2);  // 32-pixel props span 2x2 cells of 16
  EXPECT_EQ(map->tilesets[1].TileCountY, 2);
  TileIndex index;
  ASSERT_TRUE(map->TileIdToIndex(terrain->data[23], index));
  EXPECT_EQ(index.ImageName, "props");
  // Index 3 in a set starting at 9 means that the last map cell holds id 12.
  EXPECT_EQ(index.IndexInImage, 3);
}

TEST_F(TiledFile, LoadTileMapDoesNotNumber) {
  TiledMap map;
  ASSERT_TRUE(IOTools::LoadTileMap(content, "maps/tiny.json", map));
  // The set has been parsed but Init has not run, so StartId is still 0. FromFile does both steps;
  // callers of LoadTileMap must call Init before looking up ids.
  EXPECT_EQ(map.tilesets[1].StartId, 0);
}

TEST_F(TiledFile, MissingOrBrokenMapsGiveNothing) {
  test::LogCapture log;
  EXPECT_FALSE(TiledMap::FromFile(content, "maps/none.json").has_value());
  EXPECT_EQ(log.Count("Can't load file: maps/none.json"), 1u);
  TiledMap map;
  EXPECT_FALSE(TiledMap::Parse("[1,2]", map));
  std::string error;
  // Layer data given as a string is refused, and the message must mention CSV, the form that is
  // read.
  EXPECT_FALSE(TiledMap::Parse(R"({"layers":[{"data":"eJzt"}]})", map, &error));
  EXPECT_NE(error.find("CSV"), std::string::npos);
  EXPECT_FALSE(TiledMap::Parse(R"({"width":"wide"})", map, &error));
  // Flipped tiles arrive as large positive numbers, so a negative id in the text is an error.
  EXPECT_FALSE(TiledMap::Parse(R"({"layers":[{"data":[-1]}]})", map, &error));
  // Properties may also come as one object, where the member name becomes the key, and not just as
  // a list of name and value pairs. The same map object is parsed into successfully after several
  // refusals.
  EXPECT_TRUE(TiledMap::Parse(R"({"tilesets":[{"properties":{"old":"style"}}], "version": 1})", map, &error));
  EXPECT_EQ(map.tilesets[0].properties[0].key, "old");
  EXPECT_EQ(map.version, 1);
}

}  // namespace
}  // namespace nightwick

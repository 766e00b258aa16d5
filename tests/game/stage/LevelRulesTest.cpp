// Levels are checked against the rules of docs/levels.md when they are loaded: a shipped map passes, and
// the same map with one rule broken is refused with that rule named. A map with no ground, no hero start
// and no spawn points once loaded with a single warning and left the hero falling for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "StageFixture.h"
#include "framework/TiledMap.h"
#include "nw/core/GameObject.h"
#include "nw/core/World.h"
#include "stage/LevelFile.h"
#include "stage/LevelLayout.h"
#include "stage/LevelRules.h"
#include "stage/PlatformBuilder.h"

using namespace nightwick;

namespace {

TiledMap ShippedMap() {
  TiledMap map;
  std::string error;
  EXPECT_TRUE(
      TiledMap::Parse(stagetest::ReadFile(stagetest::RepoContent() / "levels/Level0.json"), map, &error))
      << error;
  map.Init();
  return map;
}

/// The terrain cell of a map line (0 = the top line) and column.
int32_t& Cell(TiledMap& map, int32_t line, int32_t column) {
  TiledLayer* terrain = map.GetLayer(TiledLayer::NAME_TERRAIN);
  return terrain->data[static_cast<size_t>(line * terrain->width + column)];
}

void DropMarks(TiledMap& map, const std::string& type) {
  auto& objects = map.GetLayer(TiledLayer::NAME_MARKS)->objects;
  objects.erase(
      std::remove_if(objects.begin(), objects.end(), [&](const TiledObject& o) { return o.type == type; }),
      objects.end());
}

struct Broken {
  const char* name;
  std::function<void(TiledMap&)> spoil;
  const char* rule;  ///< the start of the first problem
};

TEST(LevelRules, AShippedMapPassesAndEachBrokenRuleIsNamed) {
  {
    TiledMap map = ShippedMap();
    LevelLayout level;
    ASSERT_TRUE(LevelLayout::FromMap(map, level));
    std::string error;
    EXPECT_TRUE(LevelRules::Validate(level, &error)) << error;
  }
  const Broken cases[] = {
      {"hole in the ground", [](TiledMap& m) { Cell(m, 10, 4) = 0; },
       "ground and start: the ground is open at cell 4"},
      {"no hero start", [](TiledMap& m) { DropMarks(m, LevelLayout::MARK_HERO); },
       "ground and start: no hero start"},
      {"hero start off the map",
       [](TiledMap& m) {
         for (auto& o : m.GetLayer(TiledLayer::NAME_MARKS)->objects)
           if (o.type == LevelLayout::MARK_HERO) o.x = -500;
       },
       "ground and start: the hero start is outside the map"},
      {"no spawn points", [](TiledMap& m) { DropMarks(m, LevelLayout::MARK_SPAWN); },
       "spawn points: window 0 has 0 coin"},
      {"a spawner nobody has",
       [](TiledMap& m) { m.GetLayer(TiledLayer::NAME_MARKS)->objects.back().name = "lamp"; },
       "spawn points: a spawn point of the unknown group 'lamp'"},
      {"a row closed from side to side",
       [](TiledMap& m) {
         for (int32_t c = 0; c < 12; ++c) Cell(m, 5, c) = 1;
       },
       "rows: row 5 is closed"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.name);
    TiledMap map = ShippedMap();
    c.spoil(map);
    LevelLayout level;
    ASSERT_TRUE(LevelLayout::FromMap(map, level));
    std::string error;
    EXPECT_FALSE(LevelRules::Validate(level, &error));
    EXPECT_EQ(error.rfind(c.rule, 0), 0u) << error;
  }
}

class LevelLoad : public stagetest::StageFixture {};

TEST_F(LevelLoad, ALevelWithoutGroundHeroOrSpawnsIsRefusedWithTheRule) {
  // Twelve cells, two rows and the ground line, all empty; no marks at all.
  Write(
      "levels/empty.json", R"({"width":12,"height":3,"tilewidth":24,"tileheight":32,
      "layers":[{"name":"00-terrain","type":"tilelayer","width":12,"height":3,"data":[)" +
                               [] {
                                 std::string cells;
                                 for (int i = 0; i < 36; ++i) cells += i ? ",0" : "0";
                                 return cells;
                               }() +
                               R"(]},{"name":"04-marks","type":"objectgroup","objects":[]}]})");
  nw::GameObject* o = World().CreateObject("Level");
  o->SetActive(false);
  auto* builder = o->AddComponent<PlatformBuilder>();
  builder->_Map = "levels/empty.json";
  o->SetActive(true);
  EXPECT_TRUE(builder->Rows().empty()) << "nothing built from a refused level";
  EXPECT_FALSE(builder->LoadMap());
  const auto warnings = Warnings();
  const bool named = std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
    return w.find("levels/empty.json is refused: ground and start: the ground is open") != std::string::npos;
  });
  EXPECT_TRUE(named) << (warnings.empty() ? "no warning" : warnings.back());
}

// --level-file: a map from anywhere, checked when read, replaces the map of every level built.
TEST_F(LevelLoad, ALevelFileIsCheckedWhenReadAndReplacesTheLevelsMap) {
  std::string error;
  LevelLayout layout;
  EXPECT_FALSE(LevelFile::Read(dir, layout, error));
  EXPECT_NE(error.find("not a file"), std::string::npos) << error;
  Write("broken.json", "{\"layers\": [}");
  EXPECT_FALSE(LevelFile::Read(dir / "broken.json", layout, error));
  EXPECT_NE(error.find("not a Tiled map"), std::string::npos) << error;
  EXPECT_FALSE(LevelFile::Read(stagetest::Fixtures() / "small_level.json", layout, error));
  EXPECT_NE(error.find("breaks a rule of docs/levels.md: spawn points"), std::string::npos) << error;

  ASSERT_TRUE(LevelFile::Read(stagetest::RepoContent() / "levels/Level2.json", layout, error)) << error;
  engine->AddModule(std::make_unique<LevelFile>(stagetest::RepoContent() / "levels/Level2.json", layout));
  Write("levels/empty.json", "{}");
  nw::GameObject* o = World().CreateObject("Level");
  o->SetActive(false);
  auto* builder = o->AddComponent<PlatformBuilder>();
  builder->_Map = "levels/empty.json";  // would be refused: the level file is built instead
  o->SetActive(true);
  ASSERT_EQ(builder->Rows().size(), static_cast<size_t>(layout.totalRows));
  EXPECT_EQ(builder->Theme(), layout.theme.value_or(-1));
  EXPECT_TRUE(builder->HasHeroStart());
}

}  // namespace

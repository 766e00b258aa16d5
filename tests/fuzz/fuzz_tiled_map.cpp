// Tile maps as the level editor saves them: parsed, numbered, read as a level and checked against the
// level rules, as loading a level does.
#include <string>

#include "FuzzTarget.h"
#include "framework/TiledMap.h"
#include "nw/core/Log.h"
#include "stage/LevelLayout.h"
#include "stage/LevelRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nightwick;
  nw::Log::SetEnabled(false);
  TiledMap map;
  std::string error;
  if (!TiledMap::Parse(std::string(FuzzText(data, size)), map, &error)) return 0;
  map.Init();
  for (int32_t id : {0, 1, 2, 100, -1, INT32_MAX}) {
    TileIndex index;
    map.TileIdToIndex(id, index);
  }
  LevelLayout level;
  if (!LevelLayout::FromMap(map, level, &error)) return 0;
  FuzzCheck(level.width > 0 && level.width <= LevelLayout::MAX_WIDTH, "a level's width is within the limit");
  FuzzCheck(level.totalRows > 0 && level.totalRows <= LevelLayout::MAX_ROWS, "and its rows");
  for (const LevelMark& m : level.spawns)
    FuzzCheck(m.row >= 0 && m.row <= level.totalRows, "marks sit in a row");
  LevelRules::Validate(level, &error);
  return 0;
}

/*
 * Takes a map file through reading, parsing, conversion to a level and the level rules in that
 * order, stopping at the first step that fails with its reason.
 */
#include "stage/LevelFile.h"

#include "framework/IOTools.h"
#include "framework/TiledMap.h"
#include "stage/LevelRules.h"

namespace nightwick {

bool LevelFile::Read(const std::filesystem::path& file, LevelLayout& layout, std::string& error) {
  std::string text, why;
  if (!IOTools::ReadAnyFile(file, text, &why)) {
    error = why;
    return false;
  }
  TiledMap map;
  if (!TiledMap::Parse(text, map, &why)) {
    error = file.string() + ": not a Tiled map in JSON: " + why;
    return false;
  }
  map.Init();
  LevelLayout read;
  if (!LevelLayout::FromMap(map, read, &why)) {
    error = file.string() + ": not a level: " + why;
    return false;
  }
  if (!LevelRules::Validate(read, &why)) {
    error = file.string() + ": the level breaks a rule of docs/levels.md: " + why;
    return false;
  }
  // Reached only after every check has passed, so a refused file leaves the caller's layout as it
  // was.
  layout = std::move(read);
  return true;
}

}  // namespace nightwick

#pragma once
// A level as the game reads it from a Tiled map: which cells of which rows hold platforms, where the
// spawn points and the hero's start are, and the grid the rows sit on. The bottom line of the map is
// the ground, shown under every window of rows; the lines above it are the level's rows, row 1 first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nw/core/Math.h"

namespace nightwick {

class TiledMap;

/// One horizontal run of platform cells in a row.
struct PlatformRun {
  int32_t row = 0;              ///< 0 = the ground, 1 = the first row
  int32_t column = 0;           ///< first cell, counted from 0 at the map's left edge
  int32_t length = 0;           ///< cells
  bool continuesLeft = false;   ///< starts at the left edge and the same row's last cell is a platform
  bool continuesRight = false;  ///< ends at the right edge and the same row's first cell is a platform
  bool operator==(const PlatformRun&) const = default;
};

/// A named point of the marks layer; spawn points sit in a row and move with it.
struct LevelMark {
  std::string group;  ///< the spawner the point serves ("coin", "treasure", "shadow_killer")
  float column = 0;   ///< cells from the map's left edge
  float height = 0;   ///< cells above the ground line
  int32_t row = 0;    ///< the row whose line is at or below the point (0 = the ground)
};

/// Everything the platform builder needs from a level map.
struct LevelLayout {
  /// Largest level read: the game's are 12 cells by 10 rows.
  static constexpr int32_t MAX_WIDTH = 64;
  static constexpr int32_t MAX_ROWS = 64;

  int32_t width = 0;      ///< cells across
  int32_t totalRows = 0;  ///< rows above the ground
  std::vector<PlatformRun> runs;
  std::vector<LevelMark> spawns;
  /// The hero's start, in cells (x across, y above the ground line); the same whichever rows are shown.
  std::optional<nw::Vec2> heroStart;

  // Map properties; unset ones keep the level template's values.
  std::optional<int32_t> theme;     ///< "theme": stage art 0..3
  std::optional<float> cellWidth;   ///< "cellWidth": world units
  std::optional<float> cellHeight;  ///< "cellHeight": world units between rows
  std::optional<float> originX;     ///< "originX": world x of the map's left edge (centred when unset)
  std::optional<float> originY;     ///< "originY": world y of the ground line
  std::optional<int32_t> startRow;  ///< "startRow": first shown row, negative for a random one

  /// Mark type of a spawn point (its object name, or its "group" property, names the spawner).
  static constexpr const char* MARK_SPAWN = "spawn";
  /// Mark type of the hero's start.
  static constexpr const char* MARK_HERO = "hero";

  /// Reads a map; false with a reason when it has no usable terrain layer. Marks of unknown types and
  /// unreadable properties are skipped with a warning.
  static bool FromMap(const TiledMap& map, LevelLayout& layout, std::string* error = nullptr);

  /// The runs of one row, left to right.
  std::vector<PlatformRun> RunsOfRow(int32_t row) const;
  /// Whether the cell (wrapping across the width) of a row holds a platform.
  bool IsPlatform(int32_t row, int32_t column) const;
};

}  // namespace nightwick

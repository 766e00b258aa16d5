#pragma once
// One platform of a level: where it sits on the level's grid, how big it is, and (when the builder
// makes it from a map) its collider and tile sprites.
#include <cstdint>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Math.h"

namespace nw {
class GameObject;
}

namespace nightwick {

/// A platform placed on a level's grid; see the file comment.
class Platform : public nw::Component {
 public:
  /// Texture size of one platform tile in world units (24 × 12 pixels at 48 per unit).
  static constexpr nw::Vec2 TILE_SIZE{0.5f, 0.25f};
  /// Height of the solid top of a platform, world units: thinner than the art so that the hero fits
  /// under the next row.
  static constexpr float SOLID_THICKNESS = 0.12f;
  /// Sorting order of the tiles: in front of the actors and of a secret path's cover, so a row's art
  /// always hides what stands behind it (the cover's top, a head under the next row).
  static constexpr int32_t SORTING_ORDER = 30;

  /// Makes the platform a child of `row` at its grid place: x = cell width × (PositionInGrid.x −
  /// Size.x / 2), hanging Size.y / 2 cells below the row's line. `gridSize` is one cell in world units.
  void InitPlatform(nw::Vec2 gridSize, nw::GameObject& row);
  /// Gives the platform its look and body: the "Platform" tag, a solid top as wide as the run and one
  /// tile sprite of theme `theme` per cell (left, mid, right or single). A side that continues across
  /// the screen edge gets a mid tile and one extra tile beyond the edge, so the wrap looks seamless.
  void Dress(int32_t theme, nw::Vec2 gridSize, bool continuesLeft, bool continuesRight);
  /// The tile sprite name of a theme and piece ("stage0_platform_mid").
  static std::string TileSprite(int32_t theme, const char* piece);

  /// Serialized fields: "PositionInGrid", "Size".
  static void DescribeFields(nw::FieldTable<Platform>& t);

  /// x = the grid column of the platform's right end, y = its row number (1 = the first row, 0 = ground).
  nw::Vec2 PositionInGrid;
  /// Width and height in grid cells.
  nw::Vec2 Size{1, 1};
};

}  // namespace nightwick

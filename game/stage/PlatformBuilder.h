#pragma once
// The root of a level: a tall column of platform rows on a grid, of which a run shows a window of a
// few consecutive rows. A level made from a Tiled map ("_Map") builds its rows, platforms, ground and
// spawn points from the map when it is first created; a level saved with its rows built skips that.
#include <cstdint>
#include <string>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"

namespace nw {
class GameObject;
class Random;
}  // namespace nw

namespace nightwick {

struct LevelLayout;

/// Lays out and windows a level's rows; see the file comment.
class PlatformBuilder : public nw::Component {
 public:
  /// Rows a run shows at once.
  static constexpr int32_t SHOWN_ROWS = 5;
  /// Name pattern of the row objects the builder makes (row number counted from 1).
  static constexpr const char* ROW_NAME = "Row{0}";

  /// Lays the level out: the rows (made when there are none), then every platform among the
  /// builder's descendants into the row of its PositionInGrid.y (row 0 goes to the ground).
  void Build();
  /// Shows `rows` consecutive rows from `startRow` (counted from 0; a window past the last row goes on
  /// with row 1) at fixed screen heights: the first shown row one cell above the origin, the next one
  /// cell higher, and so on. The builder's world y becomes −cell height × startRow, the ground stays.
  void ShowRows(int32_t startRow, int32_t rows);
  /// `_StartRow`, or a uniform row in [0, total rows) when it is negative.
  int32_t PickStartRow(nw::Random& random) const;
  /// The first row of the last ShowRows window, or −1 before any.
  int32_t ShownStartRow() const { return _shownStartRow; }

  /// Builds the level from the Tiled map at `_Map` (resource path, extension included); false (logged)
  /// when the map cannot be read or breaks the level rules (LevelRules). The engine's LevelFile
  /// (--level-file), when there is one, is built instead. Does nothing more when the level already has
  /// rows.
  bool LoadMap();
  /// Builds the level from a layout read elsewhere (as LoadMap does after reading the map).
  void BuildFromLayout(const LevelLayout& layout);

  /// The spawn points of a group in the shown rows and on the ground, ground first, then the shown
  /// rows from the bottom of the window up.
  std::vector<nw::Handle<nw::GameObject>> SpawnPoints(const std::string& group) const;
  /// Whether the level has a hero start.
  bool HasHeroStart() const { return _HasHeroStart; }
  /// The hero's start in world units: the same screen place whichever rows are shown.
  nw::Vec3 HeroStart() const;

  /// Row objects, in row order (row 1 first).
  const std::vector<nw::Handle<nw::GameObject>>& Rows() const { return _Rows; }
  /// The stage art the platforms use (0..3).
  int32_t Theme() const { return _Theme; }

  /// Builds from `_Map` when the level has no rows yet.
  void OnCreate() override;

  /// Serialized fields: "_Origin", "_GridSize", "_TotalRows", "_StartRow", "_Rows", "_Map", "_Theme",
  /// "_Ground", "_HasHeroStart", "_HeroStartCell".
  static void DescribeFields(nw::FieldTable<PlatformBuilder>& t);

  nw::Vec2 _Origin{-3.0f, -2.25f};  ///< grid origin (local): the map's left edge, the ground line
  nw::Vec2 _GridSize{0.5f, 0.65f};  ///< one cell, world units
  int32_t _TotalRows = 10;          ///< rows of the level
  int32_t _StartRow = -1;           ///< first shown row; negative: random per run
  std::vector<nw::Handle<nw::GameObject>> _Rows;  ///< row objects, row 1 first
  std::string _Map;                               ///< Tiled map resource ("levels/Level0.json"), or empty
  int32_t _Theme = 0;                             ///< platform art
  nw::Handle<nw::GameObject> _Ground;             ///< the part that stays put whichever rows are shown
  bool _HasHeroStart = false;                     ///< whether _HeroStartCell is set
  nw::Vec2 _HeroStartCell;  ///< hero start in cells: across from the origin, above the ground

 private:
  void initRows();
  nw::GameObject* ensureGround();

  int32_t _shownStartRow = -1;
};

}  // namespace nightwick

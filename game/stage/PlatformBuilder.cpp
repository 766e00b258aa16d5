/*
 * Turns a level layout into row, ground, platform and spawn point objects, then slides a window of
 * rows over them. On creation LoadMap picks and checks a layout, and BuildFromLayout takes over
 * its grid values before making objects, since positions and row count depend on them. Build then
 * hangs each platform under its row. ShowRows moves and switches whole rows, carrying platforms
 * and spawn points along, and records the start row that SpawnPoints and HeroStart rely on.
 */
#include "stage/PlatformBuilder.h"

#include <string>

#include "framework/TiledMap.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/core/Random.h"
#include "nw/core/World.h"
#include "stage/LevelFile.h"
#include "stage/LevelLayout.h"
#include "stage/LevelRules.h"
#include "stage/Platform.h"
#include "stage/SpawnPoint.h"

namespace nightwick {

void PlatformBuilder::initRows() {
  // Rows that were saved with the level are kept and only put back in place; new ones are made
  // just for an empty list.
  if (_Rows.empty()) {
    for (int32_t i = 1; i <= _TotalRows; ++i)
      _Rows.emplace_back(GetWorld().CreateObject(nw::Format(ROW_NAME, i), &Object()));
  }
  for (size_t i = 0; i < _Rows.size(); ++i) {
    nw::GameObject* row = _Rows[i].Get();
    if (!row) continue;
    // Index 0 is row 1, one cell above the origin: with origin y -2.25 and cells of 0.65 it sits
    // at -1.6. The row's own z is kept.
    row->SetLocalPosition(
        {_Origin.x, _Origin.y + _GridSize.y * static_cast<float>(i + 1), row->LocalPosition().z});
  }
}

nw::GameObject* PlatformBuilder::ensureGround() {
  if (!_Ground) _Ground = GetWorld().CreateObject("Ground", &Object());
  nw::GameObject* ground = _Ground.Get();
  ground->SetLocalPosition({_Origin.x, _Origin.y, ground->LocalPosition().z});
  return ground;
}

void PlatformBuilder::Build() {
  initRows();
  std::vector<Platform*> platforms;
  // The list is gathered in full before the loop, because InitPlatform changes parents in the tree
  // being searched. Inactive platforms are included, so hidden rows are laid out too.
  Object().GetComponentsInChildren(platforms, true);
  for (Platform* p : platforms) {
    const auto row = static_cast<int32_t>(p->PositionInGrid.y);
    // Platforms above the level's row count stay where they are, without a warning.
    if (row > _TotalRows) continue;
    nw::GameObject* parent = nullptr;
    if (row >= 1 && static_cast<size_t>(row) <= _Rows.size())
      parent = _Rows[static_cast<size_t>(row - 1)].Get();
    else if (row <= 0)
      parent = _Ground.Get();
    if (!parent) {
      nw::Log::Warning("PlatformBuilder: no row {0} for {1}", row, p->Object().Path());
      continue;
    }
    p->InitPlatform(_GridSize, *parent);
  }
}

void PlatformBuilder::ShowRows(int32_t startRow, int32_t rows) {
  const auto count = static_cast<int32_t>(_Rows.size());
  if (count == 0) {
    nw::Log::Warning("PlatformBuilder: {0} has no rows to show", Object().Path());
    return;
  }
  // Same picture for any start: only its place within the cycle of rows matters.
  const int32_t start = ((startRow % count) + count) % count;
  // Rows are placed in window order, wrapping past the top: with 10 rows, start 8 and 5 shown,
  // rows 9, 10, 1, 2 and 3 are active. The others are stacked above them and switched off.
  const float cell = _GridSize.y;
  for (int32_t i = 0; i < count; ++i) {
    nw::GameObject* row = _Rows[static_cast<size_t>((start + i) % count)].Get();
    if (!row) continue;
    row->SetLocalPosition(
        {_Origin.x, _Origin.y + cell * static_cast<float>(start + i + 1), row->LocalPosition().z});
    row->SetActive(i < rows);
  }
  nw::GameObject& self = Object();
  nw::Vec3 p = self.Position();
  // Moving the builder down by the start row cancels the extra height given to the rows: start 8
  // with cells of 0.65 moves it to -5.2.
  p.y = -cell * static_cast<float>(start);
  self.SetPosition(p);
  // The ground is a child of the builder, so it is raised by the same distance to stay in place.
  if (nw::GameObject* ground = _Ground.Get()) {
    nw::Vec3 g = ground->LocalPosition();
    ground->SetLocalPosition({g.x, _Origin.y + cell * static_cast<float>(start), g.z});
  }
  _shownStartRow = start;
}

int32_t PlatformBuilder::PickStartRow(nw::Random& random) const {
  // Zero is a fixed choice of the first row; only a negative value asks for a random one.
  if (_StartRow >= 0) return _StartRow;
  return random.Range(0, _TotalRows);
}

bool PlatformBuilder::LoadMap() {
  if (!_Rows.empty()) return true;
  // This comes before the command-line file is looked up, so that file replaces only a level that
  // names a map.
  if (_Map.empty()) return false;
  // --level-file: the map given on the command line, read and checked at start-up, replaces ours.
  if (const LevelFile* file = GetEngine().Get<LevelFile>()) {
    BuildFromLayout(file->Layout());
    return true;
  }
  std::optional<TiledMap> map = TiledMap::FromFile(GetEngine().GetContent(), _Map);
  if (!map) {
    nw::Log::Error("PlatformBuilder: cannot read level map {0}", _Map);
    return false;
  }
  LevelLayout layout;
  std::string error;
  if (!LevelLayout::FromMap(*map, layout, &error)) {
    nw::Log::Error("PlatformBuilder: level map {0}: {1}", _Map, error);
    return false;
  }
  // A level that breaks the rules would leave the hero falling for ever or with nothing to collect.
  if (!LevelRules::Validate(layout, &error)) {
    nw::Log::Error("PlatformBuilder: level map {0} is refused: {1}", _Map, error);
    return false;
  }
  BuildFromLayout(layout);
  return true;
}

void PlatformBuilder::BuildFromLayout(const LevelLayout& layout) {
  if (layout.cellWidth && *layout.cellWidth > 0) _GridSize.x = *layout.cellWidth;
  if (layout.cellHeight && *layout.cellHeight > 0) _GridSize.y = *layout.cellHeight;
  // The default centres the map on x = 0, and needs the final cell width: 12 columns of 0.5 start
  // at -3.
  _Origin.x = layout.originX ? *layout.originX : -_GridSize.x * static_cast<float>(layout.width) / 2;
  if (layout.originY) _Origin.y = *layout.originY;
  if (layout.theme) _Theme = *layout.theme;
  if (layout.startRow) _StartRow = *layout.startRow;
  // Must be set before initRows, which makes this many rows, and before Build, which skips
  // platforms above it.
  _TotalRows = layout.totalRows;

  initRows();
  ensureGround();
  nw::World& world = GetWorld();
  // Dividing by the cell height lets Dress multiply it back to the tile's own height: 0.25 / 0.65
  // is about 0.38 cells, giving 0.25 units and a vertical tile scale of 1.
  const float thickness = Platform::TILE_SIZE.y / _GridSize.y;  // cells
  for (const PlatformRun& run : layout.runs) {
    nw::GameObject* o = world.CreateObject(nw::Format("Platform{0}.{1}", run.row, run.column), &Object());
    auto* p = o->AddComponent<Platform>();
    // Column plus length is the right end that InitPlatform expects: column 2 with length 4 gives
    // 6.
    p->PositionInGrid = {static_cast<float>(run.column + run.length), static_cast<float>(run.row)};
    p->Size = {static_cast<float>(run.length), thickness};
    p->Dress(_Theme, _GridSize, run.continuesLeft, run.continuesRight);
  }
  // The platforms still hang directly under the builder; this moves each to its row or the ground.
  Build();

  for (const LevelMark& mark : layout.spawns) {
    nw::GameObject* parent = _Ground.Get();
    if (mark.row > 0)
      parent = static_cast<size_t>(mark.row) <= _Rows.size() ? _Rows[static_cast<size_t>(mark.row - 1)].Get()
                                                             : nullptr;
    if (!parent) continue;
    nw::GameObject* o = world.CreateObject("Spawn." + mark.group, parent);
    // Mark heights count from the ground, while the parent row already sits `row` cells up: height
    // 3.5 on row 3 leaves 0.5 cells above the row's line.
    o->SetLocalPosition(
        {_GridSize.x * mark.column, _GridSize.y * (mark.height - static_cast<float>(mark.row)), 0});
    o->AddComponent<SpawnPoint>()->_Group = mark.group;
  }
  _HasHeroStart = layout.heroStart.has_value();
  if (layout.heroStart) _HeroStartCell = *layout.heroStart;
}

std::vector<nw::Handle<nw::GameObject>> PlatformBuilder::SpawnPoints(const std::string& group) const {
  std::vector<nw::Handle<nw::GameObject>> out;
  auto collect = [&](const nw::GameObject* parent) {
    // Rows outside the window are inactive, so this check is what limits the result to the shown
    // rows and the ground.
    if (!parent || !parent->ActiveInHierarchy()) return;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
      nw::GameObject& child = parent->Child(i);
      if (child.IsDestroyed() || !child.ActiveInHierarchy()) continue;
      if (auto* sp = child.GetComponent<SpawnPoint>(); sp && sp->_Group == group) out.emplace_back(&child);
    }
  };
  collect(_Ground.Get());
  const size_t count = _Rows.size();
  const size_t start = _shownStartRow < 0 ? 0 : static_cast<size_t>(_shownStartRow);
  // Starting at the window's first row and wrapping gives bottom-to-top order; before any ShowRows
  // call it starts at row 1.
  for (size_t i = 0; i < count; ++i) collect(_Rows[(start + i) % count].Get());
  return out;
}

nw::Vec3 PlatformBuilder::HeroStart() const {
  const nw::Vec3 local{_GridSize.x * _HeroStartCell.x, _GridSize.y * _HeroStartCell.y, 0};
  // ShowRows keeps the ground in place, so a point relative to it needs no correction for the
  // start row.
  if (const nw::GameObject* ground = _Ground.Get()) return ground->TransformPoint(local);
  // Without a ground object the window's base is the origin lifted by the shown start row.
  const float lift = _GridSize.y * static_cast<float>(_shownStartRow < 0 ? 0 : _shownStartRow);
  return Object().TransformPoint({_Origin.x + local.x, _Origin.y + lift + local.y, 0});
}

void PlatformBuilder::OnCreate() {
  if (_Rows.empty() && !_Map.empty()) LoadMap();
}

void PlatformBuilder::DescribeFields(nw::FieldTable<PlatformBuilder>& t) {
  t.Field("_Origin", &PlatformBuilder::_Origin)
      .Field("_GridSize", &PlatformBuilder::_GridSize)
      .Field("_TotalRows", &PlatformBuilder::_TotalRows)
      .Field("_StartRow", &PlatformBuilder::_StartRow)
      .Field("_Rows", &PlatformBuilder::_Rows)
      .Field("_Map", &PlatformBuilder::_Map)
      .Field("_Theme", &PlatformBuilder::_Theme)
      .Field("_Ground", &PlatformBuilder::_Ground)
      .Field("_HasHeroStart", &PlatformBuilder::_HasHeroStart)
      .Field("_HeroStartCell", &PlatformBuilder::_HeroStartCell);
}

}  // namespace nightwick

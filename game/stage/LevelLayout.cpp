/*
 * Turns a parsed Tiled map into a level and answers which cells hold platforms. FromMap picks the
 * terrain and marks layers, cuts each terrain line into runs, converts the marks from pixels to
 * cells above the ground line, and reads the map properties last. It builds all this in a local
 * layout that replaces the caller's only at the end, so a refused map changes nothing. The row and
 * cell queries then search the finished runs.
 */
#include "stage/LevelLayout.h"

#include <cmath>
#include <cstdlib>

#include "framework/TiledMap.h"
#include "nw/core/Log.h"

namespace nightwick {

namespace {

const TiledProperty* FindProperty(const std::vector<TiledProperty>& props, const std::string& key) {
  for (const auto& p : props)
    if (p.key == key) return &p;
  return nullptr;
}

std::optional<float> FloatProperty(const TiledMap& map, const char* key) {
  const TiledProperty* p = FindProperty(map.properties, key);
  if (!p) return std::nullopt;
  char* end = nullptr;
  const float v = std::strtof(p->value.c_str(), &end);
  // An empty text would also leave end at the terminator, so it is tested separately. strtof
  // accepts "inf" and "nan", which the finite test refuses.
  if (p->value.empty() || *end != '\0' || !std::isfinite(v)) {
    nw::Log::Warning("Level map: property {0} is not a number: {1}", key, p->value);
    return std::nullopt;
  }
  return v;
}

std::optional<int32_t> IntProperty(const TiledMap& map, const char* key) {
  const TiledProperty* p = FindProperty(map.properties, key);
  if (!p) return std::nullopt;
  char* end = nullptr;
  const long v = std::strtol(p->value.c_str(), &end, 10);
  // strtol stops at the point of "1.5", so a fraction is refused here instead of being cut to 1.
  if (p->value.empty() || *end != '\0' || v < INT32_MIN || v > INT32_MAX) {
    nw::Log::Warning("Level map: property {0} is not a whole number: {1}", key, p->value);
    return std::nullopt;
  }
  return static_cast<int32_t>(v);
}

}  // namespace

bool LevelLayout::FromMap(const TiledMap& map, LevelLayout& layout, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const TiledLayer* terrain = nullptr;
  const TiledLayer* marks = nullptr;
  // The first layer of each name wins; later ones with the same name are ignored.
  for (const TiledLayer& l : map.layers) {
    if (!terrain && l.name == TiledLayer::NAME_TERRAIN) terrain = &l;
    if (!marks && l.name == TiledLayer::NAME_MARKS) marks = &l;
  }
  if (!terrain) return fail(std::string("no tile layer named ") + TiledLayer::NAME_TERRAIN);
  const int32_t width = terrain->width > 0 ? terrain->width : map.width;
  const int32_t height = terrain->height > 0 ? terrain->height : map.height;
  if (width <= 0 || height < 2) return fail("the terrain layer needs a ground line and at least one row");
  if (width > MAX_WIDTH || height - 1 > MAX_ROWS)
    return fail("the terrain layer is larger than " + std::to_string(MAX_WIDTH) + " cells across or " +
                std::to_string(MAX_ROWS) + " rows above the ground");
  // The cell lookup below indexes data without a bounds check and relies on this exact match.
  if (terrain->data.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return fail("the terrain layer's data does not match its size (save the map with CSV layer format)");

  LevelLayout out;
  out.width = width;
  out.totalRows = height - 1;
  auto cell = [&](int32_t mapRow, int32_t column) {
    return terrain->data[static_cast<size_t>(mapRow) * width + column] != 0;
  };
  // Map line 0 is the top; the bottom line is the ground (row 0).
  for (int32_t mapRow = 0; mapRow < height; ++mapRow) {
    const int32_t row = height - 1 - mapRow;
    for (int32_t c = 0; c < width;) {
      if (!cell(mapRow, c)) {
        ++c;
        continue;
      }
      PlatformRun run;
      run.row = row;
      run.column = c;
      while (c < width && cell(mapRow, c)) ++c;
      run.length = c - run.column;
      // Cells 0-2 and 10-11 of a 12-cell row stay two runs: the first continues left, the second
      // right.
      run.continuesLeft = run.column == 0 && run.length < width && cell(mapRow, width - 1);
      run.continuesRight = c == width && run.length < width && cell(mapRow, 0);
      out.runs.push_back(run);
    }
  }
  // A row filled edge to edge continues on both sides.
  for (PlatformRun& run : out.runs)
    if (run.length == width) run.continuesLeft = run.continuesRight = true;

  // The tile size divides the pixel positions, so without a positive one the marks are left out.
  if (marks && map.tilewidth > 0 && map.tileheight > 0) {
    const float tw = static_cast<float>(map.tilewidth), th = static_cast<float>(map.tileheight);
    for (const TiledObject& o : marks->objects) {
      // The centre of the object's box; a point object is its own centre.
      const float px = o.x + o.width / 2, py = o.y + o.height / 2;
      const float column = px / tw;
      // With 11 lines of 32 pixels, a centre at y 240 gives 10 - 7.5 = 2.5, which belongs to row
      // 2.
      const float above = static_cast<float>(height - 1) - py / th;
      if (!std::isfinite(column) || !std::isfinite(above)) {
        nw::Log::Warning("Level map: mark {0} has no usable position", o.id);
        continue;
      }
      if (o.type == MARK_HERO) {
        // With several hero marks, the last one wins.
        out.heroStart = nw::Vec2{column, above};
      } else if (o.type == MARK_SPAWN) {
        LevelMark m;
        const TiledProperty* group = FindProperty(o.properties, "group");
        m.group = group ? group->value : o.name;
        if (m.group.empty()) {
          nw::Log::Warning("Level map: spawn mark {0} has no group name", o.id);
          continue;
        }
        m.column = column;
        m.height = above;
        const float floorRow = std::floor(above);
        // Limited while still a float, because converting a float outside the int range is
        // undefined. A mark at -0.3 floors to -1 and is put in row 0.
        m.row =
            floorRow < 0 ? 0 : (floorRow > out.totalRows ? out.totalRows : static_cast<int32_t>(floorRow));
        out.spawns.push_back(std::move(m));
      } else {
        nw::Log::Warning("Level map: mark {0} has unknown type '{1}'", o.id, o.type);
      }
    }
  }

  out.theme = IntProperty(map, "theme");
  out.cellWidth = FloatProperty(map, "cellWidth");
  out.cellHeight = FloatProperty(map, "cellHeight");
  out.originX = FloatProperty(map, "originX");
  out.originY = FloatProperty(map, "originY");
  out.startRow = IntProperty(map, "startRow");
  layout = std::move(out);
  return true;
}

std::vector<PlatformRun> LevelLayout::RunsOfRow(int32_t row) const {
  std::vector<PlatformRun> out;
  for (const PlatformRun& r : runs)
    if (r.row == row) out.push_back(r);
  return out;
}

bool LevelLayout::IsPlatform(int32_t row, int32_t column) const {
  if (width <= 0) return false;
  // % keeps the sign of the column, hence the added width: in 12 cells, column -1 becomes 11.
  const int32_t c = ((column % width) + width) % width;
  for (const PlatformRun& r : runs)
    if (r.row == row && c >= r.column && c < r.column + r.length) return true;
  return false;
}

}  // namespace nightwick

/*
 * Turns the JSON text of a Tiled map into a TiledMap and answers which tileset a tile id belongs
 * to. Parse checks the text against size limits, then runs the Read helpers, which throw
 * ParseError on bad input; Parse catches it and reports it as a message. Init must run before the
 * id lookups, since it gives the tilesets the StartId ranges that setOf searches. FromFile does
 * loading and Init in one call. Keys that are absent or null leave the field's default in place.
 */
#include "framework/TiledMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "framework/IOTools.h"
#include "nw/core/Content.h"
#include "nw/core/JsonLimits.h"
#include "nw/core/Log.h"

namespace nightwick {

using nlohmann::json;

namespace {

// Thrown by the Read helpers and caught in Parse, so it does not leave this code. It is not a
// std::exception and needs its own catch clause.
struct ParseError {
  std::string what;
};

// Wide, so that the lowest number over -1 cannot trap; the quotient is clamped back into 32 bits.
int32_t Div(int32_t a, int32_t b) {
  // A zero tile size gives a count of 0 rather than a trap; setOf then passes over a set without
  // tiles.
  if (b == 0) return 0;
  return static_cast<int32_t>(std::min<int64_t>(int64_t{a} / b, std::numeric_limits<int32_t>::max()));
}

const json* Member(const json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() || it->is_null() ? nullptr : &*it;
}

// Accepts whole and fractional numbers but leaves `out` untouched when the key is missing. The
// JSON library stores non-negative integers as unsigned and negative ones as signed, hence the
// separate branches.
void ReadInt(const json& j, const char* key, int32_t& out) {
  const json* v = Member(j, key);
  if (!v) return;
  if (v->is_number_unsigned()) {
    // Read as signed, a number past 2^63 would wrap to a negative one.
    if (v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      throw ParseError{std::string(key) + " out of range"};
    out = static_cast<int32_t>(v->get<uint64_t>());
  } else if (v->is_number_integer()) {
    const auto n = v->get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
      throw ParseError{std::string(key) + " out of range"};
    out = static_cast<int32_t>(n);
  } else if (v->is_number_float()) {
    const double d = v->get<double>();
    // Written as a negated test so that NaN fails too. The bounds keep the cast defined; it cuts
    // toward zero, so 2.9 becomes 2.
    if (!(d > -2147483648.0 && d < 2147483648.0)) throw ParseError{std::string(key) + " out of range"};
    out = static_cast<int32_t>(d);
  } else {
    throw ParseError{std::string(key) + ": expected a number"};
  }
}

void ReadFloat(const json& j, const char* key, float& out) {
  const json* v = Member(j, key);
  if (!v) return;
  if (!v->is_number()) throw ParseError{std::string(key) + ": expected a number"};
  const double d = v->get<double>();
  // Checked as a double before narrowing; the negated form also turns away NaN.
  if (!(std::fabs(d) <= TiledMap::MAX_COORDINATE)) throw ParseError{std::string(key) + " out of range"};
  out = static_cast<float>(d);
}

// A count equal to the limit passes. Callers check before they reserve or copy, so an oversized
// list costs no further memory.
void CheckCount(size_t count, size_t limit, const char* what) {
  if (count > limit) throw ParseError{std::string("more than ") + std::to_string(limit) + " " + what};
}

void ReadText(const json& j, const char* key, std::string& out) {
  const json* v = Member(j, key);
  if (!v) return;
  if (!v->is_string()) throw ParseError{std::string(key) + ": expected a text"};
  out = v->get<std::string>();
}

void ReadBool(const json& j, const char* key, bool& out) {
  const json* v = Member(j, key);
  if (!v) return;
  if (!v->is_boolean()) throw ParseError{std::string(key) + ": expected true or false"};
  out = v->get<bool>();
}

// Texts come out without quotes, other values as their JSON form: true becomes "true" and 5
// becomes "5".
std::string ValueText(const json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}

// Newer editors save [{"name", "type", "value"}]; older ones an object of name -> value.
void ReadProperties(const json& j, std::vector<TiledProperty>& out) {
  const json* v = Member(j, "properties");
  if (!v) return;
  out.clear();
  if (v->is_object()) {
    CheckCount(v->size(), TiledMap::MAX_PROPERTIES, "properties in one place");
    for (const auto& [k, value] : v->items()) out.push_back({k, ValueText(value)});
    return;
  }
  if (!v->is_array()) throw ParseError{"properties: expected a list"};
  CheckCount(v->size(), TiledMap::MAX_PROPERTIES, "properties in one place");
  for (const auto& p : *v) {
    if (!p.is_object()) throw ParseError{"properties: expected objects"};
    TiledProperty prop;
    // "key" is read only when "name" is missing, so "name" wins if both are present.
    if (!Member(p, "name") && Member(p, "key"))
      ReadText(p, "key", prop.key);
    else
      ReadText(p, "name", prop.key);
    if (const json* value = Member(p, "value")) prop.value = ValueText(*value);
    out.push_back(std::move(prop));
  }
}

// `readOne` fills a default-made T, so keys an item lacks keep their defaults. A bad item throws
// with `out` partly filled, which is harmless only because Parse discards the whole map then.
template <class T, class F>
void ReadList(const json& j, const char* key, size_t limit, std::vector<T>& out, F readOne) {
  const json* v = Member(j, key);
  if (!v) return;
  if (!v->is_array()) throw ParseError{std::string(key) + ": expected a list"};
  CheckCount(v->size(), limit, key);
  out.clear();
  out.reserve(v->size());
  for (const auto& item : *v) {
    if (!item.is_object()) throw ParseError{std::string(key) + ": expected objects"};
    T t;
    readOne(item, t);
    out.push_back(std::move(t));
  }
}

void ReadObject(const json& j, TiledObject& o) {
  ReadInt(j, "id", o.id);
  ReadText(j, "name", o.name);
  // The editor renamed "type" to "class" in 1.9.
  if (Member(j, "type"))
    ReadText(j, "type", o.type);
  else
    ReadText(j, "class", o.type);
  ReadFloat(j, "x", o.x);
  ReadFloat(j, "y", o.y);
  ReadFloat(j, "width", o.width);
  ReadFloat(j, "height", o.height);
  ReadFloat(j, "rotation", o.rotation);
  ReadBool(j, "visible", o.visible);
  ReadProperties(j, o.properties);
}

void ReadLayer(const json& j, TiledLayer& l) {
  // A layer may have no "data", as object layers do; its cell list then stays empty.
  if (const json* data = Member(j, "data")) {
    if (!data->is_array())
      throw ParseError{"layer data: expected a list of tile ids (save the map with CSV layer format)"};
    CheckCount(data->size(), TiledMap::MAX_CELLS, "cells in a layer");
    l.data.reserve(data->size());
    for (const auto& id : *data) {
      if (!id.is_number_integer()) throw ParseError{"layer data: expected whole numbers"};
      // The unsigned case is compared as unsigned, since a value past 2^63 read as signed would
      // look negative. After this check the id fits 32 bits; 2147483649, tile 1 with the top flag
      // set, is stored as -2147483647.
      if (id.is_number_unsigned()
              ? id.get<uint64_t>() > std::numeric_limits<uint32_t>::max()
              : id.get<int64_t>() < 0 || id.get<int64_t>() > std::numeric_limits<uint32_t>::max())
        throw ParseError{"layer data: bad tile id"};
      const auto n = id.get<int64_t>();
      // Ids are unsigned 32-bit with the flip flags on top; keep the bits.
      l.data.push_back(static_cast<int32_t>(static_cast<uint32_t>(n)));
    }
  }
  ReadInt(j, "height", l.height);
  ReadText(j, "name", l.name);
  ReadInt(j, "opacity", l.opacity);
  ReadText(j, "type", l.type);
  ReadBool(j, "visible", l.visible);
  ReadInt(j, "width", l.width);
  ReadInt(j, "x", l.x);
  ReadInt(j, "y", l.y);
  ReadProperties(j, l.properties);
  ReadList(j, "objects", TiledMap::MAX_OBJECTS, l.objects, ReadObject);
}

void ReadSet(const json& j, TiledSet& s) {
  ReadInt(j, "columns", s.columns);
  ReadInt(j, "firstgid", s.firstgid);
  ReadText(j, "image", s.image);
  ReadInt(j, "imageheight", s.imageheight);
  ReadInt(j, "imagewidth", s.imagewidth);
  ReadInt(j, "margin", s.margin);
  ReadText(j, "name", s.name);
  ReadProperties(j, s.properties);
  ReadInt(j, "spacing", s.spacing);
  ReadInt(j, "tilecount", s.tilecount);
  ReadInt(j, "tileheight", s.tileheight);
  ReadInt(j, "tilewidth", s.tilewidth);
}

}  // namespace

// A positive count from the file wins. Otherwise rows times columns is worked out and stored: a
// 128 by 64 image with 32 by 32 tiles gives 2 * 4 = 8. Because it may write the field, the lookups
// that call it cannot be const.
int32_t TiledSet::TileCount() {
  if (tilecount > 0) return tilecount;
  // Wide product: a hostile map must not overflow a 32-bit count.
  const int64_t n = int64_t{Div(imageheight, tileheight)} * Div(imagewidth, tilewidth);
  tilecount = static_cast<int32_t>(std::clamp<int64_t>(n, 0, std::numeric_limits<int32_t>::max()));
  return tilecount;
}

bool TiledMap::Parse(const std::string& text, TiledMap& map, std::string* error) {
  nw::JsonLimits limits;
  limits.maxBytes = MAX_FILE_BYTES;
  limits.maxDepth = MAX_DEPTH;
  limits.maxStringBytes = MAX_TEXT_BYTES;
  json j;
  std::string why;
  if (!nw::ParseJsonWithin(text, limits, j, &why)) {
    // rfind with position 0 tests only the start of the text, separating malformed JSON from a
    // broken limit.
    if (error) *error = why.rfind("not JSON", 0) == 0 ? "not a JSON object: " + why : "the map is " + why;
    return false;
  }
  if (!j.is_object()) {
    if (error) *error = "not a JSON object";
    return false;
  }
  // Filled apart from `map`, so a failed parse leaves the caller's map as it was.
  TiledMap m;
  try {
    ReadInt(j, "height", m.height);
    ReadList(j, "layers", MAX_LAYERS, m.layers, ReadLayer);
    ReadInt(j, "nextobjectid", m.nextobjectid);
    ReadText(j, "orientation", m.orientation);
    ReadProperties(j, m.properties);
    ReadText(j, "renderorder", m.renderorder);
    ReadInt(j, "tileheight", m.tileheight);
    ReadList(j, "tilesets", MAX_TILESETS, m.tilesets, ReadSet);
    ReadInt(j, "tilewidth", m.tilewidth);
    ReadInt(j, "width", m.width);
    // Newer editors save the version as text. Only the leading whole number is kept: "1.10" gives
    // 1, and text without a leading number gives 0.
    if (const json* v = Member(j, "version"); v && v->is_string())
      m.version = static_cast<int32_t>(std::strtol(v->get<std::string>().c_str(), nullptr, 10));
    else
      ReadInt(j, "version", m.version);
  } catch (const ParseError& e) {
    if (error) *error = e.what;
    return false;
  } catch (const json::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  map = std::move(m);
  return true;
}

std::optional<TiledMap> TiledMap::FromFile(nw::Content& content, const std::string& path) {
  TiledMap map;
  if (!IOTools::LoadTileMap(content, path, map)) return std::nullopt;
  map.Init();
  return map;
}

// Sets without a positive StartId get consecutive ranges from 1 in list order: sets of 8 and 20
// tiles start at 1 and 9. The file's firstgid is not consulted here.
void TiledMap::Init() {
  int64_t nextId = 1;  // wide so that huge counts cannot overflow
  for (TiledSet& set : tilesets) {
    if (set.StartId <= 0)
      set.StartId = static_cast<int32_t>(std::min<int64_t>(nextId, std::numeric_limits<int32_t>::max()));
    // How many map cells one tile of the set spans: a 64-wide tile on a 32-wide grid gives 2.
    if (set.TileCountX <= 0) set.TileCountX = Div(set.tilewidth, tilewidth);
    if (set.TileCountY <= 0) set.TileCountY = Div(set.tileheight, tileheight);
    nextId += set.TileCount();
  }
}

// The first layer wins when names repeat. The pointer leads into `layers` and is invalid once that
// list is resized or replaced.
TiledLayer* TiledMap::GetLayer(const std::string& name) {
  for (TiledLayer& layer : layers)
    if (layer.name == name) return &layer;
  return nullptr;
}

TiledSet* TiledMap::setOf(int32_t id) {
  for (TiledSet& set : tilesets) {
    const int64_t count = set.TileCount();
    // The range is half-open: a set starting at 9 with 20 tiles holds 9 to 28. The sum is taken in
    // 64 bits so that a large start cannot overflow. The id is compared with any flip flags still
    // in it, and after Init an id of 0 or below matches no set.
    if (set.StartId <= id && static_cast<int64_t>(id) < set.StartId + count) return &set;
  }
  return nullptr;
}

// `index` is reset first, so a miss leaves it at its defaults. ImageName receives the set's name,
// not its image path, and the index counts from zero: id 12 in a set starting at 9 gives 3.
bool TiledMap::TileIdToIndex(int32_t id, TileIndex& index) {
  index = TileIndex();
  TiledSet* set = setOf(id);
  if (!set) return false;
  index.ImageName = set->name;
  index.IndexInImage = id - set->StartId;
  return true;
}

// Hands out a copy, so changes to `set` do not reach the map; on a miss it is left at its
// defaults.
bool TiledMap::GetTileSetOfTileId(int32_t id, TiledSet& set) {
  set = TiledSet();
  TiledSet* found = setOf(id);
  if (!found) return false;
  set = *found;
  return true;
}

}  // namespace nightwick

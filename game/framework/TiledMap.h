#pragma once
// Tile maps saved by the Tiled editor in its JSON map format, and the numbering of their tiles.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nw {
class Content;
}

namespace nightwick {

/// A custom property of a map, layer, tile set or object (non-text values kept as their JSON text).
struct TiledProperty {
  std::string key;
  std::string value;
};

/// A placed object of an object layer.
struct TiledObject {
  int32_t id = 0;
  std::string name;
  std::string type;
  float x = 0, y = 0, width = 0, height = 0;  ///< pixels, y down as the editor saves them
  float rotation = 0;                         ///< degrees clockwise
  bool visible = true;
  std::vector<TiledProperty> properties;
};

/// One layer: a tile layer (data) or an object layer (objects).
struct TiledLayer {
  std::vector<int32_t> data;  ///< tile ids row by row; 0 is an empty cell (flip flags kept in the top bits)
  int32_t height = 0;
  std::string name;
  int32_t opacity = 1;  ///< the editor's 0..1 opacity truncated to a whole number
  std::string type;     ///< "tilelayer" or "objectgroup"
  bool visible = true;
  int32_t width = 0, x = 0, y = 0;
  std::vector<TiledProperty> properties;
  std::vector<TiledObject> objects;

  static constexpr const char* NAME_TERRAIN = "00-terrain";
  static constexpr const char* NAME_PARTS = "01-props";
  static constexpr const char* NAME_BUILDING = "02-building";
  static constexpr const char* NAME_UNITS = "03-units";
  static constexpr const char* NAME_MARKS = "04-marks";
};

/// A tile set; StartId, TileCountX and TileCountY are computed by TiledMap::Init.
struct TiledSet {
  int32_t columns = 0;
  int32_t firstgid = 0;  ///< as saved; numbering follows the order and counts of the sets instead
  std::string image;
  int32_t imageheight = 0, imagewidth = 0, margin = 0;
  std::string name;
  std::vector<TiledProperty> properties;
  int32_t spacing = 0, tilecount = 0, tileheight = 0, tilewidth = 0;

  int32_t StartId = 0;     ///< first tile id of the set
  int32_t TileCountX = 0;  ///< map cells one tile spans across
  int32_t TileCountY = 0;  ///< map cells one tile spans down

  /// tilecount when above 0; otherwise computed from the image and tile sizes, stored and returned.
  int32_t TileCount();
};

/// A tile set's name and a tile's index inside that set.
struct TileIndex {
  std::string ImageName;
  int32_t IndexInImage = 0;
};

/// A tile map in the Tiled editor's JSON layout.
class TiledMap {
 public:
  // What Parse reads at most; a map beyond any of these is refused with the limit it passes.
  static constexpr size_t MAX_FILE_BYTES = 8u << 20;
  static constexpr int32_t MAX_DEPTH = 32;             ///< arrays and objects inside each other
  static constexpr size_t MAX_TEXT_BYTES = 64u << 10;  ///< one text (names, paths, property values)
  static constexpr size_t MAX_LAYERS = 256;
  static constexpr size_t MAX_TILESETS = 256;
  static constexpr size_t MAX_OBJECTS = 65536;    ///< in one object layer
  static constexpr size_t MAX_PROPERTIES = 1024;  ///< of one map, layer, set or object
  static constexpr size_t MAX_CELLS = 1u << 20;   ///< tile ids in one layer
  /// Largest position or size in pixels: far beyond any map, and within a float's range.
  static constexpr double MAX_COORDINATE = 1e9;

  int32_t height = 0;
  std::vector<TiledLayer> layers;
  int32_t nextobjectid = 0;
  std::string orientation;
  std::vector<TiledProperty> properties;
  std::string renderorder;
  int32_t tileheight = 0;
  std::vector<TiledSet> tilesets;
  int32_t tilewidth = 0;
  int32_t width = 0;
  int32_t version = 0;  ///< the format's major version (newer editors save "1.10" as text)

  /// Parses the editor's JSON text (fields by name, missing ones at their defaults); false with a
  /// reason when it is not JSON, passes a limit above, or a known field has the wrong type or range.
  static bool Parse(const std::string& text, TiledMap& map, std::string* error = nullptr);
  /// Loads, parses and numbers the map resource at `path`; nothing when that fails (logged).
  static std::optional<TiledMap> FromFile(nw::Content& content, const std::string& path);

  /// Numbers the tile sets in order, starting at id 1, and fills their spans and counts.
  void Init();
  /// The first layer with that name, or nullptr.
  TiledLayer* GetLayer(const std::string& name);
  /// The set and index of a tile id; false (index empty) when no set holds it.
  bool TileIdToIndex(int32_t id, TileIndex& index);
  /// The set that holds a tile id (a copy); false (set reset) when none does.
  bool GetTileSetOfTileId(int32_t id, TiledSet& set);

 private:
  TiledSet* setOf(int32_t id);
};

}  // namespace nightwick

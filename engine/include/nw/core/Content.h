#pragma once
// Where content lives and how it is read. Content paths are relative, without extension where the kind
// is known ("scenes/Home", "templates/Coin"); the source folder holds the JSON content, the asset folder
// the files the build produced (atlases, sounds).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "nw/core/Handle.h"

namespace nw {

class World;
class GameObject;
using Json = nlohmann::json;

/// Result of parsing or building content: either a value or a message naming file, object, type, field.
struct ContentError {
  std::string message;
};

class Content {
 public:
  /// `contentDir` holds scenes, templates and other JSON; `assetDir` the built assets (may be the same).
  Content(std::filesystem::path contentDir, std::filesystem::path assetDir);

  const std::filesystem::path& ContentDir() const { return contentDir_; }
  const std::filesystem::path& AssetDir() const { return assetDir_; }
  /// Full path of a content file ("scenes/Home" -> <content>/scenes/Home.json). Refuses paths that leave
  /// the content folder.
  std::optional<std::filesystem::path> ContentFile(const std::string& path,
                                                   const std::string& ext = ".json") const;
  /// Full path of a built asset ("atlases/heroes.png"); first the asset folder, then the content folder.
  std::optional<std::filesystem::path> AssetFile(const std::string& path) const;
  /// Largest and deepest JSON content file read.
  static constexpr size_t kMaxJsonBytes = 16u << 20;
  static constexpr int32_t kMaxJsonDepth = 128;
  /// Reads and parses a JSON content file (cached; comments allowed); refused past the limits above.
  /// Errors name the file.
  const Json* ReadJson(const std::string& path, std::string* error = nullptr);
  void ClearCache() { jsonCache_.clear(); }
  /// ReadJson calls the cache could not answer, failed ones included (each looks for a file on disk), so
  /// that a check can see that play reads no file.
  size_t FilesRead() const { return filesRead_; }

  /// Finds the folders: NW_CONTENT_DIR / NW_ASSET_DIR when set, else next to the executable, else the
  /// install prefix's share/<appFolder> (skipped without an app folder).
  static Content Discover(const std::filesystem::path& executable, const std::string& appFolder);

 private:
  std::filesystem::path contentDir_;
  std::filesystem::path assetDir_;
  std::map<std::string, std::unique_ptr<Json>> jsonCache_;
  size_t filesRead_ = 0;
};

/// Builds object trees from content JSON in phases: create every object and component and set fields;
/// resolve references; the caller then runs the lifecycle (World::Adopt). A tree with any error is
/// destroyed whole and an error naming the file, object, component type and field is returned.
///
/// Format of an object: {"name": "Hero", "tag": "", "active": true, "position": [x, y, z],
///   "rotation": deg, "scale": [x, y, z], "components": [{"type": "Body", "enabled": true, ...fields}],
///   "children": [objects], "template": "templates/Other" (optional: start from a template's copy)}.
/// A scene file is {"objects": [objects]}; a template file is one object.
class ContentLoader {
 public:
  ContentLoader(World& world, Content& content) : world_(world), content_(content) {}

  /// Detached roots of the scene file, or an error.
  bool BuildScene(const std::string& scenePath, std::vector<GameObject*>& roots, std::string& error);
  /// The detached prototype of a template (built once, cached), or nullptr with an error.
  GameObject* Prototype(const std::string& templatePath, std::string* error = nullptr);
  /// Builds detached trees from parsed JSON objects (used by both of the above and by tests).
  bool BuildObjects(const std::string& fileName, const Json& objects, std::vector<GameObject*>& roots,
                    std::string& error);

 private:
  World& world_;
  Content& content_;
  std::map<std::string, Handle<GameObject>> prototypes_;  // empty once destroyed: built again
  std::vector<std::string> building_;                     // template paths being built, to refuse cycles
};

}  // namespace nw

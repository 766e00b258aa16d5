#pragma once
// Text files: packaged resources (the content folder, read only) and the player's persistent data
// folder (read and write). Every failure is a log line and a false result.
#include <filesystem>
#include <string>

namespace nw {
class Content;
}

namespace nightwick {

class TiledMap;

/// File helpers for resources and the persistent data folder.
class IOTools {
 public:
  /// Longest file read: resources and saved files are text of a few kilobytes.
  static constexpr size_t MAX_FILE_BYTES = 16u << 20;

  /// Reads the packaged text resource at `path` (relative to the content folder, extension included)
  /// into `text`; false (text empty) when it is missing, refused, longer than MAX_FILE_BYTES or empty.
  static bool LoadTextFromFile(nw::Content& content, const std::string& path, std::string& text);
  /// Reads and parses a Tiled JSON map resource (without numbering its tiles); false on any failure.
  static bool LoadTileMap(nw::Content& content, const std::string& path, TiledMap& map);

  /// Reads a whole regular file anywhere (a path the user gave); false with a reason naming the file
  /// when it cannot be read, is not a file or is longer than MAX_FILE_BYTES.
  static bool ReadAnyFile(const std::filesystem::path& file, std::string& text, std::string* error = nullptr);

  /// Writes `text` and a line end to `relativePath` inside `dataFolder` (created or emptied).
  static bool SaveTextFile(const std::filesystem::path& dataFolder, const std::string& relativePath,
                           const std::string& text);
  /// Reads the whole file at `relativePath` inside `dataFolder`; false (text empty) when it is absent or
  /// longer than MAX_FILE_BYTES.
  static bool ReadTextFile(const std::filesystem::path& dataFolder, const std::string& relativePath,
                           std::string& text);
  /// Creates the folder (and its parents) at `relativePath` inside `dataFolder` when absent; false when
  /// the path is refused or the folder cannot be made.
  static bool CreateFolder(const std::filesystem::path& dataFolder, const std::string& relativePath);

  /// Joins `relativePath` to `dataFolder`, or answers false with a reason when the path could leave the
  /// folder (empty, absolute, a drive or root name, or any ".." part).
  static bool ResolveDataPath(const std::filesystem::path& dataFolder, const std::string& relativePath,
                              std::filesystem::path& full, std::string* reason = nullptr);
};

}  // namespace nightwick

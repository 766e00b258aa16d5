#pragma once
// The recordings kept in the data folder: each in its own file under "replays/", named by the moment it
// was kept, the newest KEEP of them; older ones are removed as new ones come.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "services/Recording.h"

namespace nightwick {

/// See the top of this file.
class RecordingLibrary {
 public:
  /// Recordings kept at most.
  static constexpr size_t KEEP = 10;
  /// The extension of a recording file.
  static constexpr const char* EXTENSION = ".nwreplay";

  /// A library in `folder` (created on the first save); an empty folder keeps nothing.
  explicit RecordingLibrary(std::filesystem::path folder = {}) : _folder(std::move(folder)) {}

  const std::filesystem::path& Folder() const { return _folder; }
  /// Writes `recording` as a new file (replacing it atomically), then removes all but the newest KEEP;
  /// the file's path, or nullopt with the reason.
  std::optional<std::filesystem::path> Save(const Recording& recording, std::string* error = nullptr);
  /// Rewrites the recording at `file` (its metadata changed).
  bool Replace(const std::filesystem::path& file, const Recording& recording, std::string* error = nullptr);
  /// The recording files, oldest first.
  std::vector<std::filesystem::path> Files() const;
  /// Reads a recording file: a regular file of at most Recording::MAX_FILE_BYTES; nullopt with the
  /// reason (naming the file) in `error`.
  static std::optional<Recording> Load(const std::filesystem::path& file, std::string& error);

 private:
  std::filesystem::path _folder;
  unsigned _serial = 0;  // tells apart files kept in the same second
};

}  // namespace nightwick

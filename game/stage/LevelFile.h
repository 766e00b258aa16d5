#pragma once
// --level-file: a level read from a Tiled map anywhere on disk (for people editing levels in Tiled). Every
// level built from a map in this run uses it instead of its own map. The file is read and checked once,
// before the game starts, so a broken map is refused with what is wrong instead of a broken run.
#include <filesystem>
#include <string>

#include "nw/core/Engine.h"
#include "stage/LevelLayout.h"

namespace nightwick {

/// The level of --level-file, as an engine module the platform builder looks for.
class LevelFile : public nw::Module {
 public:
  /// Reads the map at `file` (a regular file of at most IOTools::MAX_FILE_BYTES), reads it as a level
  /// and checks the level rules; false with a message naming the file and the first problem.
  static bool Read(const std::filesystem::path& file, LevelLayout& layout, std::string& error);

  LevelFile(std::filesystem::path file, LevelLayout layout)
      : file_(std::move(file)), layout_(std::move(layout)) {}
  const std::filesystem::path& File() const { return file_; }
  const LevelLayout& Layout() const { return layout_; }

 private:
  std::filesystem::path file_;
  LevelLayout layout_;
};

}  // namespace nightwick

/*
 * Accepts a path by its text alone, without touching the disk; "a/../b" is refused although it
 * stays inside.
 */
#include "nw/core/Paths.h"

#include <filesystem>

namespace nw {

bool IsPlainRelativePath(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  const std::filesystem::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

}  // namespace nw

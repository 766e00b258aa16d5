/*
 * Searches directory trees for a font file and returns a preferred one if found, else the first
 * path in sorted order, or an empty path when there is none.
 */
#include <algorithm>
#include <system_error>

#include "nw/render/Text.h"

namespace nw {

namespace fs = std::filesystem;

fs::path FindSystemFont(const std::vector<fs::path>& roots) {
  // Preferred files first (Chinese coverage, then a wide Latin font), then anything usable.
  static const char* const kPreferred[] = {"wqy-microhei.ttc", "wqy-zenhei.ttc", "DejaVuSans.ttf"};
  std::vector<fs::path> found;
  for (const auto& root : roots) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    // An error ends this root's walk but keeps the fonts already found.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      const auto ext = it->path().extension().string();
      if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") found.push_back(it->path());
    }
  }
  // Directory listing order is unspecified; sorting makes the choice repeatable.
  std::sort(found.begin(), found.end());
  for (const char* name : kPreferred)
    for (const auto& f : found)
      if (f.filename() == name) return f;
  return found.empty() ? fs::path() : found.front();
}

}  // namespace nw

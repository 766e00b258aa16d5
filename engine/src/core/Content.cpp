#include "nw/core/Content.h"
#include "nw/core/JsonLimits.h"
#include "nw/core/Paths.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace nw {

namespace fs = std::filesystem;

Content::Content(fs::path contentDir, fs::path assetDir)
    : contentDir_(std::move(contentDir)), assetDir_(std::move(assetDir)) {}

std::optional<fs::path> Content::ContentFile(const std::string& path, const std::string& ext) const {
  if (!IsPlainRelativePath(path)) return std::nullopt;
  fs::path p = contentDir_ / path;
  if (!ext.empty() && p.extension() != ext) p += ext;
  return p;
}

std::optional<fs::path> Content::AssetFile(const std::string& path) const {
  if (!IsPlainRelativePath(path)) return std::nullopt;
  std::error_code ec;
  fs::path a = assetDir_ / path;
  if (fs::exists(a, ec)) return a;
  fs::path c = contentDir_ / path;
  if (fs::exists(c, ec)) return c;
  return a;
}

const Json* Content::ReadJson(const std::string& path, std::string* error) {
  if (auto it = jsonCache_.find(path); it != jsonCache_.end()) return it->second.get();
  ++filesRead_;
  auto file = ContentFile(path);
  if (!file) {
    if (error) *error = "content path '" + path + "' is not a plain relative path";
    return nullptr;
  }
  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    if (error) *error = file->string() + ": cannot open";
    return nullptr;
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(*file, ec);
  if (ec || size > kMaxJsonBytes) {
    if (error)
      *error = file->string() +
               (ec ? ": not a readable file" : ": larger than " + std::to_string(kMaxJsonBytes) + " bytes");
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // Scenes and templates nest objects in objects; the limits keep a damaged or hostile file from
  // exhausting the stack of the loader that walks them.
  JsonLimits limits;
  limits.maxBytes = kMaxJsonBytes;
  limits.maxDepth = kMaxJsonDepth;
  limits.allowComments = true;
  auto json = std::make_unique<Json>();
  std::string why;
  if (!ParseJsonWithin(ss.str(), limits, *json, &why)) {
    if (error)
      *error =
          file->string() + ": " + (why.rfind("not JSON", 0) == 0 ? "not valid JSON" + why.substr(8) : why);
    return nullptr;
  }
  const Json* raw = json.get();
  jsonCache_[path] = std::move(json);
  return raw;
}

namespace {
// A bare name ("nightwick") is what a shell passes when it found the program on PATH: the program's
// folder is then not the working folder, so ask the system where the running program is.
fs::path ProgramDir(const fs::path& executable) {
  std::error_code ec;
  if (executable.empty()) return fs::current_path(ec);
#if defined(__linux__)
  if (!executable.has_parent_path()) {
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) return self.parent_path();
  }
#endif
  return fs::absolute(executable, ec).parent_path();
}
}  // namespace

Content Content::Discover(const fs::path& executable, const std::string& appFolder) {
  std::error_code ec;
  auto fromEnv = [](const char* name) -> std::optional<fs::path> {
    const char* v = std::getenv(name);
    if (v && *v) return fs::path(v);
    return std::nullopt;
  };
  const fs::path exeDir = ProgramDir(executable);
  const fs::path shared = appFolder.empty() ? fs::path() : exeDir / ".." / "share" / appFolder;
  std::vector<fs::path> contentCandidates = {exeDir / "content"};
  // An installed program reads what was installed with it, even on the machine that built it.
  if (!shared.empty()) contentCandidates.push_back(shared / "content");
#ifdef NW_SOURCE_DIR
  contentCandidates.push_back(fs::path(NW_SOURCE_DIR) / "content");
#endif
  fs::path content = contentCandidates.front();
  if (auto env = fromEnv("NW_CONTENT_DIR")) {
    content = *env;
  } else {
    for (auto& c : contentCandidates)
      if (fs::exists(c / "scenes", ec)) {
        content = c;
        break;
      }
  }
  fs::path assets = exeDir / "assets";
  if (auto env = fromEnv("NW_ASSET_DIR")) {
    assets = *env;
  } else if (!fs::exists(assets, ec) && !shared.empty() && fs::exists(shared / "assets", ec)) {
    assets = shared / "assets";
  }
  return Content(fs::weakly_canonical(content, ec), fs::weakly_canonical(assets, ec));
}

}  // namespace nw

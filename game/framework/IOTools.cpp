/*
 * Reads and writes text files in two areas: content files, found through the content system, and
 * files under a data folder. Saving, reading and creating folders in the data folder first pass
 * the relative path through ResolveDataPath and stop if it refuses. The reads share one
 * size-limited routine, and loading a tile map builds on loading its text. Failures come back as
 * false, with a log entry or, in ReadAnyFile and ResolveDataPath, an optional reason for the
 * caller.
 */
#include "framework/IOTools.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "framework/TiledMap.h"
#include "nw/core/Content.h"
#include "nw/core/Log.h"

namespace nightwick {

namespace fs = std::filesystem;

namespace {
/// The whole file, when it can be read and holds at most MAX_FILE_BYTES; `tooLarge` tells why not.
bool ReadWholeFile(const fs::path& file, std::string& text, bool& tooLarge) {
  // Collects the file in a local string and hands it over only when complete, so a failure leaves
  // the caller's text as it was.
  tooLarge = false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string out;
  char buf[1 << 16];
  // The last block usually comes up short and puts the stream in a failed state, so gcount decides
  // whether its bytes still count: 70000 bytes arrive as 65536 and then 4464.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    // Checked before appending, so the collected text stays within the limit even if the file
    // grows while it is read.
    if (out.size() + static_cast<size_t>(in.gcount()) > IOTools::MAX_FILE_BYTES) {
      tooLarge = true;
      return false;
    }
    out.append(buf, static_cast<size_t>(in.gcount()));
  }
  // Reaching the end of the file also stops the loop; the bad bit marks a real read error.
  if (in.bad()) return false;
  text = std::move(out);
  return true;
}

std::string TooLarge(bool tooLarge) {
  return tooLarge ? " (larger than " + std::to_string(IOTools::MAX_FILE_BYTES) + " bytes)" : "";
}
}  // namespace

bool IOTools::LoadTextFromFile(nw::Content& content, const std::string& path, std::string& text) {
  text.clear();
  const auto file = content.ContentFile(path, "");
  std::error_code ec;
  std::string loaded;
  bool tooLarge = false;
  if (!file || !fs::is_regular_file(*file, ec) || !ReadWholeFile(*file, loaded, tooLarge)) {
    nw::Log::Warning("Can't load file: {0}{1}", path, TooLarge(tooLarge));
    return false;
  }
  // An empty file is a failure here, while ReadAnyFile and ReadTextFile accept one and return an
  // empty text.
  if (loaded.empty()) {
    nw::Log::Warning("Possible empty file: {0}", path);
    return false;
  }
  nw::Log::Debug("load file: {0}", path);
  nw::Log::Debug("Content:\n{0}", loaded);
  text = std::move(loaded);
  return true;
}

bool IOTools::ReadAnyFile(const fs::path& file, std::string& text, std::string* error) {
  text.clear();
  std::error_code ec;
  auto fail = [&](const std::string& why) {
    if (error) *error = file.string() + ": " + why;
    return false;
  };
  // With an error code these checks answer false instead of throwing, so a path that can't be
  // examined is reported as missing.
  if (!fs::exists(file, ec)) return fail("no such file");
  if (!fs::is_regular_file(file, ec)) return fail("not a file");
  bool tooLarge = false;
  if (!ReadWholeFile(file, text, tooLarge))
    return fail(tooLarge ? "larger than " + std::to_string(MAX_FILE_BYTES) + " bytes"
                         : std::string("cannot be read"));
  return true;
}

bool IOTools::LoadTileMap(nw::Content& content, const std::string& path, TiledMap& map) {
  map = TiledMap();
  std::string text;
  if (!LoadTextFromFile(content, path, text)) return false;
  std::string error;
  if (!TiledMap::Parse(text, map, &error)) {
    nw::Log::Warning("Tile map [{0}] not readable: {1}", path, error);
    // Drops whatever Parse may have filled in before it failed, so that false comes with an empty
    // map.
    map = TiledMap();
    return false;
  }
  return true;
}

bool IOTools::ResolveDataPath(const fs::path& dataFolder, const std::string& relativePath, fs::path& full,
                              std::string* reason) {
  auto refuse = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  if (relativePath.empty()) return refuse("empty path");
  if (relativePath.find('\0') != std::string::npos) return refuse("path holds a NUL character");
  const fs::path rel(relativePath);
  // Joining with an absolute path would discard the data folder: "/data" joined with "/tmp/a"
  // gives "/tmp/a".
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
    return refuse("absolute paths are not allowed");
  // Compares whole path parts, so "a/../b" is refused while a name such as "a..b" passes.
  for (const auto& part : rel)
    if (part == "..") return refuse("\"..\" is not allowed");
  // A backslash is a plain character on this platform but a separator elsewhere; refuse "..\" too.
  if (relativePath.find("..\\") != std::string::npos || relativePath.find("\\..") != std::string::npos)
    return refuse("\"..\" is not allowed");
  full = dataFolder / rel;
  return true;
}

bool IOTools::SaveTextFile(const fs::path& dataFolder, const std::string& relativePath,
                           const std::string& text) {
  fs::path full;
  std::string reason;
  if (!ResolveDataPath(dataFolder, relativePath, full, &reason)) {
    nw::Log::Error("Refused file path [{0}]: {1}", relativePath, reason);
    return false;
  }
  // Opening a stream creates the file but not its parent folder, which must exist already;
  // CreateFolder can make it.
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  if (!out) {
    nw::Log::Error("Open/Create file [{0}] failed", full.string());
    return false;
  }
  // The added line break is part of the file, so saving "a" reads back through ReadTextFile as "a"
  // plus a line break.
  out << text << '\n';
  // Pushes buffered text out now, so that a write error shows in the stream state sampled on the
  // next line.
  out.flush();
  const bool ok = static_cast<bool>(out);
  out.close();
  if (!ok || out.fail()) {
    nw::Log::Error("Write to file [{0}] failed: \n{1}", full.string(), std::strerror(errno));
    return false;
  }
  return true;
}

bool IOTools::ReadTextFile(const fs::path& dataFolder, const std::string& relativePath, std::string& text) {
  text.clear();
  fs::path full;
  std::string reason;
  if (!ResolveDataPath(dataFolder, relativePath, full, &reason)) {
    nw::Log::Error("Refused file path [{0}]: {1}", relativePath, reason);
    return false;
  }
  std::error_code ec;
  bool tooLarge = false;
  if (!fs::is_regular_file(full, ec) || !ReadWholeFile(full, text, tooLarge)) {
    text.clear();
    if (tooLarge)
      nw::Log::Warning("File not read: {0}{1}", full.string(), TooLarge(true));
    else
      nw::Log::Warning("File not exist: {0}", full.string());
    return false;
  }
  return true;
}

bool IOTools::CreateFolder(const fs::path& dataFolder, const std::string& relativePath) {
  fs::path full;
  std::string reason;
  if (!ResolveDataPath(dataFolder, relativePath, full, &reason)) {
    nw::Log::Error("Refused folder path [{0}]: {1}", relativePath, reason);
    return false;
  }
  std::error_code ec;
  // A folder that already exists is a success; otherwise its absent parents are created along with
  // it.
  if (fs::is_directory(full, ec)) return true;
  fs::create_directories(full, ec);
  if (ec || !fs::is_directory(full)) {
    nw::Log::Error("Create folder [{0}] failed: {1}", full.string(), ec ? ec.message() : "not a folder");
    return false;
  }
  return true;
}

}  // namespace nightwick

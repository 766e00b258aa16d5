/*
 * Reads, writes and lists files directly for the preference tests, so that they can check the
 * bytes on disk without going through a store.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "support/TempDir.h"

#include <stdlib.h>

namespace prefstest {

namespace fs = std::filesystem;

using nwtest::TempDir;

inline std::string ReadFile(const fs::path& p) {
  // Binary mode keeps line ends as stored. A file that cannot be opened gives an empty string, not
  // an error.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteFile(const fs::path& p, const std::string& data) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << data;
}

/// Files in `dir` whose name contains `part`.
inline std::vector<fs::path> FilesWith(const fs::path& dir, const std::string& part) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path());
  return out;
}

}  // namespace prefstest

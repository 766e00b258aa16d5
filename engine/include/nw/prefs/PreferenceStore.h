#pragma once
// The device preference store: integers, floats and texts by key. Changes live in memory until Flush,
// which replaces the file atomically (temporary file in the same folder, fsync, rename; the previous good
// file is kept as "<file>.bak"). A damaged file is set aside on load and the backup (or nothing) is used.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "nw/core/Engine.h"

namespace nw {

class PreferenceStore : public Module {
 public:
  /// A store that lives in memory only (tests, or when no data folder can be had).
  PreferenceStore() = default;
  /// A store backed by `file` (created on the first flush); loads it now.
  explicit PreferenceStore(std::filesystem::path file);

  int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  /// Writes the store to its file atomically. False (with a message) when writing failed; the old file
  /// is then untouched. A memory-only store flushes trivially.
  bool Flush(std::string* error = nullptr);
  /// Unflushed changes exist.
  bool Dirty() const { return dirty_; }
  const std::optional<std::filesystem::path>& File() const { return file_; }
  /// What loading found: "" when the file was good or absent, otherwise what was done about it.
  const std::string& LoadReport() const { return loadReport_; }

  using Value = std::variant<int32_t, float, std::string>;
  const std::map<std::string, Value>& Entries() const { return values_; }

 private:
  std::optional<std::filesystem::path> file_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  std::string loadReport_;
};

}  // namespace nw

#pragma once
// The device preference store: integers, floats and texts by key. Changes live in memory until Flush,
// which replaces the file atomically (temporary file in the same folder, fsync, rename; the previous good
// file is kept as "<file>.bak"). A damaged file is set aside on load and the backup (or nothing) is used.
// A store opened through Open holds a lock on its folder: a second process on the same folder reads the
// saves but never writes them, so the two cannot overwrite each other's progress.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "nw/core/Engine.h"
#include "nw/core/Signal.h"
#include "nw/platform/Platform.h"

namespace nw {

/// Typed key-value settings and saves of one device, kept in one small checksummed file.
class PreferenceStore : public Module {
 public:
  /// ReadOnly loads without changing anything on disk (a damaged file stays where it is, the temporary
  /// file of an interrupted flush stays) and refuses to flush.
  enum class Access { ReadWrite, ReadOnly };

  /// A store that lives in memory only (tests, or when no data folder can be had).
  PreferenceStore() = default;
  /// A store backed by `file` (created on the first flush); loads it now.
  explicit PreferenceStore(std::filesystem::path file, Access access = Access::ReadWrite);
  ~PreferenceStore() override;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;
  /// The store file's name inside the data folder.
  static constexpr const char* kFileName = "preferences.txt";
  /// The lock file's name inside the data folder.
  static constexpr const char* kLockFileName = "preferences.lock";

  // Limits of what the store reads and writes; a file beyond them is damaged, and a flush that would
  // pass them is refused, so the store never writes what it would not read back.
  static constexpr size_t kMaxFileBytes = 16u << 20;  ///< the whole file
  static constexpr size_t kMaxEntries = 4096;         ///< keys
  static constexpr size_t kMaxKeyBytes = 256;         ///< one key

  /// The store in the platform's data folder (created when missing), holding the folder's lock. When
  /// another process holds it, the store is read-only and LoadReport says so. Memory-only, with a logged
  /// warning, when no data folder can be had.
  static std::unique_ptr<PreferenceStore> Open(const Platform& platform);
  /// The store in the folder `dir` (which exists), holding its lock, or read-only when another store
  /// (in any process) holds it.
  static std::unique_ptr<PreferenceStore> OpenFolder(const std::filesystem::path& dir);

  /// The value under `key`, or `fallback` when the key is absent or holds another kind of value.
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
  /// The float under `key`, or `fallback` (an integer key is not a float).
  float GetFloat(const std::string& key, float fallback = 0) const;
  /// The text under `key`, or `fallback`.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  /// Stores a value in memory (replacing any value under `key`, of any kind); Flush writes it out.
  void SetInt(const std::string& key, int32_t value);
  /// Stores a float in memory.
  void SetFloat(const std::string& key, float value);
  /// Stores a text (any bytes; UTF-8 is kept readable in the file) in memory.
  void SetString(const std::string& key, const std::string& value);
  /// A value of any kind is stored under `key`.
  bool HasKey(const std::string& key) const;
  /// Removes one key (no effect when absent).
  void DeleteKey(const std::string& key);
  /// Removes every key.
  void DeleteAll();

  /// Writes the store to its file atomically. False (with a message) when writing failed, when the store
  /// is read-only or when it would pass the limits above; the old file is then untouched. A memory-only
  /// store flushes trivially.
  bool Flush(std::string* error = nullptr);
  /// Called after each flush that wrote the file (a browser copies the folder to its own storage then).
  Connection OnFlushed(std::function<void()> fn) { return flushed_.Connect(std::move(fn)); }
  /// Later flushes keep the backup as it is instead of making the loaded file the backup: for a caller
  /// that found something in the loaded file it could not read, so the last state before it survives.
  void PreserveBackup() { preserveBackup_ = true; }
  /// Loaded read-only (asked for, or another process holds the folder): flushes are refused.
  bool ReadOnly() const { return access_ == Access::ReadOnly; }
  /// Unflushed changes exist.
  bool Dirty() const { return dirty_; }
  /// The backing file; nullopt for a memory-only store.
  const std::optional<std::filesystem::path>& File() const { return file_; }
  /// Where the previous good file is kept ("<file>.bak"); empty for a memory-only store.
  std::filesystem::path BackupFile() const;
  /// What loading found: "" when the file was good or absent, otherwise what was done about it.
  const std::string& LoadReport() const { return loadReport_; }

  /// One stored value.
  using Value = std::variant<int32_t, float, std::string>;
  /// Every key and value, sorted by key.
  const std::map<std::string, Value>& Entries() const { return values_; }

 private:
  std::optional<std::filesystem::path> file_;
  Access access_ = Access::ReadWrite;
  bool preserveBackup_ = false;
  int lockFd_ = -1;  // the data folder's lock, held while the store lives
  void Load();
  void Set(const std::string& key, Value value);
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool onDisk_ = false;  // the file holds exactly values_
  std::string loadReport_;
  Signal<> flushed_;
};

}  // namespace nw

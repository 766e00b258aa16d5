/*
 * Keeps typed settings in memory, loads them from one file with a backup beside it, and writes
 * them back on Flush. OpenFolder takes the folder's lock first and then builds the store, whose
 * constructor runs Load; a second game gets a read-only store instead. Changes go through Set or
 * the delete calls, which touch only values_ and dirty_. Flush checks the limits, encodes
 * everything and replaces the file, clearing dirty_ only when that worked, so a refused flush can
 * be tried again.
 */
#include "nw/prefs/PreferenceStore.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "nw/core/Log.h"
#include "prefs/AtomicFile.h"
#include "prefs/PrefsFormat.h"

namespace nw {

namespace fs = std::filesystem;

namespace {
// For the main file, Missing and Damaged send Load on to the backup, while Unreadable ends the
// load there.
enum class Found { Good, Missing, Damaged, Unreadable };

// `out` counts only when the result is Good: decoding can fail after some entries are already in
// it, which is why Load gives each file its own Entries.
Found ReadStore(const fs::path& file, prefs::Entries& out, std::string& why) {
  std::string text;
  switch (prefs::ReadWholeFile(file, PreferenceStore::kMaxFileBytes, text, why)) {
    case prefs::ReadResult::Missing:
      return Found::Missing;
    case prefs::ReadResult::TooLarge:
      // Flush refuses to write a text above this limit, so a larger file is treated as damage.
      return Found::Damaged;
    case prefs::ReadResult::Failed:
      // A permission problem is not damage: the file is left alone.
      return Found::Unreadable;
    case prefs::ReadResult::Ok:
      break;
  }
  return prefs::DecodePrefs(text, out, why) ? Found::Good : Found::Damaged;
}
}  // namespace

PreferenceStore::PreferenceStore(fs::path file, Access access) : file_(std::move(file)), access_(access) {
  Load();
}

PreferenceStore::~PreferenceStore() {
  if (lockFd_ >= 0) ::close(lockFd_);  // closing releases the lock
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const Platform& platform) {
  std::string error;
  if (auto dir = platform.EnsureDataDir(&error)) return OpenFolder(*dir);
  Log::Warning("preferences: {0}; settings and saves are kept in memory only", error);
  // A store without a file still answers gets and sets; its Flush reports success and writes
  // nothing.
  return std::make_unique<PreferenceStore>();
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenFolder(const fs::path& dir) {
  // The lock is taken before the file is read: whoever holds it may be in the middle of a flush.
  const fs::path lockFile = dir / kLockFileName;
  // O_CLOEXEC keeps a program started from the game from inheriting the descriptor, which would
  // hold the lock after the store has closed it.
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  std::string lockReport;
  bool locked = false;
  if (fd < 0) {
    // No lock can be had (a read-only folder, say): nothing to guard against, and the flush will tell.
    lockReport = "cannot open " + lockFile.string() + ": " + std::strerror(errno) + "; saving without a lock";
  } else if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    locked = true;
  } else if (errno == EWOULDBLOCK) {
    ::close(fd);
    // Read-only makes Load leave the temporary and damaged files where they are, since they may
    // belong to the lock holder's flush in progress.
    auto store = std::make_unique<PreferenceStore>(dir / kFileName, Access::ReadOnly);
    const std::string inUse =
        "another running game is using " + dir.string() + "; this one runs without saving";
    // Said once, by whoever opened the store (the runner prints the load report).
    store->loadReport_ = store->loadReport_.empty() ? inUse : inUse + "; " + store->loadReport_;
    return store;
  } else {
    // The message is built before the close, which may change errno.
    lockReport = "cannot lock " + lockFile.string() + ": " + std::strerror(errno) + "; saving without a lock";
    ::close(fd);
  }
  auto store = std::make_unique<PreferenceStore>(dir / kFileName);
  // From here the store owns the descriptor and holds the lock until its destructor closes it.
  if (locked) store->lockFd_ = fd;
  if (!lockReport.empty())
    store->loadReport_ = store->loadReport_.empty() ? lockReport : store->loadReport_ + "; " + lockReport;
  return store;
}

// `+=` extends the file name itself, so "a" gives "a.bak" in the same folder, where a link or
// rename can reach it.
fs::path PreferenceStore::BackupFile() const {
  if (!file_) return {};
  fs::path b = *file_;
  b += ".bak";
  return b;
}

// Tries the main file, then the backup, and collects one report of what went wrong. It needs file_
// to be set, as the constructor that calls it does.
void PreferenceStore::Load() {
  values_.clear();
  loadReport_.clear();
  const fs::path file = *file_;
  const fs::path backup = BackupFile();
  const bool readOnly = access_ == Access::ReadOnly;
  // A temporary file is what a crash in the middle of a flush leaves; the flush never finished.
  std::error_code ec;
  if (!readOnly) fs::remove(fs::path(file.string() + ".tmp"), ec);
  std::string why;
  prefs::Entries entries;
  const Found main = ReadStore(file, entries, why);
  if (main == Found::Good) {
    values_ = std::move(entries);
    // Set only for a good main file; a store restored from the backup still has to be written.
    onDisk_ = true;
    return;
  }
  if (main == Found::Unreadable) {
    loadReport_ = why + "; starting empty and leaving the file alone";
    Log::Error("preferences: {0}", loadReport_);
    return;
  }

  std::string report;
  if (main == Found::Damaged) {
    std::string moveError;
    // Once the damaged file is moved away, the next flush finds no current file to turn into the
    // backup, so the good backup survives that flush.
    const fs::path aside = readOnly ? fs::path() : prefs::SetAside(file, moveError);
    report = file.filename().string() + " is damaged (" + why + "); " +
             (readOnly        ? std::string("left as it is (read-only)")
              : aside.empty() ? "it could not be moved aside (" + moveError + ")"
                              : "kept as " + aside.filename().string());
  }

  // The main file is gone or damaged: the backup holds the last good state before it.
  std::string backupWhy;
  prefs::Entries fromBackup;
  const Found bak = ReadStore(backup, fromBackup, backupWhy);
  if (bak == Found::Good) {
    values_ = std::move(fromBackup);
    dirty_ = true;  // the next flush writes a good main file again
    // The report is empty here only when the main file was missing, as damage has already put text
    // in it.
    report += std::string(report.empty() ? file.filename().string() + " is missing; " : "; ") + "restored " +
              std::to_string(values_.size()) + " keys from " + backup.filename().string();
  } else if (bak == Found::Damaged) {
    std::string moveError;
    const fs::path aside = readOnly ? fs::path() : prefs::SetAside(backup, moveError);
    report += std::string(report.empty() ? "" : "; ") + backup.filename().string() + " is damaged too (" +
              backupWhy + ")" + (aside.empty() ? "" : ", kept as " + aside.filename().string()) +
              "; starting empty";
  } else if (bak == Found::Unreadable) {
    report += std::string(report.empty() ? "" : "; ") + backupWhy + "; starting empty";
  } else if (!report.empty()) {
    // With neither file present the report stays empty: that is an ordinary first start, and
    // nothing is logged as an error.
    report += "; no backup, starting empty";
  }
  loadReport_ = report;
  if (!loadReport_.empty()) Log::Error("preferences: {0}", loadReport_);
}

namespace {
template <class T>
const T* Typed(const std::map<std::string, PreferenceStore::Value>& values, const std::string& key) {
  // A key held with another type counts as absent: after SetInt("a", 1), GetFloat("a", 2.0f)
  // returns 2.0f, although HasKey("a") is true.
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

int32_t PreferenceStore::GetInt(const std::string& key, int32_t fallback) const {
  const auto* v = Typed<int32_t>(values_, key);
  return v ? *v : fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
  const auto* v = Typed<float>(values_, key);
  return v ? *v : fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  const auto* v = Typed<std::string>(values_, key);
  return v ? *v : fallback;
}

void PreferenceStore::Set(const std::string& key, Value value) {
  auto it = values_.find(key);
  // An equal value of the same type causes no write. Storing 1.0f over the integer 1 is a change,
  // because the variants hold different types; NaN is never equal to itself, so setting it marks
  // the store dirty each time.
  if (it != values_.end() && it->second == value) return;
  values_[key] = std::move(value);
  dirty_ = true;
}

void PreferenceStore::SetInt(const std::string& key, int32_t value) {
  Set(key, value);
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
  Set(key, value);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  Set(key, value);
}

bool PreferenceStore::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

void PreferenceStore::DeleteKey(const std::string& key) {
  // erase returns 0 for an absent key, so deleting one causes no write.
  if (values_.erase(key)) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool PreferenceStore::Flush(std::string* error) {
  if (!file_) {
    dirty_ = false;
    return true;
  }
  // An unchanged store skips the write only when its main file was loaded or written before.
  if (!dirty_ && onDisk_) return true;
  auto refuse = [&](const std::string& why) {
    Log::Error("preferences: flush failed: {0}", why);
    if (error) *error = why;
    return false;
  };
  if (access_ == Access::ReadOnly) return refuse(file_->string() + " is open read-only");
  // Loading enforces the same limits on entries, key length and file size, so an oversized store
  // is refused here instead of being written and then rejected as damaged at the next start.
  if (values_.size() > kMaxEntries)
    return refuse("the store would hold more than " + std::to_string(kMaxEntries) + " keys");
  for (const auto& [key, value] : values_)
    if (key.size() > kMaxKeyBytes)
      return refuse("a key is longer than " + std::to_string(kMaxKeyBytes) + " bytes");
  const std::string text = prefs::EncodePrefs(values_);
  if (text.size() > kMaxFileBytes)
    return refuse("the store would be larger than " + std::to_string(kMaxFileBytes) + " bytes");
  std::string why;
  // A preserved backup stays; an empty backup path tells the replacement to leave it alone.
  if (!prefs::ReplaceFileAtomically(*file_, preserveBackup_ ? fs::path() : BackupFile(), text, why))
    return refuse(why);
  dirty_ = false;
  onDisk_ = true;
  // Emitted only after a real write and after both flags are set, so a listener that calls Flush
  // without changing anything returns at once.
  flushed_.Emit();
  return true;
}

}  // namespace nw

#include "prefs/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nw::prefs {

namespace fs = std::filesystem;

namespace {

std::string Why(const char* what, const fs::path& p) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool SyncFolder(const fs::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
  ::close(fd);
  return ok;
}

fs::path WithSuffix(const fs::path& p, const std::string& suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

}  // namespace

ReadResult ReadWholeFile(const fs::path& file, size_t limit, std::string& out, std::string& error) {
  out.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    error = Why("cannot open", file);
    return ReadResult::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = file.string() + " is not a regular file";
    ::close(fd);
    return ReadResult::Failed;
  }
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = Why("cannot read", file);
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    if (out.size() + static_cast<size_t>(n) > limit) {
      error = file.string() + " is larger than " + std::to_string(limit) + " bytes";
      ::close(fd);
      return ReadResult::TooLarge;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadResult::Ok;
}

bool ReplaceFileAtomically(const fs::path& file, const fs::path& backup, std::string_view data,
                           std::string& error) {
  const fs::path dir = file.parent_path();
  const fs::path tmp = WithSuffix(file, ".tmp");
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = Why("cannot create", tmp);
    return false;
  }
  if (!WriteAll(fd, data) || ::fsync(fd) != 0) {
    error = Why("cannot write", tmp);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    error = Why("cannot write", tmp);
    ::unlink(tmp.c_str());
    return false;
  }

  // Keep the current file as the backup. The link leaves it under its own name as well, so even a crash
  // between here and the rename below finds a complete file.
  struct stat st {};
  if (!backup.empty() && ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    const fs::path linkTmp = WithSuffix(backup, ".tmp");
    ::unlink(linkTmp.c_str());
    if (::link(file.c_str(), linkTmp.c_str()) == 0) {
      if (::rename(linkTmp.c_str(), backup.c_str()) != 0) ::unlink(linkTmp.c_str());
    } else if (errno == EPERM || errno == EXDEV || errno == ENOTSUP || errno == EMLINK || errno == ENOSYS) {
      // No hard links here: for an instant only the backup holds the data, which loading also accepts.
      ::rename(file.c_str(), backup.c_str());
    }
  }

  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    error = Why("cannot replace", file);
    ::unlink(tmp.c_str());
    return false;
  }
  // Once renamed the new file is in place; a folder that cannot be synced only leaves it exposed to a
  // power cut, which is no reason to report the save as failed.
  SyncFolder(dir);
  return true;
}

fs::path SetAside(const fs::path& file, std::string& error) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, ".damaged-%Y%m%dT%H%M%SZ", &utc);
  fs::path target = WithSuffix(file, stamp);
  for (int n = 1; fs::exists(target) && n < 1000; ++n)
    target = WithSuffix(file, stamp + ("-" + std::to_string(n)));
  if (::rename(file.c_str(), target.c_str()) != 0) {
    error = Why("cannot move aside", file);
    return {};
  }
  SyncFolder(file.parent_path());
  return target;
}

}  // namespace nw::prefs

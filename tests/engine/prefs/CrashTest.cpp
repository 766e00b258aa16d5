// A child process flushes the store as fast as it can while the parent kills it at random moments. What
// is left must always load cleanly and hold the last confirmed state or the one being written, never a
// mix, never nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "PrefsTestUtil.h"
#include "nw/core/Log.h"
#include "nw/prefs/PreferenceStore.h"

using namespace prefstest;
using nw::PreferenceStore;

namespace {

constexpr int kKills = 80;
constexpr int kMaxLifeMicros = 60000;

std::string Note(int32_t v) {
  // Large enough that a write takes more than one system call's worth of time now and then.
  return "影子 " + std::to_string(v) + " " + std::string(3000 + v % 500, static_cast<char>('a' + v % 26));
}

void Fill(PreferenceStore& s, int32_t v) {
  s.SetInt("COUNTER", v);
  s.SetFloat("HALF", v * 0.5f);
  s.SetString("NOTE", Note(v));
  // A key that comes and goes, so entries appear and disappear between generations.
  if (v % 2)
    s.SetInt("ODD", v);
  else
    s.DeleteKey("ODD");
}

[[noreturn]] void FlushForever(const fs::path& file, int reportFd) {
  nw::Log::SetEnabled(false);
  PreferenceStore s(file);
  int32_t v = s.GetInt("COUNTER", -1);
  for (;;) {
    Fill(s, ++v);
    if (!s.Flush()) _exit(3);
    if (write(reportFd, &v, sizeof v) != sizeof v) _exit(4);
  }
}

// Checks one loaded store: all its keys come from the same generation.
::testing::AssertionResult Consistent(const PreferenceStore& s) {
  const int32_t v = s.GetInt("COUNTER", -1);
  if (v < 0) return ::testing::AssertionFailure() << "COUNTER missing";
  if (s.GetFloat("HALF", -1) != v * 0.5f)
    return ::testing::AssertionFailure() << "HALF from another generation";
  if (s.GetString("NOTE") != Note(v)) return ::testing::AssertionFailure() << "NOTE from another generation";
  if (s.HasKey("ODD") != (v % 2 == 1)) return ::testing::AssertionFailure() << "ODD from another generation";
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(PreferenceCrash, SurvivesBeingKilledAtRandomMomentsWhileFlushing) {
  TempDir dir;
  const fs::path file = dir.path / "prefs.txt";
  {
    PreferenceStore s(file);
    Fill(s, 0);
    ASSERT_TRUE(s.Flush());
  }
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> life(0, kMaxLifeMicros);
  int32_t known = 0;  // the last value confirmed flushed
  int64_t flushes = 0;
  int midWrite = 0;     // kills that left the in-progress generation on disk
  int insideFlush = 0;  // kills that found a temporary file half made
  for (int kill = 0; kill < kKills; ++kill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      FlushForever(file, fds[1]);
    }
    close(fds[1]);
    const timespec pause{0, life(rng) * 1000L};
    nanosleep(&pause, nullptr);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << WEXITSTATUS(status);
    int32_t v = 0;
    ssize_t n;
    while ((n = read(fds[0], &v, sizeof v)) == sizeof v) {
      known = v;
      ++flushes;
    }
    close(fds[0]);
    if (fs::exists(file.string() + ".tmp")) ++insideFlush;

    PreferenceStore s(file);
    ASSERT_EQ(s.LoadReport(), "") << "after kill " << kill;
    ASSERT_TRUE(Consistent(s)) << "after kill " << kill;
    const int32_t got = s.GetInt("COUNTER");
    ASSERT_TRUE(got == known || got == known + 1) << "loaded " << got << ", last confirmed " << known;
    if (got == known + 1) ++midWrite;
    known = got;
    if (fs::exists(s.BackupFile())) {
      PreferenceStore bak(s.BackupFile());
      ASSERT_EQ(bak.LoadReport(), "");
      ASSERT_TRUE(Consistent(bak));
      ASSERT_LE(bak.GetInt("COUNTER"), got);
    }
  }
  EXPECT_TRUE(FilesWith(dir.path, ".damaged-").empty());
  std::printf(
      "[ crash    ] survived %d kills over %lld flushes (%d inside a flush, %d after the rename before the "
      "report)\n",
      kKills, static_cast<long long>(flushes), insideFlush, midWrite);
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));  // loading clears what a crash left
}

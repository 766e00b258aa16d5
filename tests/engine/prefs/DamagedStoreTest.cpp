/*
 * Damages a preference store on disk in many ways and checks what loading makes of it. Most tests
 * write two generations through the fixture, so the main file holds V=2 and the backup V=1, and
 * the value read back tells which file was used. They then spoil a file, open a new
 * PreferenceStore and look at its values, its load report and the folder. Loading happens in the
 * constructor, so the files must be prepared before the store is made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "PrefsTestUtil.h"
#include "nw/core/Log.h"
#include "nw/prefs/PreferenceStore.h"
#include "prefs/Crc32.h"

using namespace prefstest;
using nw::PreferenceStore;

namespace {

// Gets the bytes of a good file and returns those to put in its place. Some entries ignore the
// input and build a file from nothing.
struct Damage {
  const char* name;
  std::function<std::string(std::string)> apply;
};

// Puts a correct length and checksum before the body, so a refusal must come from the version or
// the entries and not from the integrity check.
std::string WithHeader(const std::string& body, int version = 1) {
  // The longest possible header takes 50 characters (8 for the tag and its space, 11 for the
  // version, 20 for the size, 8 for the checksum, 3 for the separators), so it fits with its
  // terminator.
  char h[64];
  std::snprintf(h, sizeof h, "NWPREFS %d %zu %08x\n", version, body.size(), nw::prefs::Crc32(body));
  return h + body;
}

const Damage kDamages[] = {
    {"empty", [](std::string) { return std::string(); }},
    {"cut inside the header", [](std::string s) { return s.substr(0, 5); }},
    {"cut after the header", [](std::string s) { return s.substr(0, s.find('\n') + 1); }},
    {"cut in the middle", [](std::string s) { return s.substr(0, s.size() / 2); }},
    {"last byte missing", [](std::string s) { return s.substr(0, s.size() - 1); }},
    {"bytes appended", [](std::string s) { return s + "{}"; }},
    {"one bit flipped in the body",
     [](std::string s) {
       // Flipping a bit leaves the length as the header states it, so comparing sizes would not
       // notice this damage.
       s[s.size() - 8] ^= 0x04;
       return s;
     }},
    {"checksum digit changed",
     [](std::string s) {
       // The character before the first newline is the last checksum digit. It becomes 0, or 1 if
       // it already was 0, so it is different whatever the body was.
       const size_t at = s.find('\n') - 1;
       s[at] = s[at] == '0' ? '1' : '0';
       return s;
     }},
    {"garbage",
     [](std::string s) {
       // The bytes depend only on their index, so every run damages the file in the same way and a
       // failure can be repeated.
       for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 7919u) ^ 0xA5);
       return s;
     }},
    {"plain JSON", [](std::string) { return std::string(R"({"V": 1})"); }},
    {"newer format version", [](std::string) { return WithHeader(R"({"entries":[["V","i",7]]})", 9); }},
    {"checksummed but not entries", [](std::string) { return WithHeader(R"([1, 2, 3])"); }},
    {"checksummed, value of the wrong kind",
     [](std::string) { return WithHeader(R"({"entries":[["V","i","x"]]})"); }},
    {"checksummed, integer too large",
     [](std::string) { return WithHeader(R"({"entries":[["V","i",4294967296]]})"); }},
    // Read as a signed number it would be -1.
    {"checksummed, unsigned 64-bit integer",
     [](std::string) { return WithHeader(R"({"entries":[["V","i",18446744073709551615]]})"); }},
    {"checksummed, float beyond the float range",
     [](std::string) { return WithHeader(R"({"entries":[["V","f",1e39]]})"); }},
    {"checksummed, nested deeper than entries go",
     [](std::string) {
       // Deep enough to exhaust the stack of a reader that recurses once per bracket without a
       // depth limit.
       return WithHeader(R"({"entries":[["V","t",)" + std::string(100000, '[') + std::string(100000, ']') +
                         "]]}");
     }},
};

// Collects warnings and errors for as long as it lives, then puts the previous sink back. The sink
// points at this object, so it must stay where it was made.
struct LogCapture {
  std::vector<std::string> lines;
  nw::Log::Sink previous;
  LogCapture() {
    previous = nw::Log::SetSink([this](nw::LogLevel level, std::string_view text) {
      // The text is only a view, so it is copied into a string that can be read after the log call
      // returns.
      if (level >= nw::LogLevel::Warning) lines.emplace_back(text);
    });
  }
  ~LogCapture() { nw::Log::SetSink(previous); }
};

struct DamageFixture : ::testing::Test {
  // Must stay above the two paths: members are initialised in the order declared, and both are
  // built from this one.
  TempDir dir;
  fs::path file = dir.path / "prefs.txt";
  fs::path backup = dir.path / "prefs.txt.bak";

  // Writes V=1 and then V=2, so the backup holds 1 and the file 2.
  void WriteTwoGenerations() {
    PreferenceStore s(file);
    s.SetInt("V", 1);
    s.SetString("NAME", "first");
    ASSERT_TRUE(s.Flush());
    s.SetInt("V", 2);
    s.SetString("NAME", "second");
    ASSERT_TRUE(s.Flush());
  }
};

}  // namespace

TEST_F(DamageFixture, ADamagedFileIsKeptAsideAndTheBackupUsed) {
  for (const auto& d : kDamages) {
    SCOPED_TRACE(d.name);
    // Each kind of damage starts in an empty folder; otherwise copies set aside in earlier rounds
    // would spoil the count of one below.
    for (const auto& e : fs::directory_iterator(dir.path)) fs::remove(e.path());
    WriteTwoGenerations();
    const std::string damaged = d.apply(ReadFile(file));
    WriteFile(file, damaged);

    // Made before the store, because the warning is logged while the constructor loads the file.
    LogCapture log;
    PreferenceStore s(file);
    EXPECT_EQ(s.GetInt("V"), 1);
    EXPECT_EQ(s.GetString("NAME"), "first");
    EXPECT_NE(s.LoadReport().find("damaged"), std::string::npos) << s.LoadReport();
    EXPECT_NE(s.LoadReport().find("restored"), std::string::npos) << s.LoadReport();
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find("damaged"), std::string::npos);

    const auto aside = FilesWith(dir.path, ".damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), damaged);  // kept byte for byte for a later look
    // The damaged file was moved, not copied. Until the next flush the restored values are on disk
    // only in the backup.
    EXPECT_FALSE(fs::exists(file));

    // The next flush brings a good main file back and keeps the backup.
    EXPECT_TRUE(s.Dirty());
    // No value was set since loading. The store counts as dirty because what it holds is not yet
    // in the main file.
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(PreferenceStore(file).LoadReport(), "");
    EXPECT_EQ(PreferenceStore(file).GetInt("V"), 1);
    EXPECT_EQ(PreferenceStore(backup).GetInt("V"), 1);
  }
}

// The save tool's show and export read a damaged store as the game would, but change nothing on disk.
TEST_F(DamageFixture, ReadOnlyLoadingLeavesTheFolderAsItWas) {
  WriteTwoGenerations();
  WriteFile(file, "garbage");
  // A writable load clears such a leftover, so it shows whether read-only access also keeps from
  // tidying up.
  WriteFile(dir.path / "prefs.txt.tmp", "half a flush");
  // Maps each name to its content, so comparing two listings finds files that were added, removed,
  // renamed or changed.
  auto listing = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir.path))
      files[e.path().filename().string()] = ReadFile(e.path());
    return files;
  };
  const auto before = listing();
  // The second round meets the same damage again, which shows that the first neither moved nor
  // repaired anything.
  for (int i = 0; i < 2; ++i) {
    PreferenceStore s(file, PreferenceStore::Access::ReadOnly);
    EXPECT_TRUE(s.ReadOnly());
    EXPECT_EQ(s.GetInt("V"), 1) << "the backup, as the game would restore it";
    EXPECT_NE(s.LoadReport().find("left as it is"), std::string::npos) << s.LoadReport();
    // Setting a value is allowed and changes memory only; the refusal comes at the flush.
    s.SetInt("V", 3);
    std::string error;
    EXPECT_FALSE(s.Flush(&error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
  }
  EXPECT_EQ(listing(), before);
}

// A store file holding something its reader could not use must not become the backup.
TEST_F(DamageFixture, APreservedBackupSurvivesLaterFlushes) {
  WriteTwoGenerations();
  PreferenceStore s(file);
  s.PreserveBackup();
  // Two flushes are needed to see the difference fully: normally the backup would hold 2 after the
  // first and 3 after the second, but here it stays at 1.
  for (int v : {3, 4}) {
    s.SetInt("V", v);
    ASSERT_TRUE(s.Flush());
  }
  EXPECT_EQ(PreferenceStore(file).GetInt("V"), 4);
  EXPECT_EQ(PreferenceStore(backup).GetInt("V"), 1);
}

// Whatever a flush writes, loading reads back: a store past the limits is refused and the file stays.
TEST_F(DamageFixture, AFlushPastTheLimitsIsRefusedAndTheFileKept) {
  WriteTwoGenerations();
  const std::string before = ReadFile(file);
  struct Case {
    const char* name;
    std::function<void(PreferenceStore&)> spoil;
  };
  const Case cases[] = {
      {"too large",
       [](PreferenceStore& s) { s.SetString("BIG", std::string(PreferenceStore::kMaxFileBytes, 'x')); }},
      {"too many keys",
       [](PreferenceStore& s) {
         // The loop includes its upper bound, so it alone adds one key more than allowed, besides
         // those loaded from the file.
         for (size_t i = 0; i <= PreferenceStore::kMaxEntries; ++i) s.SetInt("K" + std::to_string(i), 1);
       }},
      {"key too long",
       [](PreferenceStore& s) { s.SetInt(std::string(PreferenceStore::kMaxKeyBytes + 1, 'k'), 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case reads the untouched file again, so one excess does not carry over
    // into the next.
    PreferenceStore s(file);
    c.spoil(s);
    std::string error;
    EXPECT_FALSE(s.Flush(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(file), before);
  }
}

TEST_F(DamageFixture, WithoutAGoodBackupTheStoreStartsEmpty) {
  for (const bool withBackup : {false, true}) {
    SCOPED_TRACE(withBackup ? "damaged backup" : "no backup");
    for (const auto& e : fs::directory_iterator(dir.path)) fs::remove(e.path());
    if (withBackup) {
      WriteTwoGenerations();
      // The stated length of 3 fits the body, braces and newline, so the length alone does not
      // give this backup away.
      WriteFile(backup, "NWPREFS 1 3 00000000\n{}\n");
    } else {
      // A single flush leaves no earlier generation, so there is no backup to fall back on.
      PreferenceStore s(file);
      s.SetInt("V", 1);
      ASSERT_TRUE(s.Flush());
    }
    WriteFile(file, "\x01\x02garbage");
    PreferenceStore s(file);
    EXPECT_TRUE(s.Entries().empty());
    EXPECT_NE(s.LoadReport().find("starting empty"), std::string::npos) << s.LoadReport();
    // A damaged backup is set aside just like the main file, which makes two copies; without a
    // backup there is one.
    EXPECT_EQ(FilesWith(dir.path, ".damaged-").size(), withBackup ? 2u : 1u);
    s.SetInt("V", 10);
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(PreferenceStore(file).GetInt("V"), 10);
  }
}

TEST_F(DamageFixture, AMissingFileWithABackupIsRestored) {
  WriteTwoGenerations();
  fs::remove(file);  // as after a crash where the file system had no hard links
  PreferenceStore s(file);
  // The newer value 2 went with the main file, so the store falls back to the generation before
  // it.
  EXPECT_EQ(s.GetInt("V"), 1);
  EXPECT_NE(s.LoadReport().find("missing"), std::string::npos) << s.LoadReport();
  EXPECT_TRUE(FilesWith(dir.path, ".damaged-").empty());
}

TEST_F(DamageFixture, DamageTwiceInOneSecondKeepsBothCopies) {
  for (int round = 0; round < 2; ++round) {
    WriteFile(file, "broken " + std::to_string(round));
    // Constructing the store is enough to move the broken file aside. The round number in the text
    // proves that the second copy did not overwrite the first.
    PreferenceStore s(file);
  }
  const auto aside = FilesWith(dir.path, ".damaged-");
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_NE(ReadFile(aside[0]), ReadFile(aside[1]));
}

TEST_F(DamageFixture, AnAbsentStoreIsNotDamage) {
  // A first start finds no file at all, which must give neither a report nor a warning.
  LogCapture log;
  PreferenceStore s(file);
  EXPECT_EQ(s.LoadReport(), "");
  EXPECT_TRUE(s.Entries().empty());
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(DamageFixture, AFolderInThePlaceOfTheFileIsLeftAlone) {
  fs::create_directory(file);
  PreferenceStore s(file);
  EXPECT_FALSE(s.LoadReport().empty());
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_TRUE(FilesWith(dir.path, ".damaged-").empty());
  s.SetInt("V", 1);
  // The folder still occupies the path, so the flush has to report failure instead of replacing
  // it.
  EXPECT_FALSE(s.Flush());
}

/*
 * Exercises a store of typed int, float and text values that lives in memory and reaches disk on
 * Flush. Most tests set values, flush, then build a second store on the same path, so the file is
 * the only link between what was written and what is read back. Failures are provoked through the
 * file system, by a directory in the way of the temporary file or by a missing folder. The
 * OpenStore tests let the store choose its own file, and may get one that is memory-only or
 * read-only.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PrefsTestUtil.h"
#include "nw/prefs/PreferenceStore.h"

using namespace prefstest;
using nw::PreferenceStore;

namespace {

struct StoreFixture : ::testing::Test {
  TempDir dir;
  // Must stay declared after dir, because its initializer reads dir.path and members are
  // initialized in declaration order.
  fs::path file = dir.path / "prefs.txt";
  // Builds a new store on each call, so it shows what has been flushed and none of another store's
  // pending changes.
  PreferenceStore Reload() { return PreferenceStore(file); }
};

// Values that a lossy text form would damage: 0.1f has no exact binary form, -0.0f differs from
// 0.0f only in its sign bit, and infinities are not ordinary numbers. NaN is tested apart with
// isnan, as its exact bits need not survive.
const float kFloats[] = {0.0f,
                         -0.0f,
                         0.1f,
                         -1234.5678f,
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::lowest(),
                         std::numeric_limits<float>::denorm_min(),
                         6.3e8f,  // the size of a seconds-since-2000 clock, where float steps are 64 s
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};

// Texts that could break a line-based or quoted format. The explicit length 10 counts the NUL (3 +
// 1 + 6); without it the string would end at "nul".
const std::string kTexts[] = {"",
                              "plain",
                              "影子 ninja — ünïcødé 🌙",
                              "quotes \" and \\ backslashes",
                              "line\nbreaks\r\tand tabs",
                              std::string("nul\0inside", 10),
                              "\xff\xfe not UTF-8 \xc0\x80",
                              std::string(20000, 'x')};

}  // namespace

TEST_F(StoreFixture, EveryKindOfValueSurvivesAFlushAndReload) {
  {
    PreferenceStore s(file);
    EXPECT_EQ(s.LoadReport(), "");
    s.SetInt("INT.MIN", std::numeric_limits<int32_t>::min());
    s.SetInt("INT.MAX", std::numeric_limits<int32_t>::max());
    s.SetInt("INT.ZERO", 0);
    // The array index becomes part of the key, as in FLOAT.3, and the loops after the reload
    // rebuild the same keys.
    for (size_t i = 0; i < std::size(kFloats); ++i) s.SetFloat("FLOAT." + std::to_string(i), kFloats[i]);
    s.SetFloat("FLOAT.NAN", std::numeric_limits<float>::quiet_NaN());
    for (size_t i = 0; i < std::size(kTexts); ++i) s.SetString("TEXT." + std::to_string(i), kTexts[i]);
    s.SetString("键 \xff", "keys may be any bytes too");
    std::string error;
    ASSERT_TRUE(s.Flush(&error)) << error;
    EXPECT_FALSE(s.Dirty());
  }
  // The first store was destroyed with its scope, so everything checked from here on comes from
  // the file.
  PreferenceStore s = Reload();
  EXPECT_EQ(s.LoadReport(), "");
  EXPECT_EQ(s.GetInt("INT.MIN"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(s.GetInt("INT.MAX"), std::numeric_limits<int32_t>::max());
  // Asks for the key itself, since a zero from GetInt might not tell a stored zero from a
  // fallback.
  EXPECT_TRUE(s.HasKey("INT.ZERO"));
  for (size_t i = 0; i < std::size(kFloats); ++i) {
    // The fallback 99 is not among kFloats, so a lost key fails the comparison instead of passing
    // by chance.
    const float got = s.GetFloat("FLOAT." + std::to_string(i), 99);
    // Compares bits, because == would accept 0.0f in place of -0.0f.
    EXPECT_EQ(std::memcmp(&got, &kFloats[i], sizeof got), 0)
        << "float " << kFloats[i] << " came back as " << got;
  }
  EXPECT_TRUE(std::isnan(s.GetFloat("FLOAT.NAN")));
  for (size_t i = 0; i < std::size(kTexts); ++i)
    EXPECT_EQ(s.GetString("TEXT." + std::to_string(i)), kTexts[i]);
  EXPECT_EQ(s.GetString("键 \xff"), "keys may be any bytes too");
  // Loading fills the store without counting as a change.
  EXPECT_FALSE(s.Dirty());
}

TEST_F(StoreFixture, ValuesAreTypedAndFallBack) {
  PreferenceStore s(file);
  s.SetInt("I", 7);
  s.SetFloat("F", 2.5f);
  s.SetString("T", "12");
  EXPECT_EQ(s.GetString("I", "fb"), "fb");
  EXPECT_FLOAT_EQ(s.GetFloat("I", -1), -1);  // an integer is not read as a float
  EXPECT_EQ(s.GetInt("F", -1), -1);
  EXPECT_EQ(s.GetInt("T", -1), -1);  // nor a numeric text as an integer
  EXPECT_EQ(s.GetInt("ABSENT", 42), 42);
  EXPECT_EQ(s.GetString("ABSENT", "none"), "none");
  s.SetString("I", "now a text");  // a set replaces the kind
  EXPECT_EQ(s.GetInt("I", -1), -1);
  EXPECT_EQ(s.GetString("I"), "now a text");
  ASSERT_TRUE(s.Flush());
  EXPECT_EQ(Reload().GetString("I"), "now a text");
  // The kind is kept in the file too: 2.5f is still a float after loading, so GetInt falls back.
  EXPECT_EQ(Reload().GetInt("F", -1), -1);
}

TEST_F(StoreFixture, HasDeleteAndDeleteAllReachTheFile) {
  PreferenceStore s(file);
  s.SetInt("A", 1);
  s.SetInt("B", 2);
  s.SetString("C", "c");
  ASSERT_TRUE(s.Flush());
  s.DeleteKey("B");
  // Deleting a key that was never set is harmless.
  s.DeleteKey("NEVER");
  EXPECT_FALSE(s.HasKey("B"));
  EXPECT_TRUE(Reload().HasKey("B"));  // not yet flushed
  ASSERT_TRUE(s.Flush());
  auto r = Reload();
  EXPECT_TRUE(r.HasKey("A"));
  EXPECT_FALSE(r.HasKey("B"));
  s.DeleteAll();
  EXPECT_TRUE(s.Entries().empty());
  ASSERT_TRUE(s.Flush());
  EXPECT_TRUE(Reload().Entries().empty());
}

TEST_F(StoreFixture, DirtyOnlyOnRealChanges) {
  PreferenceStore s(file);
  EXPECT_FALSE(s.Dirty());
  s.SetInt("A", 1);
  EXPECT_TRUE(s.Dirty());
  ASSERT_TRUE(s.Flush());
  // Setting the value already held, or deleting an absent key, must leave the store clean after
  // the flush.
  s.SetInt("A", 1);
  s.DeleteKey("ABSENT");
  EXPECT_FALSE(s.Dirty());
  s.SetFloat("A", 1.0f);  // same number, other kind: a change
  EXPECT_TRUE(s.Dirty());
}

TEST_F(StoreFixture, ThePreviousGoodFileIsKeptAsBackup) {
  PreferenceStore s(file);
  s.SetInt("V", 1);
  ASSERT_TRUE(s.Flush());
  EXPECT_FALSE(fs::exists(s.BackupFile()));  // nothing to keep before the first file
  s.SetInt("V", 2);
  ASSERT_TRUE(s.Flush());
  s.SetInt("V", 3);
  ASSERT_TRUE(s.Flush());
  EXPECT_EQ(s.BackupFile(), fs::path(file.string() + ".bak"));
  // Each flush moves the backup on by one: the second keeps 1, the third keeps 2 while the file
  // itself holds 3.
  EXPECT_EQ(PreferenceStore(s.BackupFile()).GetInt("V"), 2);
  EXPECT_EQ(Reload().GetInt("V"), 3);
  // No temporary files are left behind.
  EXPECT_TRUE(FilesWith(dir.path, ".tmp").empty());
}

TEST_F(StoreFixture, AFailedFlushLeavesTheOldFileAndStaysDirty) {
  PreferenceStore s(file);
  s.SetInt("V", 1);
  ASSERT_TRUE(s.Flush());
  const std::string before = ReadFile(file);
  fs::create_directory(file.string() + ".tmp");  // the temporary file cannot be created
  s.SetInt("V", 2);
  std::string error;
  EXPECT_FALSE(s.Flush(&error));
  EXPECT_NE(error.find(".tmp"), std::string::npos) << error;
  EXPECT_TRUE(s.Dirty());
  EXPECT_EQ(ReadFile(file), before);
  fs::remove(file.string() + ".tmp");
  // No value is set again before this retry; the store stayed dirty, so the pending 2 is still
  // there to write.
  ASSERT_TRUE(s.Flush());
  EXPECT_EQ(Reload().GetInt("V"), 2);
}

TEST_F(StoreFixture, FlushListenersHearOnlyFlushesThatWroteTheFile) {
  PreferenceStore s(file);
  int heard = 0;
  std::string onDisk;
  s.OnFlushed([&] {
    ++heard;
    onDisk = ReadFile(file);  // the file is in place when they hear it
  });
  s.SetInt("V", 1);
  ASSERT_TRUE(s.Flush());
  EXPECT_EQ(heard, 1);
  // The copy taken inside the listener equals the finished file, so listeners run after the new
  // content is in place.
  EXPECT_EQ(onDisk, ReadFile(file));
  ASSERT_TRUE(s.Flush());  // nothing changed: nothing written, nothing to copy
  EXPECT_EQ(heard, 1);
  fs::create_directory(file.string() + ".tmp");  // the next write fails
  s.SetInt("V", 2);
  EXPECT_FALSE(s.Flush());
  EXPECT_EQ(heard, 1);
  fs::remove(file.string() + ".tmp");
  PreferenceStore readOnly(file, PreferenceStore::Access::ReadOnly);
  readOnly.OnFlushed([&] { ++heard; });
  // A read-only store still accepts the set; it is the flush that is refused, and its listener
  // stays silent.
  readOnly.SetInt("V", 3);
  EXPECT_FALSE(readOnly.Flush());
  EXPECT_EQ(heard, 1);
}

TEST_F(StoreFixture, AFolderThatIsGoneFailsTheFlush) {
  PreferenceStore s(dir.path / "missing" / "prefs.txt");
  s.SetInt("V", 1);
  std::string error;
  // Flush does not create the missing parent folder; it fails and says why.
  EXPECT_FALSE(s.Flush(&error));
  EXPECT_FALSE(error.empty());
}

TEST(MemoryStore, WorksAndFlushesTrivially) {
  PreferenceStore s;
  EXPECT_FALSE(s.File());
  s.SetString("K", "v");
  EXPECT_EQ(s.GetString("K"), "v");
  // With no file behind it, a flush has nothing to write, yet it succeeds and clears the dirty
  // state.
  EXPECT_TRUE(s.Flush());
  EXPECT_FALSE(s.Dirty());
  EXPECT_TRUE(s.BackupFile().empty());
}

TEST(OpenStore, LivesInThePlatformDataFolder) {
  TempDir dir;
  nw::PlatformConfig cfg;
  cfg.ignoreSdlLocales = true;
  cfg.dataDir = dir.path / "data";
  nw::Platform platform(cfg);
  auto s = PreferenceStore::Open(platform);
  ASSERT_TRUE(s->File());
  EXPECT_EQ(*s->File(), dir.path / "data" / PreferenceStore::kFileName);
  s->SetInt("X", 5);
  ASSERT_TRUE(s->Flush());
  // The first store is still open here, so the 5 can only come from the file it flushed.
  EXPECT_EQ(PreferenceStore::Open(platform)->GetInt("X"), 5);

  // A data folder that cannot be made gives a working store in memory.
  WriteFile(dir.path / "blocker", "x");
  // The parent of this path is a regular file, so no directory can be created beneath it.
  cfg.dataDir = dir.path / "blocker" / "data";
  auto mem = PreferenceStore::Open(nw::Platform(cfg));
  EXPECT_FALSE(mem->File());
  mem->SetInt("X", 1);
  EXPECT_TRUE(mem->Flush());
}

// Two games on one data folder: the second reads the saves but never writes them, so neither overwrites
// the other's progress; once the first is gone the folder is free again.
TEST(OpenStore, ASecondStoreOnTheFolderRunsWithoutSaving) {
  TempDir dir;
  auto first = PreferenceStore::OpenFolder(dir.path);
  first->SetInt("X", 1);
  // Flushed before the second store opens, since that one reads its values from the file.
  ASSERT_TRUE(first->Flush());
  EXPECT_FALSE(first->ReadOnly());

  auto second = PreferenceStore::OpenFolder(dir.path);
  EXPECT_TRUE(second->ReadOnly());
  EXPECT_EQ(second->GetInt("X"), 1);
  EXPECT_NE(second->LoadReport().find("another running game is using"), std::string::npos)
      << second->LoadReport();
  second->SetInt("X", 2);
  EXPECT_FALSE(second->Flush());
  EXPECT_EQ(PreferenceStore(dir.path / PreferenceStore::kFileName).GetInt("X"), 1);

  // The folder is claimed only while its store lives, so both are destroyed before the third
  // opens; it is then writable and has nothing to report.
  first.reset();
  second.reset();
  auto third = PreferenceStore::OpenFolder(dir.path);
  EXPECT_FALSE(third->ReadOnly());
  EXPECT_EQ(third->LoadReport(), "");
}

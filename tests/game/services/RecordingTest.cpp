// Recording files: what is written reads back the same, in a few bytes a minute; damaged, cut, oversized
// or foreign files are refused naming the file and what is wrong; a recording of another version or other
// content says so; the library keeps the newest ten.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "services/Recording.h"
#include "services/RecordingLibrary.h"
#include "support/TempDir.h"

namespace {

using nightwick::Recording;
using nightwick::RecordingLibrary;

/// A minute of play: runs of moves and jumps, a revive, a state after every step.
Recording Minute() {
  Recording r;
  r.gameVersion = "1.2.3";
  r.contentHash = 0x1234abcd5678ef90ull;
  r.seed = 987654321;
  r.level = 3;
  r.hero = 2;
  r.metadata = {{"gamename", std::string("Murkmoor|Nightwick")}, {"score", 42}, {"newrecord", std::string()}};
  for (uint32_t i = 0; i < 3000; ++i) {
    // The direction changes every 90 steps, -1, 0, 1 and round again: at step 0 the unsigned 0 - 1
    // wraps and the cast to int8_t brings it back to -1. The jump flag is set in the first 6 of
    // each 40 steps.
    r.steps.push_back({static_cast<int8_t>((i / 90) % 3 - 1), (i % 40) < 6});
    // Noted after its step is added, once per step; the checksums the first test counts come from
    // these calls, as nothing else here fills them.
    r.NoteState({i * 0.01f, -1.5f + (i % 50) * 0.02f, static_cast<int32_t>(i / 300)});
  }
  r.revives.push_back({1500, true});
  return r;
}

// Leaves out the per-step states, which a decoded recording doesn't have. The EXPECT checks go on
// after a failure, so one run shows every compared field that differs.
void ExpectSame(const Recording& a, const Recording& b) {
  EXPECT_EQ(a.gameVersion, b.gameVersion);
  EXPECT_EQ(a.contentHash, b.contentHash);
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.hero, b.hero);
  EXPECT_EQ(a.steps, b.steps);
  EXPECT_EQ(a.revives, b.revives);
  EXPECT_EQ(a.checksums, b.checksums);
  EXPECT_EQ(a.final, b.final);
  EXPECT_EQ(a.metadata, b.metadata);
}

TEST(RecordingTest, WhatIsWrittenReadsBackTheSameInAFewKilobytesAMinute) {
  const Recording r = Minute();
  EXPECT_EQ(r.checksums.size(), 3000u / Recording::CHECK_EVERY);
  const std::string bytes = r.Encode();
  // 3000 steps in under 4096 bytes leaves less than 11 bits a step, so one plain two-byte entry
  // per step, 6000 bytes, would already fail.
  EXPECT_LT(bytes.size(), 4096u);
  std::string error;
  const auto back = Recording::Decode(bytes, "minute.nwreplay", error);
  ASSERT_TRUE(back) << error;
  ExpectSame(r, *back);
  EXPECT_TRUE(back->states.empty()) << "the per-step states stay out of the file";
}

TEST(RecordingTest, DamagedCutOrForeignFilesAreRefusedNamingTheFile) {
  const std::string good = Minute().Encode();
  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 0x10;
  std::string newer = good;
  newer[8] = 2;  // format 2, with a check that matches
  // The last 8 bytes are the check over all bytes before them, so the old one comes off before
  // hashing and a new one goes on, leaving the format number as the only thing to refuse.
  newer.resize(newer.size() - 8);
  {
    uint64_t h = nightwick::Fnv1a64(newer);
    // Lowest byte first: i = 0 appends bits 0 to 7, i = 7 bits 56 to 63.
    for (int i = 0; i < 8; ++i) newer.push_back(static_cast<char>(h >> (8 * i)));
  }
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "not a recording"},
      {"text", "{\"steps\": []}", "not a recording"},
      {"one bit flipped", flipped, "damaged"},
      {"cut short", good.substr(0, good.size() - 20), "damaged"},
      {"too large", good + std::string(Recording::MAX_FILE_BYTES, 'x'), "larger than"},
      {"a newer format", newer, "format 2"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Recording::Decode(c.bytes, "run.nwreplay", error)) << c.what;
    EXPECT_EQ(error.rfind("run.nwreplay: ", 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

TEST(RecordingTest, ARecordingOfAnotherVersionOrOtherContentSaysSo) {
  const Recording r = Minute();
  EXPECT_EQ(r.Mismatch("1.2.3", r.contentHash), "");
  EXPECT_NE(r.Mismatch("1.2.4", r.contentHash).find("version 1.2.3"), std::string::npos);
  EXPECT_NE(r.Mismatch("1.2.3", r.contentHash + 1).find("other game content"), std::string::npos);
}

TEST(RecordingTest, TheLibraryKeepsTheNewestTenAndReadsThemBack) {
  nwtest::TempDir dir;
  RecordingLibrary library(dir.path / "replays");
  Recording r = Minute();
  for (int i = 0; i < 12; ++i) {
    // The seed numbers the saves 0 to 11; with ten kept, 2 to 11 remain, oldest first in Files().
    r.seed = static_cast<uint64_t>(i);
    std::string error;
    ASSERT_TRUE(library.Save(r, &error)) << error;
  }
  const auto files = library.Files();
  ASSERT_EQ(files.size(), RecordingLibrary::KEEP);
  std::string error;
  const auto newest = RecordingLibrary::Load(files.back(), error);
  ASSERT_TRUE(newest) << error;
  EXPECT_EQ(newest->seed, 11u);
  EXPECT_EQ(RecordingLibrary::Load(files.front(), error)->seed, 2u) << "the two oldest went";

  EXPECT_FALSE(RecordingLibrary::Load(dir.path, error));
  EXPECT_NE(error.find("not a recording file"), std::string::npos) << error;
  // The temporary stream is destroyed at the end of the statement, which closes the file before
  // Load opens it.
  std::ofstream(dir.path / "junk.nwreplay") << "junk";
  EXPECT_FALSE(RecordingLibrary::Load(dir.path / "junk.nwreplay", error));
  EXPECT_NE(error.find("junk.nwreplay: not a recording"), std::string::npos) << error;
}

}  // namespace

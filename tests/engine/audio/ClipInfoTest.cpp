/*
 * Checks how long nw::audio::ReadClipLength says a sound file is, and how it refuses one it cannot
 * read. The tests write small WAV and Ogg files into a temporary folder with the helpers of
 * AudioTestUtil.h, so the expected length is the number the file was built from. A good file must
 * give a length; a bad one must give none and fill the error string.
 */
#include <gtest/gtest.h>

#include "AudioTestUtil.h"
#include "audio/ClipInfo.h"

using namespace audiotest;

TEST(ClipInfo, WavLengthsFromTheirHeaders) {
  TempDir dir;
  // In each case seconds times rate is a whole number of frames, such as 0.3 * 22050 = 6615, so
  // the tolerance below does not have to hide rounding. The unsized case really holds 8820 frames,
  // or 17640 bytes, so a length worked out from the size in its header would be far too long.
  struct Case {
    const char* name;
    WavSpec spec;
  } cases[] = {
      {"mono16", {0.3, 22050, 1, 16}},
      {"stereo16", {1.25, 44100, 2, 16}},
      {"mono8", {0.5, 8000, 1, 8}},
      {"odd chunk before data", {0.2, 11025, 1, 16, true}},
      {"unsized data", {0.4, 22050, 1, 16, false, true}},
  };
  for (const auto& c : cases) {
    const auto file = dir.path / (std::string(c.name) + ".wav");
    WriteSineWav(file, c.spec);
    std::string error;
    auto len = nw::audio::ReadClipLength(file, error);
    ASSERT_TRUE(len) << c.name << ": " << error;
    EXPECT_NEAR(*len, c.spec.seconds, 1e-3) << c.name;
  }
}

TEST(ClipInfo, OggLengthsFromTheLastPage) {
  TempDir dir;
  std::string error;
  WriteOgg(dir.path / "v.ogg", false, 44100, 2.5);
  auto v = nw::audio::ReadClipLength(dir.path / "v.ogg", error);
  ASSERT_TRUE(v) << error;
  EXPECT_NEAR(*v, 2.5, 1e-4);
  // Opus counts 48 kHz granules whatever its input rate, minus the encoder's pre-skip.
  WriteOgg(dir.path / "o.opus", true, 16000, 1.5, 312);
  // The final page stands at 1.5 * 48000 + 312 = 72312. Taking off 312 and dividing by 48000 gives
  // 1.5, while dividing by the 16000 in the header would give about 4.5.
  auto o = nw::audio::ReadClipLength(dir.path / "o.opus", error);
  ASSERT_TRUE(o) << error;
  EXPECT_NEAR(*o, 1.5, 1e-4);
}

TEST(ClipInfo, BrokenFilesAreReportedNotTrusted) {
  TempDir dir;
  WriteSineWav(dir.path / "ok.wav");
  // Bytes of a valid file to cut from: RIFF, its size, WAVE and the "fmt " tag take 4 bytes each,
  // so the first 16 end just before the format chunk's size.
  const std::string whole = [&] {
    std::ifstream in(dir.path / "ok.wav", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "just some text, not a sound"},
      {"RIFF but not WAVE", "RIFF\x04\0\0\0AVI "},
      {"header cut before the format", whole.substr(0, 16)},
      {"Ogg of an unknown codec", OggPage(2, 0, 0, "\x80theora-ish")},
      {"Ogg cut inside its first page", std::string("OggS\0\2", 6)},
  };
  for (const auto& c : cases) {
    std::ofstream(dir.path / "bad", std::ios::binary | std::ios::trunc) << c.bytes;
    std::string error;
    EXPECT_FALSE(nw::audio::ReadClipLength(dir.path / "bad", error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  std::string error;
  EXPECT_FALSE(nw::audio::ReadClipLength(dir.path / "missing.wav", error));
  EXPECT_NE(error.find("missing.wav"), std::string::npos);
}

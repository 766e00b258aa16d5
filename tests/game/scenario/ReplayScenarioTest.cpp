// As a player would: a scripted run of a hard level until the hero falls, then `nightwick --replay` of the
// recording it kept shows the same run (the score the save banked, the hero where the run left it), and
// `nightwick replay export` writes a video that ffprobe reads as long as the run (and, without the video
// module beside the game, says the module is missing). A damaged recording is refused with a message.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "game/scenario/GameProcess.h"
#include "services/RecordingLibrary.h"
#include "support/TempDir.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

/// Runs left and right across the stage, jumping, until the level's enemies get the hero; then declines the
/// revive (Escape) and does nothing more, so the run ends on its result screen.
std::string Script() {
  std::map<int, std::vector<std::string>> at;
  for (int f = 30; f < 600; f += 80) {
    const char* key = (f / 80) % 2 ? "A" : "D";
    at[f].push_back(std::string("key down ") + key);
    at[f + 15].push_back("key down Space");
    at[f + 30].push_back("key up Space");
    at[f + 70].push_back(std::string("key up ") + key);
  }
  at[1500].push_back("key tap Escape");
  std::string s;
  for (const auto& [f, events] : at)
    for (const std::string& e : events) s += std::to_string(f) + " " + e + "\n";
  return s;
}

int Number(const std::string& text, const std::string& key) {
  const std::regex re("\"" + key + "\"\\s*:\\s*(-?[0-9]+)");
  std::smatch m;
  return std::regex_search(text, m, re) ? std::stoi(m[1]) : -1;
}

TEST(ReplayScenario, AReplayShowsTheSameRunAndExportsAsLongAVideo) {
  nwtest::TempDir dir;
  const fs::path data = dir.path / "data", script = dir.path / "run.txt";
  std::ofstream(script) << Script();
  const GameRun run = RunGameProcess("--headless --seed 3 --level 1 --frames 1700 --input '" +
                                         script.string() + "' --data-dir '" + data.string() + "'",
                                     HEADLESS_DRIVERS, 300, true);
  ASSERT_EQ(run.code, 0) << run.out;
  const GameRun save = RunGameProcess("save show --data-dir '" + data.string() + "'", "", 60, true);
  const int best = Number(save.out, "bestScore");
  ASSERT_GE(best, 0) << save.out;

  const auto files = nightwick::RecordingLibrary(data / "replays").Files();
  ASSERT_EQ(files.size(), 1u) << "the run kept its recording";
  std::string error;
  const auto rec = nightwick::RecordingLibrary::Load(files.back(), error);
  ASSERT_TRUE(rec) << error;
  EXPECT_EQ(rec->level, 1);
  EXPECT_GT(rec->steps.size(), 200u);
  EXPECT_LT(rec->steps.size(), 1500u) << "the run ended within the 30-second limit";
  EXPECT_EQ(rec->final.score, best) << "the recording ends with the banked score";

  // In a fresh data folder: nothing of the first run's save is needed.
  const fs::path other = dir.path / "other";
  const GameRun replay = RunGameProcess(
      "--headless --replay '" + files.back().string() + "' --data-dir '" + other.string() + "'",
      HEADLESS_DRIVERS, 300, false);
  ASSERT_EQ(replay.code, 0) << replay.out;
  char expected[160];
  std::snprintf(expected, sizeof expected,
                "replay: played as recorded; %zu steps, score %d, hero at (%.4f, %.4f)", rec->steps.size(),
                best, rec->final.heroX, rec->final.heroY);
  EXPECT_NE(replay.out.find(expected), std::string::npos) << replay.out << "\nexpected: " << expected;
  const GameRun untouched = RunGameProcess("save show --data-dir '" + other.string() + "'", "", 60, true);
  EXPECT_EQ(Number(untouched.out, "bestScore"), 0) << "a playback banks nothing";

  const fs::path video = dir.path / "run.webm";
  const GameRun exported = RunGameProcess("replay export '" + files.back().string() + "' '" + video.string() +
                                              "' --data-dir '" + other.string() + "'",
                                          HEADLESS_DRIVERS, 600, true);
  ASSERT_EQ(exported.code, 0) << exported.out;
  ASSERT_TRUE(fs::exists(video));
  FILE* p = popen(("ffprobe -v error -show_entries format=duration:stream=codec_name -of default=nw=1 '" +
                   video.string() + "'")
                      .c_str(),
                  "r");
  ASSERT_NE(p, nullptr);
  std::string probe;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) probe += buf;
  pclose(p);
  EXPECT_NE(probe.find("codec_name=vp8"), std::string::npos) << probe;
  EXPECT_NE(probe.find("codec_name=vorbis"), std::string::npos) << probe;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(probe, m, std::regex("duration=([0-9.]+)"))) << probe;
  EXPECT_NEAR(std::stod(m[1]), rec->Seconds(), 0.15) << "as long as the recorded run";

  // The game copied alone, without the video module that sits beside it: the export fails, naming the
  // module, and writes nothing.
  const fs::path alone = dir.path / "alone" / "nightwick", lost = dir.path / "lost.webm";
  fs::create_directories(alone.parent_path());
  fs::copy_file(GameExe(), alone);
  const GameRun unexported = RunGameProcess(
      "replay export '" + files.back().string() + "' '" + lost.string() + "' --data-dir '" + other.string() +
          "'",
      std::string(HEADLESS_DRIVERS) + " NW_ASSET_DIR='" + (GameExe().parent_path() / "assets").string() + "'",
      300, true, alone);
  EXPECT_EQ(unexported.code, 1) << unexported.out;
  EXPECT_NE(unexported.out.find("the video module nightwick-video.so is missing"), std::string::npos)
      << unexported.out;
  EXPECT_FALSE(fs::exists(lost));

  // One byte changed: refused, naming the file, and nothing played.
  std::string bytes;
  {
    std::ifstream in(files.back(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  bytes[bytes.size() / 2] ^= 0x01;
  const fs::path damaged = dir.path / "damaged.nwreplay";
  std::ofstream(damaged, std::ios::binary) << bytes;
  const GameRun refused =
      RunGameProcess("--headless --replay '" + damaged.string() + "' --data-dir '" + other.string() + "'",
                     HEADLESS_DRIVERS, 60, true);
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.out.find("damaged.nwreplay: damaged"), std::string::npos) << refused.out;
}

}  // namespace
}  // namespace scenario

// The result screen's replay thumbnail in the built game: the whole run of docs/screenshots/whole-run.txt
// ends on the result screen, whose playback card shows the run's final frame (not the black cover it
// starts with), as docs/screenshots/result-thumbnail.png does.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "game/scenario/GameProcess.h"
#include "nw/render/Image.h"
#include "support/TempDir.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

TEST(ScreenshotThumbnailTest, TheResultScreenShowsTheRunsFinalFrame) {
  ASSERT_TRUE(fs::exists(GameExe())) << GameExe();
  nwtest::TempDir dir;
  const std::string data = " --data-dir '" + (dir.path / "data").string() + "'";
  ASSERT_EQ(RunGameProcess("save import '" + (ScreenshotsDir() / "whole-run-save.json").string() + "'" + data,
                           HEADLESS_DRIVERS, 60, true)
                .code,
            0);
  const fs::path picture = dir.path / "result.png";
  const GameRun run = RunGameProcess("--headless --verbose --debug-keys --frames 610 --seed 6 --level 0" +
                                         data + " --input '" + (ScreenshotsDir() / "whole-run.txt").string() +
                                         "' --screenshot 600:'" + picture.string() + "'",
                                     HEADLESS_DRIVERS, 120, true);
  ASSERT_EQ(run.code, 0) << run.out;
  ASSERT_NE(run.out.find("UI_RESULT:SHOW_READY"), std::string::npos) << run.out;
  const nw::Image shot = nw::LoadImageRgb(picture);
  ASSERT_EQ(shot.width, 1136);
  // The card's picture (inside its frame, left of the result's rows), away from the playback button.
  std::set<std::tuple<int, int, int>> colours;
  int dark = 0, pixels = 0;
  for (int y = 282; y < 386; y += 2)
    for (int x = 132; x < 320; x += 2) {
      if (x > 186 && x < 266 && y > 294 && y < 374) continue;  // the playback button
      const nw::Rgb8 p = shot.At(x, y);
      colours.insert({p.r, p.g, p.b});
      ++pixels;
      if (p.r + p.g + p.b < 12) ++dark;
    }
  EXPECT_GT(colours.size(), 20u) << "a picture of the stage, not a flat cover";
  EXPECT_LT(dark * 4, pixels) << "not the black cover";
}

}  // namespace
}  // namespace scenario

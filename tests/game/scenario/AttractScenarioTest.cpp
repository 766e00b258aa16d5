// The attract mode in the built game, run headless as a player's idle machine would run it: forty
// seconds on the home screen bring the demo up in place of the menu, it plays (the hero moves, shadows
// come), the save is the same byte for byte afterwards, and a key (Escape too) brings the menu back
// without quitting.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/scenario/GameProcess.h"
#include "support/TempDir.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

/// Runs the game with `args` (headless drivers), capturing standard output and errors.
GameRun Game(const std::string& args) {
  return RunGameProcess(args, HEADLESS_DRIVERS, 120, true);
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Mean difference (0..255) of two screenshots' RGB over a rectangle; -1 when one cannot be read.
double Difference(const fs::path& a, const fs::path& b, SDL_Rect r) {
  SDL_Surface* raw[2] = {IMG_Load(a.c_str()), IMG_Load(b.c_str())};
  SDL_Surface* pic[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; ++i)
    if (raw[i]) {
      pic[i] = SDL_ConvertSurfaceFormat(raw[i], SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw[i]);
    }
  double sum = -1;
  if (pic[0] && pic[1] && pic[0]->w == pic[1]->w && pic[0]->h == pic[1]->h && r.x + r.w <= pic[0]->w &&
      r.y + r.h <= pic[0]->h) {
    sum = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        for (int c = 0; c < 3; ++c) {
          const auto at = [&](const SDL_Surface* s) {
            return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + c];
          };
          sum += std::abs(static_cast<int>(at(pic[0])) - static_cast<int>(at(pic[1])));
        }
    sum /= static_cast<double>(r.w) * r.h * 3;
  }
  for (SDL_Surface* s : pic)
    if (s) SDL_FreeSurface(s);
  return sum;
}

// Where the home screen's play button is drawn (designed 1136 x 640 screen), and the stage below the
// title the demo plays on.
constexpr SDL_Rect kPlayButton{420, 315, 295, 90};
constexpr SDL_Rect kStage{0, 240, 1136, 340};
// Frames of 1/60 s.
constexpr int kSecond = 60;

class AttractScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(GameExe())) << GameExe();
    // A player's save with something in it: coins, a best score, lifetime statistics.
    ASSERT_EQ(Game("--headless --frames 5 --data-dir '" + Data() + "'").code, 0);
    const fs::path file = tmp.path / "save.json";
    ASSERT_EQ(Game("save export '" + file.string() + "' --data-dir '" + Data() + "'").code, 0);
    nlohmann::json save = nlohmann::json::parse(Bytes(file));
    save["bestScore"] = 88;
    save["inventory"]["Money"] = 4321;
    save["history"]["Coin"] = 120;
    save["history"]["Shadow"] = 30;
    save["history"]["Killed"] = 4;
    std::ofstream(file) << save.dump(2);
    const GameRun imported = Game("save import '" + file.string() + "' --data-dir '" + Data() + "'");
    ASSERT_EQ(imported.code, 0) << imported.out;
    store = tmp.path / "data" / "preferences.txt";
    ASSERT_TRUE(fs::exists(store));
  }
  std::string Data() const { return (tmp.path / "data").string(); }
  std::string Shot(int frame, const char* name) const {
    return " --screenshot " + std::to_string(frame) + ":'" + (tmp.path / name).string() + "'";
  }
  fs::path Pic(const char* name) const { return tmp.path / name; }

  nwtest::TempDir tmp;
  fs::path store;
};

TEST_F(AttractScenarioTest, FortySecondsOnHomeShowTheDemoAndTheSaveStaysByteForByte) {
  const std::string before = Bytes(store);
  const GameRun run = Game("--headless --seed 1 --verbose --frames " + std::to_string(41 * kSecond) +
                           " --data-dir '" + Data() + "'" + Shot(25 * kSecond, "home.png") +
                           Shot(39 * kSecond, "demo39.png") + Shot(40 * kSecond, "demo40.png"));
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("Attract: demo started"), std::string::npos) << run.out;

  // The menu's play button is gone from where it was; the stage under the title is busy.
  EXPECT_GT(Difference(Pic("home.png"), Pic("demo40.png"), kPlayButton), 20.0);
  EXPECT_GT(Difference(Pic("demo39.png"), Pic("demo40.png"), kStage), 0.5) << "nothing moved in a second";
  EXPECT_EQ(Bytes(store), before) << "the save changed";
}

TEST_F(AttractScenarioTest, AKeyInTheDemoBringsTheMenuBackAndEscapeDoesNotQuit) {
  const fs::path script = tmp.path / "keys.txt";
  // Escape at 33 s, in the demo; then a key at 70 s, in the next one.
  std::ofstream(script) << 33 * kSecond << " key tap Escape\n" << 70 * kSecond << " key tap Space\n";
  const std::string before = Bytes(store);
  const GameRun run = Game("--headless --seed 2 --verbose --frames " + std::to_string(72 * kSecond) +
                           " --data-dir '" + Data() + "' --input '" + script.string() + "'" +
                           Shot(25 * kSecond, "home.png") + Shot(35 * kSecond, "back.png") +
                           Shot(68 * kSecond, "again.png") + Shot(71 * kSecond, "home-again.png"));
  ASSERT_EQ(run.code, 0) << run.out;
  ASSERT_TRUE(fs::exists(Pic("home-again.png"))) << "the game quit:\n" << run.out;
  EXPECT_LT(Difference(Pic("home.png"), Pic("back.png"), kPlayButton), 2.0)
      << "the menu is back after Escape";
  EXPECT_GT(Difference(Pic("home.png"), Pic("again.png"), kPlayButton), 20.0) << "idle again, the demo again";
  EXPECT_LT(Difference(Pic("home.png"), Pic("home-again.png"), kPlayButton), 2.0);
  EXPECT_EQ(Bytes(store), before);
}

}  // namespace
}  // namespace scenario

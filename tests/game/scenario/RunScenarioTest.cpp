// Runs of the game as a player plays them: the engine with every module the game's runner gives it,
// started from the home scene, driven by scripted input; and the built game driven from outside.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "actors/Foot.h"
#include "actors/HeroActor.h"
#include "app/GameScene.h"
#include "data/GameIdentity.h"
#include "game/app/AppFixture.h"
#include "game/scenario/GameProcess.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/input/Input.h"
#include "nw/physics/Rigidbody2D.h"
#include "nw/runner/Runner.h"
#include "runner/EngineModules.h"
#include "stage/PlatformBuilder.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using apptest::TempDir;

/// The built assets: NW_ASSET_DIR under ctest, else beside the game executable.
fs::path BuiltAssets() {
  if (const char* env = std::getenv("NW_ASSET_DIR"); env && *env) return env;
  return GameExe().parent_path() / "assets";
}

/// The game's engine in this process, as `nightwick --headless --level N --seed S --input ...` makes it.
class InProcessGame {
 public:
  InProcessGame(const fs::path& dataDir, int32_t level, uint64_t seed, const std::string& script) {
    apptest::ForgetProcessState();
    nw::EngineConfig cfg;
    cfg.contentDir = apptest::ContentDir();
    cfg.assetDir = BuiltAssets();
    cfg.headless = true;
    cfg.seeded = true;
    cfg.seed = seed;
    engine = std::make_unique<nw::Engine>(cfg);
    nw::RegisterEngineComponents(engine->Registry());
    nightwick::RegisterGameComponents(engine->Registry());
    nw::RunOptions opts;
    opts.headless = true;
    opts.seed = seed;
    opts.dataDir = dataDir.string();
    std::string error;
    ready = modules.Create(*engine, opts, nightwick::GameIdentity(), error);
    EXPECT_TRUE(ready) << error;
    if (!ready) return;
    if (!script.empty()) {
      EXPECT_TRUE(modules.input->LoadScriptText(script, &error)) << error;
    }
    engine->AddModule(std::make_unique<nightwick::LaunchOptions>()).startLevel = level;
    ready = engine->Scenes().LoadNow("Home", &error);
    EXPECT_TRUE(ready) << error;
  }
  ~InProcessGame() {
    if (ready) modules.Shutdown(*engine);
    apptest::ForgetProcessState();
    engine.reset();
    apptest::ForgetProcessState();
  }
  InProcessGame(const InProcessGame&) = delete;
  InProcessGame& operator=(const InProcessGame&) = delete;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
  }
  nightwick::HeroActor* Hero() const { return nightwick::HeroActor::ActiveHero(engine->GetWorld()); }
  bool Grounded() const {
    const nightwick::HeroActor* hero = Hero();
    const nightwick::Foot* foot = hero ? hero->_foot.Get() : nullptr;
    return foot && foot->OnGround();
  }

  std::unique_ptr<nw::Engine> engine;
  nw::EngineModules modules;
  bool ready = false;
};

class RunScenarioTest : public ::testing::Test {
 protected:
  TempDir dir;
};

// Level 0 with seed 1 starts the hero on the right end of a platform of the second shown row, with open
// sky above. Running left and jumping twice brings it onto the left platform of the next row up.
TEST_F(RunScenarioTest, KeyboardRunAndDoubleJumpLandOnTheRowAbove) {
  InProcessGame game(dir.path / "data", 0, 1,
                     "60 key down A\n"
                     "78 key tap Space 2\n"
                     "96 key tap Space 2\n"
                     "121 key up A\n");
  ASSERT_TRUE(game.ready);
  game.Frames(59);
  nightwick::HeroActor* hero = game.Hero();
  ASSERT_NE(hero, nullptr) << "the run did not start";
  ASSERT_TRUE(hero->IsAlive());
  ASSERT_TRUE(game.Grounded());
  const nw::Vec3 start = hero->Object().Position();

  int mostJumps = 0;
  bool leftTheGround = false;
  for (int f = 59; f < 170; ++f) {
    game.Frames(1);
    mostJumps = std::max(mostJumps, hero->JumpCounter());
    leftTheGround = leftTheGround || !game.Grounded();
  }
  const nw::Vec3 end = hero->Object().Position();
  EXPECT_TRUE(leftTheGround);
  EXPECT_EQ(mostJumps, 2) << "the second press is the air jump";
  EXPECT_TRUE(game.Grounded()) << "standing again at (" << end.x << ", " << end.y << ")";
  EXPECT_EQ(hero->JumpCounter(), 0);
  EXPECT_LT(end.x, start.x - 1.0f) << "ran left";
  // One row is 0.65 high; standing heights are exact up to the contact slop.
  EXPECT_NEAR(end.y - start.y, 0.65f, 0.05f) << "from y " << start.y << " to " << end.y;
}

struct DeviceCase {
  const char* name;
  const char* script;  ///< runs right and jumps from frame 60
};

void PrintTo(const DeviceCase& c, std::ostream* os) {
  *os << c.name;
}

class DeviceSteering : public RunScenarioTest, public ::testing::WithParamInterface<DeviceCase> {};

// The pad reads the keyboard, a controller (stick and south button) and the on-screen touch areas
// (lower-left quarter to run, lower-right to jump) alike.
TEST_P(DeviceSteering, RunsRightAndJumps) {
  InProcessGame game(dir.path / "data", 3, 2, GetParam().script);
  ASSERT_TRUE(game.ready);
  game.Frames(59);
  nightwick::HeroActor* hero = game.Hero();
  ASSERT_TRUE(hero && hero->IsAlive());
  const float startX = hero->Object().Position().x;
  int mostJumps = 0;
  for (int f = 59; f < 84; ++f) {
    game.Frames(1);
    mostJumps = std::max(mostJumps, hero->JumpCounter());
  }
  EXPECT_GT(hero->Object().Position().x, startX + 0.3f) << "ran right";
  EXPECT_GE(mostJumps, 1) << "jumped";
  EXPECT_EQ(hero->Object().LocalScale().x, 1) << "faces right";
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceSteering,
    ::testing::Values(DeviceCase{"Keyboard", "60 key down Right\n66 key tap Up 2\n80 key up Right\n"},
                      DeviceCase{"Controller",
                                 "60 pad axis leftx 1\n66 pad down south\n68 pad up south\n"
                                 "80 pad axis leftx 0\n"},
                      DeviceCase{"Touch",
                                 "60 touch down 1 300 560\n66 touch down 2 1000 560\n"
                                 "68 touch up 2\n80 touch up 1\n"}),
    [](const ::testing::TestParamInfo<DeviceCase>& p) { return std::string(p.param.name); });

/// Runs the built game with `args` under the environment `env` (assignments or an `env -u ...` prefix),
/// keeping its log; ended after 60 seconds at most.
GameRun RunGameWith(const std::string& env, const std::string& args) {
  return RunGameProcess(args, env, 60, true);
}

/// Runs the built game headless with `args`, keeping its log.
GameRun RunGame(const std::string& args) {
  return RunGameWith(HEADLESS_DRIVERS, args);
}

// Without a display the game used to run on SDL's offscreen driver, showing nothing and never ending;
// without a sound device the sound library printed eight lines of its own.
TEST_F(RunScenarioTest, NoDisplayEndsWithTheReasonAndNoSoundDeviceIsOneLine) {
  const std::string data = " --data-dir '" + (dir.path / "data").string() + "'";
  GameRun run = RunGameWith("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy",
                            "--frames 600" + data);
  EXPECT_EQ(run.code, 1) << run.out;
  EXPECT_NE(run.out.find("no display to open a window on"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("--headless"), std::string::npos) << run.out;

  // A device name that exists nowhere: the sound library fails on every machine.
  run = RunGameWith("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa AUDIODEV=nw-no-such-device",
                    "--frames 5" + data);
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(Occurrences(run.out, "\n"), 1u) << run.out;
  EXPECT_NE(run.out.find("no sound device"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("ALSA lib"), std::string::npos) << run.out;
}

// A bad input script is reported once, in printable text; a folder is not a script.
TEST_F(RunScenarioTest, InputScriptProblemsAreReportedOnceAndPrintable) {
  const std::string data = " --data-dir '" + (dir.path / "data").string() + "'";
  GameRun run = RunGame("--headless --frames 5 --input '" + dir.path.string() + "'" + data);
  EXPECT_EQ(run.code, 1) << run.out;
  EXPECT_EQ(Occurrences(run.out, "a folder, not an input script"), 1u) << run.out;

  const fs::path binary = dir.path / "binary.txt";
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(255 - i);
  std::ofstream(binary, std::ios::binary) << bytes;
  run = RunGame("--headless --frames 5 --input '" + binary.string() + "'" + data);
  EXPECT_EQ(run.code, 1) << run.out;
  EXPECT_EQ(Occurrences(run.out, "binary.txt:1: expected a frame number"), 1u) << run.out;
  for (char c : run.out)
    EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f))
        << "raw byte " << static_cast<int>(static_cast<unsigned char>(c));
}

struct PlayCase {
  const char* name;
  const char* script;  ///< plays from the home menu: play, the locked hard stage 1, then stage 0
};

void PrintTo(const PlayCase& c, std::ostream* os) {
  *os << c.name;
}

class HomeToStage : public RunScenarioTest, public ::testing::WithParamInterface<PlayCase> {};

// Home: the play button (the key focus) opens the stage select, whose first entry (stage 0) has the
// focus; the hard stage 1 below it is locked on a fresh save, so neither a press on it nor a move down
// reaches it, and the normal stage 0 starts.
TEST_P(HomeToStage, AHardStageIsLockedAndANormalOneStarts) {
  ASSERT_TRUE(fs::exists(GameExe())) << GameExe();
  const fs::path script = dir.path / "input.txt";
  std::ofstream(script) << GetParam().script;
  const fs::path shot = dir.path / "run.png";
  const GameRun run =
      RunGame("--headless --verbose --frames 110 --seed 4 --data-dir '" + (dir.path / "data").string() +
              "' --input '" + script.string() + "' --screenshot 109:'" + shot.string() + "'");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("UI_UNKNOWN:SHOW_READY"), std::string::npos) << "the stage select opened\n"
                                                                      << run.out;
  EXPECT_EQ(run.out.find("Select Level: 1"), std::string::npos) << "the locked stage started\n" << run.out;
  EXPECT_NE(run.out.find("Select Level: 0"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("GameScene: level 0, stage 0, normal"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Event.Hero.Born"), std::string::npos) << "the hero of the run was born";
  EXPECT_TRUE(fs::exists(shot));
}

// Home's play button is at (568, 360); stage 0's normal entry at (178, 380), its hard one at (178, 480).
INSTANTIATE_TEST_SUITE_P(
    Devices, HomeToStage,
    ::testing::Values(PlayCase{"Mouse",
                               "10 mouse down 568 360\n12 mouse up\n40 mouse down 178 480\n42 mouse up\n"
                               "50 mouse down 178 380\n52 mouse up\n"},
                      PlayCase{
                          "Touch",
                          "10 touch down 1 590 370\n12 touch up 1\n40 touch down 1 170 470\n42 touch up 1\n"
                          "50 touch down 2 190 390\n52 touch up 2\n"},
                      PlayCase{"Keys", "10 key tap Return\n40 key tap Down\n45 key tap Space\n"},
                      PlayCase{"Controller",
                               "10 pad down south\n11 pad up south\n40 pad down dpdown\n41 pad up dpdown\n"
                               "45 pad down south\n46 pad up south\n"}),
    [](const ::testing::TestParamInfo<PlayCase>& p) { return std::string(p.param.name); });

// --level of a level without a stage opened an empty dark screen; --level-file plays a map from anywhere
// after checking it, and a broken one is refused with the rule it breaks.
TEST_F(RunScenarioTest, LevelOptionsRefuseWhatCannotBePlayed) {
  ASSERT_TRUE(fs::exists(GameExe())) << GameExe();
  const std::string data = " --data-dir '" + (dir.path / "data").string() + "'";
  GameRun run = RunGame("--headless --frames 5 --level 8" + data);
  EXPECT_EQ(run.code, 2) << run.out;
  EXPECT_NE(run.out.find("--level 8: no such level (levels 0 to 7 and 100 have a stage)"), std::string::npos)
      << run.out;

  // Twelve cells by two rows and a ground line, all empty.
  std::string cells = "0";
  for (int i = 1; i < 36; ++i) cells += ",0";
  const fs::path broken = dir.path / "broken.json";
  std::ofstream(broken) << R"({"width":12,"height":3,"tilewidth":24,"tileheight":32,"layers":[)"
                        << R"({"name":"00-terrain","width":12,"height":3,"data":[)" << cells << "]}]}";
  run = RunGame("--headless --frames 5 --level-file '" + broken.string() + "'" + data);
  EXPECT_EQ(run.code, 2) << run.out;
  EXPECT_NE(run.out.find("breaks a rule of docs/levels.md: ground and start: the ground is open"),
            std::string::npos)
      << run.out;

  const fs::path level = apptest::ContentDir() / "levels" / "Level1.json";
  run = RunGame("--headless --verbose --frames 20 --level-file '" + level.string() + "'" + data);
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("GameScene: level 0, stage 0, normal"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Event.Hero.Born"), std::string::npos) << run.out;
}

TEST_F(RunScenarioTest, AClickBesideThePlayButtonStaysHome) {
  const fs::path script = dir.path / "input.txt";
  std::ofstream(script) << "10 mouse down 200 360\n12 mouse up\n";
  const GameRun run = RunGame("--headless --verbose --frames 40 --seed 4 --data-dir '" +
                              (dir.path / "data").string() + "' --input '" + script.string() + "'");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out.find("GameScene:"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("UI_UNKNOWN:SHOW_READY"), std::string::npos) << "no stage select\n" << run.out;
}

}  // namespace
}  // namespace scenario

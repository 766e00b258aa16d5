// The engine takes every name from the game's identity: the data folder, an install's share folder, the
// window title and the screenshots.
#include <gtest/gtest.h>

#include <SDL.h>

#include <regex>

#include "nw/core/Content.h"
#include "nw/core/Engine.h"
#include "nw/platform/Platform.h"
#include "nw/render/Renderer.h"
#include "runner/EngineModules.h"
#include "runner/Screenshots.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using nwtest::ScopedEnv;
using nwtest::TempDir;

TEST(Identity, NamesTheDataFolderAndTheWindow) {
  TempDir tmp;
  ScopedEnv home("XDG_DATA_HOME", tmp.path.c_str());
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  nw::Engine engine;
  nw::RunOptions opts;  // a window, so that it has a title
  nw::EngineModules modules;
  std::string error;
  ASSERT_TRUE(modules.Create(engine, opts, {"demo-app", "demo-data", "Demo Window"}, error)) << error;
  EXPECT_EQ(modules.platform->DataDir(), tmp.path / "demo-data");
  EXPECT_EQ(modules.UserFolder(), tmp.path / "demo-data");
  EXPECT_TRUE(fs::is_directory(tmp.path / "demo-data"));
  ASSERT_TRUE(modules.renderer->Window()) << SDL_GetError();
  EXPECT_STREQ(SDL_GetWindowTitle(modules.renderer->Window()), "Demo Window");
  modules.Shutdown(engine);
}

TEST(Identity, WindowTitleFallsBackToTheName) {
  TempDir tmp;
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  nw::Engine engine;
  nw::RunOptions opts;
  opts.dataDir = tmp.path.string();
  nw::EngineModules modules;
  std::string error;
  ASSERT_TRUE(modules.Create(engine, opts, {"demo-app", "demo-data", ""}, error)) << error;
  ASSERT_TRUE(modules.renderer->Window()) << SDL_GetError();
  EXPECT_STREQ(SDL_GetWindowTitle(modules.renderer->Window()), "demo-app");
  modules.Shutdown(engine);
}

TEST(Identity, InstalledAssetsAreFoundInTheProgramsShareFolder) {
  TempDir tmp;
  ScopedEnv assets("NW_ASSET_DIR", nullptr);
  fs::create_directories(tmp.path / "bin");
  fs::create_directories(tmp.path / "share" / "demo-data" / "assets");
  const fs::path exe = tmp.path / "bin" / "demo-app";
  EXPECT_EQ(nw::Content::Discover(exe, "demo-data").AssetDir(),
            fs::weakly_canonical(tmp.path / "share" / "demo-data" / "assets"));
  // Another program's share folder is not ours; without a folder none is looked at.
  EXPECT_EQ(nw::Content::Discover(exe, "other").AssetDir(),
            fs::weakly_canonical(tmp.path / "bin" / "assets"));
  EXPECT_EQ(nw::Content::Discover(exe, "").AssetDir(), fs::weakly_canonical(tmp.path / "bin" / "assets"));
}

TEST(Identity, AnInstalledProgramReadsItsInstalledContentBeforeTheSourceTree) {
  // The build machine still has the source tree the program was built from; an installed copy must
  // not read that (perhaps newer) content instead of its own.
  TempDir tmp;
  ScopedEnv content("NW_CONTENT_DIR", nullptr);
  fs::create_directories(tmp.path / "bin");
  fs::create_directories(tmp.path / "share" / "demo-data" / "content" / "scenes");
  EXPECT_EQ(nw::Content::Discover(tmp.path / "bin" / "demo-app", "demo-data").ContentDir(),
            fs::weakly_canonical(tmp.path / "share" / "demo-data" / "content"));
}

TEST(Identity, AProgramFoundOnThePathLooksBesideItselfNotInTheWorkingFolder) {
  // A shell that finds the program on PATH passes only its bare name.
  TempDir tmp;
  ScopedEnv assets("NW_ASSET_DIR", nullptr);
  const fs::path before = fs::current_path();
  fs::current_path(tmp.path);
  const fs::path found = nw::Content::Discover("demo-app", "demo-data").AssetDir();
  fs::current_path(before);
  const fs::path self = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(found, fs::weakly_canonical(self.parent_path() / "assets"));
}

TEST(Identity, ScreenshotsAreNamedAfterTheProgram) {
  const std::string name = nw::UserScreenshotName("demo-app", 1'700'000'000);
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(demo-app-\d{8}-\d{6}\.png)"))) << name;
}

TEST(Identity, RunGameRefusesAProgramWithoutANameOrADataFolder) {
  std::string arg0 = "demo-app";
  char* argv[] = {arg0.data(), nullptr};
  nw::GameHooks hooks;
  hooks.identity = {"demo-app", "", "Demo"};
  EXPECT_EQ(nw::RunGame(1, argv, hooks), 2);
  hooks.identity = {"", "demo-data", "Demo"};
  EXPECT_EQ(nw::RunGame(1, argv, hooks), 2);
}

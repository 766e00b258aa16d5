/*
 * Tests Platform without a window or the real environment. Quiet builds a config with a fixed
 * resource folder and a fake environment, and each test changes only the fields it is about. The
 * folder tests compare resolved paths and touch the disk only inside a TempDir. The event tests
 * hand made-up SDL events to HandleEvent and check the listeners, the state flags and finally the
 * engine's own quit flag.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include "support/TempDir.h"

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>

#include "nw/platform/Platform.h"

namespace fs = std::filesystem;

namespace {

using Env = std::map<std::string, std::string>;

// Takes a copy of the map, so the returned function stays valid on its own. An absent key gives
// nullopt and an empty value gives an empty string, which lets the XDG cases tell unset from
// empty.
std::function<std::optional<std::string>(const std::string&)> FakeEnv(Env env) {
  return [env](const std::string& k) -> std::optional<std::string> {
    auto it = env.find(k);
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
}

// The home and resource paths need not exist: tests using them as they are only compare paths.
// Tests that write replace them with a TempDir.
nw::PlatformConfig Quiet(Env env = {{"HOME", "/home/pat"}}) {
  nw::PlatformConfig c;
  c.appFolder = "demo-app";
  c.ignoreSdlLocales = true;
  c.getEnv = FakeEnv(std::move(env));
  c.resourceDir = "/opt/res";
  return c;
}

using nwtest::TempDir;

SDL_Event WindowEvent(SDL_WindowEventID id) {
  // Zeroing the whole union first keeps the fields that are not set here from holding stray
  // values.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  return e;
}
SDL_Event Event(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

}  // namespace

// ---- Data folder ----

TEST(DataDir, FollowsTheXdgRule) {
  struct Case {
    Env env;
    std::optional<fs::path> override;
    fs::path expected;
  } cases[] = {
      {{{"HOME", "/home/pat"}}, std::nullopt, "/home/pat/.local/share/demo-app"},
      {{{"HOME", "/home/pat"}, {"XDG_DATA_HOME", "/data/pat"}}, std::nullopt, "/data/pat/demo-app"},
      {{{"HOME", "/home/pat"}, {"XDG_DATA_HOME", ""}}, std::nullopt, "/home/pat/.local/share/demo-app"},
      // A relative XDG_DATA_HOME is not valid and is ignored.
      {{{"HOME", "/home/pat"}, {"XDG_DATA_HOME", "rel/data"}},
       std::nullopt,
       "/home/pat/.local/share/demo-app"},
      // --data-dir is used as it is, without the app folder appended.
      {{{"HOME", "/home/pat"}, {"XDG_DATA_HOME", "/data/pat"}}, fs::path("/tmp/run-1"), "/tmp/run-1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nw::Platform::ResolveDataDir("demo-app", FakeEnv(c.env), c.override), c.expected);

  // Without HOME the account's home folder is asked; the rule below it stays the same.
  const fs::path noHome = nw::Platform::ResolveDataDir("demo-app", FakeEnv({}), std::nullopt);
  // The answer depends on the account running the test and may be empty, so only the last path
  // component is checked, and only if there is one.
  if (!noHome.empty()) {
    EXPECT_EQ(noHome.filename(), "demo-app");
  }
}

TEST(DataDir, IsNamedByTheProgramAndMissingWithoutAName) {
  auto cfg = Quiet();
  cfg.appFolder = "other-game";
  EXPECT_EQ(nw::Platform(cfg).DataDir(), fs::path("/home/pat/.local/share/other-game"));

  cfg.appFolder.clear();
  const nw::Platform unnamed(cfg);
  EXPECT_TRUE(unnamed.DataDir().empty()) << "never the user's data home itself";
  std::string error;
  EXPECT_FALSE(unnamed.EnsureDataDir(&error));
  EXPECT_NE(error.find("named none"), std::string::npos) << error;

  cfg.dataDir = "/tmp/run-2";  // --data-dir needs no name
  EXPECT_EQ(nw::Platform(cfg).DataDir(), fs::path("/tmp/run-2"));
}

TEST(DataDir, IsCreatedOnDemandForTheOwnerOnly) {
  TempDir tmp;
  // HOME points at a different place, so finding the folder under tmp proves that XDG_DATA_HOME
  // was used.
  auto cfg = Quiet({{"HOME", "/nowhere"}, {"XDG_DATA_HOME", tmp.path.string()}});
  nw::Platform p(cfg);
  EXPECT_EQ(p.DataDir(), tmp.path / "demo-app");
  EXPECT_FALSE(fs::exists(p.DataDir()));  // nothing is made until it is needed
  std::string error;
  auto dir = p.EnsureDataDir(&error);
  ASSERT_TRUE(dir) << error;
  EXPECT_TRUE(fs::is_directory(*dir));
  struct stat st {};
  ASSERT_EQ(stat(dir->c_str(), &st), 0);
  // The mask drops the file type bits. What remains must be 0700: full access for the owner, none
  // for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(p.EnsureDataDir());  // again: already there
}

TEST(DataDir, ReportsAFolderThatCannotBeMade) {
  TempDir tmp;
  // A plain file stands where a parent folder is needed, so creation fails whatever rights the
  // user running the test has.
  std::ofstream(tmp.path / "file") << "x";
  auto cfg = Quiet();
  cfg.dataDir = tmp.path / "file" / "below";
  nw::Platform p(cfg);
  std::string error;
  EXPECT_FALSE(p.EnsureDataDir(&error));
  EXPECT_NE(error.find("below"), std::string::npos);
}

TEST(DataDir, FilesMayNotClimbOut) {
  nw::Platform p(Quiet());
  EXPECT_EQ(p.DataFile("saves/a.json"), fs::path("/home/pat/.local/share/demo-app/saves/a.json"));
  EXPECT_FALSE(p.DataFile("../evil"));
  // This one starts inside the folder but resolves to ../evil, so looking only at the first
  // component would not catch it.
  EXPECT_FALSE(p.DataFile("a/../../evil"));
  EXPECT_FALSE(p.DataFile("/etc/passwd"));
  EXPECT_FALSE(p.DataFile(""));
  EXPECT_EQ(p.ResourceFile("content/x.json"), fs::path("/opt/res/content/x.json"));
  EXPECT_FALSE(p.ResourceFile("../x"));
}

TEST(ResourceDir, IsNextToTheExecutableOrInTheSharedPrefix) {
  TempDir tmp;
  fs::create_directories(tmp.path / "bin");
  fs::create_directories(tmp.path / "share" / "demo-app");
  auto cfg = Quiet();
  // Quiet sets a fixed resource folder. It has to be cleared before the place of the executable
  // can decide.
  cfg.resourceDir.reset();
  cfg.executable = tmp.path / "bin" / "demo-app";
  // Canonical form is compared because a path built from the bin folder may still contain dot
  // segments.
  EXPECT_EQ(fs::weakly_canonical(nw::Platform(cfg).ResourceDir()), tmp.path / "share" / "demo-app");
  cfg.appFolder = "other-game";  // the share folder is the program's own
  EXPECT_EQ(nw::Platform(cfg).ResourceDir(), tmp.path / "bin");
  cfg.appFolder = "demo-app";
  // The share folder from above still exists, so this shows that content beside the executable
  // wins over it.
  fs::create_directories(tmp.path / "bin" / "content");
  EXPECT_EQ(nw::Platform(cfg).ResourceDir(), tmp.path / "bin");
}

TEST(Platform, VersionAndDeviceKind) {
  EXPECT_STREQ(nw::Platform::Version(), NW_VERSION);
  auto cfg = Quiet();
  cfg.mobile = true;
  nw::Platform p(cfg);
  EXPECT_TRUE(p.IsMobile());
  p.SetMobileOverride(false);
  EXPECT_FALSE(p.IsMobile());
}

// ---- Notifications ----

TEST(PlatformEvents, FocusBackgroundAndQuitReachListeners) {
  nw::Platform p(Quiet());
  std::vector<std::string> heard;
  p.OnFocusChanged([&](bool f) { heard.push_back(f ? "focus" : "blur"); });
  p.OnBackground([&](bool b) { heard.push_back(b ? "background" : "foreground"); });
  p.OnQuitRequested([&] { heard.push_back("quit"); });

  EXPECT_TRUE(p.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
  // The repeat still counts as handled, though the listener stays silent because the focus did not
  // change.
  EXPECT_TRUE(p.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));  // repeated: no second call
  EXPECT_FALSE(p.HasFocus());
  EXPECT_TRUE(p.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));
  EXPECT_TRUE(p.HandleEvent(Event(SDL_APP_WILLENTERBACKGROUND)));
  EXPECT_TRUE(p.InBackground());
  EXPECT_TRUE(p.HandleEvent(Event(SDL_APP_DIDENTERFOREGROUND)));
  // Events the platform has no use for return false and leave no entry in the heard list.
  EXPECT_FALSE(p.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MOVED)));
  EXPECT_FALSE(p.HandleEvent(Event(SDL_KEYDOWN)));
  EXPECT_FALSE(p.QuitRequested());
  EXPECT_TRUE(p.HandleEvent(Event(SDL_QUIT)));
  EXPECT_TRUE(p.QuitRequested());
  EXPECT_EQ(heard, (std::vector<std::string>{"blur", "focus", "background", "foreground", "quit"}));
}

TEST(PlatformEvents, ListenersMayRemoveThemselvesAndOthersWhileCalled) {
  nw::Platform p(Quiet());
  int a = 0, b = 0, c = 0;
  // Declared before the listeners, since the first one captures both connections by reference and
  // cuts them while it is being called.
  nw::Connection idA, idB;
  idA = p.OnFocusChanged([&](bool) {
    ++a;
    idA.Disconnect();
    idB.Disconnect();
    p.OnFocusChanged([&](bool) { ++c; });  // hears only later changes
  });
  idB = p.OnFocusChanged([&](bool) { ++b; });
  // On this change the first listener runs, removes itself and the second, and adds a third that
  // must not be called yet. The next change reaches only the third, so the counts end at 1, 0 and
  // 1.
  p.NotifyFocus(false);
  p.NotifyFocus(true);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 1);
}

TEST(PlatformEvents, TerminationIsAQuitAndStopsTheEngine) {
  nw::Engine engine;
  // The engine takes ownership of the module; the reference serves to feed it events directly.
  auto& p = engine.AddModule(std::make_unique<nw::Platform>(Quiet()));
  int quits = 0;
  p.OnQuitRequested([&] { ++quits; });
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(engine.QuitRequested());
  p.HandleEvent(Event(SDL_APP_TERMINATING));
  EXPECT_EQ(quits, 1);
  // Listeners hear the termination at once, while the engine's flag is checked after its next
  // frame.
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(engine.QuitRequested());
}

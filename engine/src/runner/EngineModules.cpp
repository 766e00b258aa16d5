#include "runner/EngineModules.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "nw/anim/Animation.h"
#include "nw/audio/Audio.h"
#include "nw/core/Engine.h"
#include "nw/core/Log.h"
#include "nw/input/Input.h"
#include "nw/physics/Physics.h"
#include "nw/platform/Platform.h"
#include "nw/prefs/PreferenceStore.h"
#include "nw/render/Camera.h"
#include "nw/render/Renderer.h"
#include "nw/tween/Tweens.h"
#include "nw/ui/EventSystem.h"

#ifdef __EMSCRIPTEN__
#include "nw/platform/WebPage.h"
#endif

namespace nw {

namespace {
constexpr const char* kWindowWidthKey = "ENGINE.WINDOW.WIDTH";
constexpr const char* kWindowHeightKey = "ENGINE.WINDOW.HEIGHT";

/// Sends the process's standard error to nowhere while it lives: the sound and display libraries write
/// their own lines there when they find no device, and the runner says it once in its own words.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// SDL falls back on these when it finds no display; they draw nowhere, so a window on them is a game
// nobody sees that never ends. Only a run that asks for one by name (SDL_VIDEODRIVER) gets it.
bool DrawsNowhere(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                    std::strcmp(driver, "evdev") == 0);
}

/// Whether a window can be shown; otherwise false with the reason. When it can, SDL's video stays
/// started for the caller to quit once the window holds it: starting it again would connect to the
/// display and parse its input method's compose table a second time (about 30 ms of CPU a start).
bool DisplayAvailable(std::string& error) {
  int failed = 0;
  {
    const QuietStderr quiet;  // the display libraries' own complaints while SDL looks for one
    failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (failed != 0) {
    error = std::string("no display: ") + SDL_GetError() + " (run with a display, or with --headless)";
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool ok = !DrawsNowhere(driver) || (asked && *asked);
  if (!ok)
    error = std::string(
                "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set; SDL found only ") +
            "its '" + driver + "' driver); run with a display, or with --headless";
  if (!ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}

/// Quits SDL's video once when it goes, if it was kept started.
struct KeptVideo {
  bool kept = false;
  ~KeptVideo() {
    if (kept) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

void DrawPhysicsShapes(Renderer& r, const Physics& physics) {
  const Camera* cam = r.MainCamera();
  if (!cam) return;
  const PhysicsDebugShapes shapes = physics.DebugShapes();
  for (const auto& s : shapes.segments) r.DrawLine(cam->WorldToScreen(s.a), cam->WorldToScreen(s.b), s.color);
  const float pxPerUnit = r.ScreenHeight() / (2 * cam->OrthographicSize());
  for (const auto& c : shapes.circles)
    r.DrawCircle(cam->WorldToScreen(c.center), c.radius * pxPerUnit, c.color);
}
}  // namespace

bool EngineModules::Create(Engine& engine, const RunOptions& opts, const AppIdentity& identity,
                           std::string& error) {
  // Before anything else opens: without a display the run ends at once with the reason.
  KeptVideo video;  // held until the renderer's window holds it too
  if (!opts.headless && !(video.kept = DisplayAvailable(error))) return false;
  PlatformConfig pc;
  pc.appFolder = identity.dataFolder;
  if (!opts.dataDir.empty()) pc.dataDir = std::filesystem::path(opts.dataDir);
  if (opts.forceTouch) pc.mobile = true;
  platform = &engine.AddModule(std::make_unique<Platform>(pc));

  std::string dirError;
  if (auto dir = platform->EnsureDataDir(&dirError)) {
    userFolder_ = *dir;
  } else {
    // Without a data folder the game still runs; nothing it saves outlives the process.
    std::fprintf(stderr, "warning: no data folder (%s); progress will not be saved\n", dirError.c_str());
    userFolder_ = std::filesystem::temp_directory_path();
  }
  prefs = &engine.AddModule(PreferenceStore::Open(*platform));
#ifdef __EMSCRIPTEN__
  // A browser keeps the data folder in memory; every flush is copied to its IndexedDB.
  prefs->OnFlushed([] { web::SyncPersistentFiles(); });
#endif
  if (!prefs->LoadReport().empty()) std::fprintf(stderr, "warning: %s\n", prefs->LoadReport().c_str());

  input = &engine.AddModule(std::make_unique<Input>());
  input->SetPollEvents(!opts.headless);
  if (opts.forceTouch) input->SetPhoneOverride(true);
  if (!opts.inputScript.empty() && !input->LoadScript(opts.inputScript, &error)) return false;

  physics = &engine.AddModule(std::make_unique<Physics>());
  animation = &engine.AddModule(std::make_unique<Animation>());
  tweens = &engine.AddModule(std::make_unique<Tweens>(engine));

  AudioConfig ac;
  ac.backend = opts.headless ? AudioBackendKind::Silent : AudioBackendKind::Mixer;
  ac.startPaused = true;  // the game lifts the pause once it has started up
  if (ac.backend == AudioBackendKind::Mixer && !opts.verbose) {
    std::unique_ptr<Audio> made;
    {
      const QuietStderr quiet;
      made = std::make_unique<Audio>(engine, ac);
    }
    if (made->IsSilent()) {
      const char* why = SDL_GetError();
      std::fprintf(stderr, "%s: no sound device (%s); playing without sound\n", identity.name.c_str(),
                   why && *why ? why : "none found");
    }
    audio = &engine.AddModule(std::move(made));
  } else {
    audio = &engine.AddModule(std::make_unique<Audio>(engine, ac));
  }

  RendererConfig rc;
  rc.window = !opts.headless;
  rc.fullscreen = opts.fullscreen;
  rc.driver = opts.renderer == "software" ? RenderDriver::Software
              : opts.renderer == "gpu"    ? RenderDriver::Gpu
                                          : RenderDriver::Auto;
  rc.title = identity.windowTitle.empty() ? identity.name : identity.windowTitle;
  if (rc.window && prefs->HasKey(kWindowWidthKey)) {
    rc.windowWidth = std::max(320, prefs->GetInt(kWindowWidthKey, rc.windowWidth));
    rc.windowHeight = std::max(180, prefs->GetInt(kWindowHeightKey, rc.windowHeight));
  }
  renderer = &engine.AddModule(std::make_unique<Renderer>(engine, rc));
  if (!renderer->IsReady()) {
    error = std::string("cannot create the ") + (rc.window ? "window" : "offscreen renderer") + ": " +
            SDL_GetError();
    return false;
  }
  input->SetScreenSize(renderer->ScreenWidth(), renderer->ScreenHeight());
  // UI after the renderer: its canvases draw in the renderer's overlay pass.
  ui = &engine.AddModule(std::make_unique<ui::EventSystem>(engine));
  renderer->SetAutoDraw(!opts.headless);

  debugShapes_ = opts.debugPhysics;
  renderer->AddOverlayPass(
      [this](Renderer& r) {
        if (debugShapes_) DrawPhysicsShapes(r, *physics);
      },
      1 << 20);

  input->AddEventListener([this, &engine](const SDL_Event& e) {
    renderer->HandleEvent(e);
    platform->HandleEvent(e);
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      if (e.key.keysym.scancode == SDL_SCANCODE_F3) debugShapes_ = !debugShapes_;
      if (e.key.keysym.scancode == SDL_SCANCODE_F12 && onScreenshotKey) onScreenshotKey();
    }
    if (e.type == SDL_QUIT) engine.Quit();
  });
  platform->OnBackground([this](bool background) {
    audio->SetPaused(background);
    if (background) prefs->Flush();
  });
  platform->OnQuitRequested([this] { prefs->Flush(); });
  return true;
}

void EngineModules::Shutdown(Engine&) {
  if (renderer && renderer->HasWindow() && prefs) {
    const Vec2 size = renderer->WindowSize();
    prefs->SetInt(kWindowWidthKey, static_cast<int>(size.x));
    prefs->SetInt(kWindowHeightKey, static_cast<int>(size.y));
  }
  if (prefs && !prefs->ReadOnly()) {  // a read-only store said so when it opened
    std::string error;
    if (!prefs->Flush(&error))
      std::fprintf(stderr, "warning: could not save preferences: %s\n", error.c_str());
  }
}

}  // namespace nw

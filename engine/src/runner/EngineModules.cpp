#include "runner/EngineModules.h"

#include <SDL.h>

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

namespace nw {

namespace {
constexpr const char* kWindowWidthKey = "ENGINE.WINDOW.WIDTH";
constexpr const char* kWindowHeightKey = "ENGINE.WINDOW.HEIGHT";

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
  audio = &engine.AddModule(std::make_unique<Audio>(engine, ac));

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
  if (prefs) {
    std::string error;
    if (!prefs->Flush(&error))
      std::fprintf(stderr, "warning: could not save preferences: %s\n", error.c_str());
  }
}

}  // namespace nw

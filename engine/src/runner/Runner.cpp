#include "nw/runner/Runner.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>

#include "nw/core/Engine.h"
#include "nw/core/Log.h"
#include "nw/render/Renderer.h"
#include "runner/EngineModules.h"
#include "runner/Screenshots.h"

namespace nw {

std::string UserScreenshotName(const std::string& appName, std::time_t when) {
  char stamp[32];
  const std::tm* local = std::localtime(&when);
  if (!local || std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", local) == 0) return appName + ".png";
  return appName + "-" + stamp + ".png";
}

namespace {

/// Captures the frames asked for with --screenshot and F12, at the very end of drawing (before the
/// window presents, so the picture is complete).
class ScreenshotTaker {
 public:
  ScreenshotTaker(Renderer& renderer, const RunOptions& opts, std::filesystem::path userFolder,
                  std::string appName)
      : renderer_(renderer), opts_(opts), userFolder_(std::move(userFolder)), appName_(std::move(appName)) {
    // In a window the picture is read at the very end of drawing, before it is presented; headless
    // runs draw only the frames they capture (AfterFrame).
    if (renderer_.AutoDraw()) id_ = renderer_.AddOverlayPass([this](Renderer&) { Capture(false); }, 1 << 30);
  }
  ~ScreenshotTaker() {
    if (id_) renderer_.RemoveOverlayPass(id_);
  }
  void RequestUserShot() { userShot_ = true; }
  bool Failed() const { return failed_; }
  /// Called after each frame; captures when drawing is not automatic.
  void AfterFrame() {
    if (!renderer_.AutoDraw()) Capture(true);
  }

 private:
  void Capture(bool drawNow) {
    const uint64_t frame = renderer_.GetEngine().GetTime().FrameCount();
    bool drawn = !drawNow;
    for (const auto& [f, path] : opts_.screenshots)
      if (f == frame) {
        if (!drawn) renderer_.DrawFrame();
        drawn = true;
        Save(path);
      }
    if (userShot_) {
      userShot_ = false;
      std::error_code ec;
      const auto dir = userFolder_ / "screenshots";
      std::filesystem::create_directories(dir, ec);
      const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
      Save(dir / UserScreenshotName(appName_, now));
    }
  }
  void Save(const std::filesystem::path& path) {
    std::string error;
    if (!SavePng(renderer_.ReadPixels(), path, &error)) {
      std::cerr << "screenshot " << path.string() << " failed: " << error << "\n";
      failed_ = true;
    }
  }
  Renderer& renderer_;
  const RunOptions& opts_;
  std::filesystem::path userFolder_;
  std::string appName_;
  OverlayId id_ = 0;
  bool userShot_ = false;
  bool failed_ = false;
};

}  // namespace

int RunGame(int argc, char** argv, const GameHooks& hooks) {
  const AppIdentity& id = hooks.identity;
  if (id.name.empty() || id.dataFolder.empty()) {
    // Saves would land in the user's data home itself and screenshots would have no name.
    std::cerr << "RunGame: GameHooks::identity needs a name and a data folder\n";
    return 2;
  }
  RunOptions opts;
  std::string message;
  bool exitNow = false;
  if (!ParseRunOptions(argc, argv, hooks, opts, message, exitNow)) {
    std::cerr << id.name << ": " << message;
    return 2;
  }
  if (exitNow) {
    std::cout << message;
    return 0;
  }
  if (opts.headless) {
    // Headless runs never open a display or an audio device.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  Log::SetEnabled(true);
  Log::SetKeepOn(opts.verbose);

  const Content found = Content::Discover(argc > 0 ? argv[0] : "", id.dataFolder);
  EngineConfig cfg;
  cfg.contentDir = found.ContentDir();
  cfg.assetDir = found.AssetDir();
  cfg.headless = opts.headless;
  if (opts.seed) {
    cfg.seeded = true;
    cfg.seed = *opts.seed;
  }
  auto engine = std::make_unique<Engine>(cfg);
  RegisterEngineComponents(engine->Registry());
  if (hooks.registerComponents) hooks.registerComponents(engine->Registry());

  EngineModules modules;
  std::string error;
  if (!modules.Create(*engine, opts, id, error)) {
    std::cerr << id.name << ": " << error << "\n";
    return 1;
  }
  auto shots = std::make_unique<ScreenshotTaker>(*modules.renderer, opts, modules.UserFolder(), id.name);
  modules.onScreenshotKey = [&] { shots->RequestUserShot(); };
  if (hooks.onEngineReady) hooks.onEngineReady(*engine, opts);

  if (!engine->Scenes().LoadNow(hooks.firstScene, &error)) {
    std::cerr << id.name << ": cannot load the first scene: " << error << "\n";
    return 1;
  }

  const double virtualFrame = 1.0 / 60.0;
  uint64_t last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  for (int64_t frame = 0; opts.frames < 0 || frame < opts.frames; ++frame) {
    double dt = virtualFrame;
    if (!opts.headless) {
      const uint64_t now = SDL_GetPerformanceCounter();
      dt = static_cast<double>(now - last) / freq;
      last = now;
      if (frame == 0 || dt > 0.25) dt = virtualFrame;  // a stall (or a debugger) is not game time
    }
    engine->Frame(dt);
    shots->AfterFrame();
    if (engine->QuitRequested()) break;
    if (!opts.headless) {
      // Cap at the target frame rate when vsync does not (a very fast display or vsync off).
      const int fps = engine->GetTime().TargetFrameRate();
      if (fps > 0) {
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / freq;
        const double budget = 1.0 / fps;
        if (spent < budget - 0.002) SDL_Delay(static_cast<uint32_t>((budget - spent) * 1000.0));
      }
    }
  }
  modules.Shutdown(*engine);
  const bool shotFailed = shots->Failed();
  shots.reset();
  engine.reset();
  return shotFailed ? 1 : 0;
}

}  // namespace nw

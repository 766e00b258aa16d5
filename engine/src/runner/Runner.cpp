#include "nw/runner/Runner.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <thread>

#include "nw/core/Engine.h"
#include "nw/core/Log.h"
#include "nw/input/Input.h"
#include "nw/render/Renderer.h"
#include "runner/EngineModules.h"
#include "runner/Screenshots.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "nw/platform/WebPage.h"
#endif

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

/// Paces a windowed run: the target frame rate on absolute deadlines (sleeps of any length, so 60 means
/// 60.0); a few frames a second while the window is unfocused (two) or the game is paused (five) and no
/// input has come for a moment; nothing drawn while the window is minimised or hidden. Any input wakes it at
/// once.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr double kIdleRate = 5;        // frames a second, paused and quiet
  static constexpr double kUnfocusedRate = 2;   // frames a second, unfocused and quiet (nobody watches)
  static constexpr double kHiddenRate = 4;      // minimised: events and the game's clock only
  static constexpr double kQuietSeconds = 0.5;  // with no input this long a pause is still

  explicit FramePacer(Renderer& renderer) : renderer_(renderer), next_(Clock::now()), lastInput_(next_) {}

  /// Any input event (key, pointer, touch, pad, window) keeps the game drawing at full rate.
  void Heard() { lastInput_ = Clock::now(); }

  /// Call after each frame: waits until the next one is due.
  void Wait(const Engine& engine) {
    SDL_Window* window = renderer_.Window();
    const Uint32 flags = window ? SDL_GetWindowFlags(window) : 0;
    const bool hidden = flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN);
    const Clock::time_point now = Clock::now();
    const bool quiet = std::chrono::duration<double>(now - lastInput_).count() >= kQuietSeconds;
    const bool unfocused = quiet && !(flags & SDL_WINDOW_INPUT_FOCUS);
    const bool idle = hidden || unfocused || (quiet && engine.GetTime().TimeScale() == 0);
    renderer_.SetAutoDraw(!hidden);
    const int fps = engine.GetTime().TargetFrameRate();
    const double rate = hidden      ? kHiddenRate
                        : unfocused ? kUnfocusedRate
                        : idle      ? kIdleRate
                        : fps > 0   ? fps
                                    : 0;
    if (rate <= 0) {
      next_ = now;
      return;
    }
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    next_ += period;
    if (next_ < now - period) next_ = now;  // behind by more than a frame: start again from now
    if (next_ <= now) return;
    if (idle) {
      // Wake for input at once; the event stays queued for the input module.
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next_ - now).count();
      if (SDL_WaitEventTimeout(nullptr, static_cast<int>(ms)) == 1) next_ = Clock::now();
      return;
    }
    std::this_thread::sleep_until(next_);
  }

 private:
  Renderer& renderer_;
  Clock::time_point next_;
  Clock::time_point lastInput_;
};

/// A run between two frames: the engine, its modules and the frame loop's clock. A browser calls Frame
/// once per animation frame after RunGame has returned, so none of it lives on RunGame's stack.
struct RunLoop {
  RunOptions opts;
  std::unique_ptr<Engine> engine;
  EngineModules modules;
  std::unique_ptr<ScreenshotTaker> shots;
  std::unique_ptr<FramePacer> pacer;
  Connection heard;
  int64_t frame = 0;
  uint64_t last = 0;

  /// Runs one frame; false once the run is over (its frames are done or a quit was asked for).
  bool Frame() {
    if (opts.frames >= 0 && frame >= opts.frames) return false;
    double dt = kVirtualFrame;
    if (!opts.headless) {
      const uint64_t now = SDL_GetPerformanceCounter();
      dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
      last = now;
      if (frame == 0 || dt > 0.25) dt = kVirtualFrame;  // a stall (or a debugger) is not game time
    }
    ++frame;
    engine->Frame(dt);
    shots->AfterFrame();
    return !engine->QuitRequested();
  }

  /// Flushes the store and takes everything down; returns the exit code.
  int Finish() {
    modules.Shutdown(*engine);
    const bool shotFailed = shots->Failed();
    shots.reset();
    engine.reset();
    return shotFailed ? 1 : 0;
  }

  static constexpr double kVirtualFrame = 1.0 / 60.0;
};

#ifdef __EMSCRIPTEN__
/// Hands the run to the browser: one frame per animation frame until it ends, then the page is told.
void RunInBrowser(std::unique_ptr<RunLoop> loop) {
  web::WatchPageVisibility(*loop->modules.platform);
  emscripten_set_main_loop_arg(
      [](void* arg) {
        auto* run = static_cast<RunLoop*>(arg);
        if (run->Frame()) return;
        emscripten_cancel_main_loop();
        web::StopWatchingPageVisibility();
        const int code = run->Finish();
        delete run;
        web::PageEnded(code);
      },
      loop.release(), 0, false);
}
#endif

}  // namespace

int RunGame(int argc, char** argv, const GameHooks& hooks) {
  const AppIdentity& id = hooks.identity;
  if (id.name.empty() || id.dataFolder.empty()) {
    // Saves would land in the user's data home itself and screenshots would have no name.
    std::cerr << "RunGame: GameHooks::identity needs a name and a data folder\n";
    return 2;
  }
#if defined(__GLIBC__)
  // Big buffers (atlas pages, rendered lines, scaled copies) come and go with scenes. After the first
  // such free glibc would raise its threshold for mapping them and carve later ones from the heap,
  // where they fragment it and stay resident; a fixed threshold maps them and returns them whole.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // Every thread that allocates (the atlas readers at start, SDL's audio thread) would get an arena of
  // its own, which keeps its free pages for good: 1.5 MB over 15 of them, after a start. The main thread
  // does nearly all the allocating, so one arena costs no waiting.
  mallopt(M_ARENA_MAX, 1);
#endif
  auto loop = std::make_unique<RunLoop>();
  RunOptions& opts = loop->opts;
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
  loop->engine = std::make_unique<Engine>(cfg);
  Engine& engine = *loop->engine;
  RegisterEngineComponents(engine.Registry());
  if (hooks.registerComponents) hooks.registerComponents(engine.Registry());

  EngineModules& modules = loop->modules;
  std::string error;
  if (!modules.Create(engine, opts, id, error)) {
    std::cerr << id.name << ": " << error << "\n";
    return 1;
  }
  loop->shots = std::make_unique<ScreenshotTaker>(*modules.renderer, opts, modules.UserFolder(), id.name);
  modules.onScreenshotKey = [shots = loop->shots.get()] { shots->RequestUserShot(); };
  loop->pacer = std::make_unique<FramePacer>(*modules.renderer);
  loop->heard =
      modules.input->AddEventListener([pacer = loop->pacer.get()](const SDL_Event&) { pacer->Heard(); });
  if (hooks.onEngineReady) hooks.onEngineReady(engine, opts);

  if (!engine.Scenes().LoadNow(hooks.firstScene, &error)) {
    std::cerr << id.name << ": cannot load the first scene: " << error << "\n";
    return 1;
  }

  loop->last = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
  // The browser paces the frames (one per animation frame) and owns the loop from here on.
  if (!opts.headless) {
    RunInBrowser(std::move(loop));
    return 0;
  }
#endif
  while (loop->Frame())
    if (!opts.headless) loop->pacer->Wait(*loop->engine);
  return loop->Finish();
}

}  // namespace nw

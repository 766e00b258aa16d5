#pragma once
// The program's outer loop: command-line options, the engine with its modules, the first scene, and the
// frame loop in a window or headless on a virtual clock.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nw/core/AppIdentity.h"

namespace nw {

class Engine;
class ComponentRegistry;

/// Options shared by every game built on the engine.
struct RunOptions {
  bool headless = false;         ///< no window, no audio device, virtual clock of 1/60 s per frame
  int64_t frames = -1;           ///< stop after this many frames (-1: run until quit)
  std::optional<uint64_t> seed;  ///< fixes every random draw
  bool verbose = false;          ///< keep log output on
  std::vector<std::pair<uint64_t, std::string>> screenshots;  ///< frame -> PNG path
  std::string inputScript;                                    ///< scripted input timeline
  std::string dataDir;                                        ///< overrides the user's data folder
  bool debugPhysics = false;                                  ///< draw colliders from the start (F3 toggles)
  bool forceTouch = false;                                    ///< behave as a phone: on-screen touch controls
  bool fullscreen = false;
  /// Which SDL renderer draws the window: "auto" (SDL's choice, but SDL's software renderer where
  /// OpenGL is itself drawn by the CPU), "software" or "gpu" (SDL's choice whatever it runs on).
  std::string renderer = "auto";
};

/// What the game plugs into the runner.
struct GameHooks {
  /// The program's name, data folder and window title; the name and the folder are required.
  AppIdentity identity;
  std::string version;
  /// Registers the game's component types (after the engine's).
  std::function<void(ComponentRegistry&)> registerComponents;
  /// Game-specific options: return 1 if `arg` was taken (use `value()` to read its value; it returns
  /// nullopt when missing), 0 if unknown, -1 on error with `error` set.
  std::function<int(std::string_view arg, const std::function<std::optional<std::string>()>& value,
                    std::string& error)>
      parseOption;
  /// Extra lines for --help.
  std::string usage;
  /// First scene to load ("scenes/<name>").
  std::string firstScene;
  /// Called once the engine and its modules exist, before the first scene loads.
  std::function<void(Engine&, const RunOptions&)> onEngineReady;
};

/// Parses the engine's options; unknown ones go to the game. Returns false with a message on error, and
/// sets `exitNow` for --help / --version (with their text in `message`).
bool ParseRunOptions(int argc, char** argv, const GameHooks& hooks, RunOptions& out, std::string& message,
                     bool& exitNow);

/// Runs the game; returns the process exit code.
int RunGame(int argc, char** argv, const GameHooks& hooks);

}  // namespace nw

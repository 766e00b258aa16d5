#pragma once
// Creates the engine's modules in the order their hooks must run and wires them together: input events
// to the window and the platform, focus and background to audio and the preference store, F3/F11/F12.
#include <filesystem>
#include <functional>
#include <string>

#include "nw/runner/Runner.h"

namespace nw {

class Engine;
class Platform;
class PreferenceStore;
class Input;
class Physics;
class Animation;
class Tweens;
class Audio;
class Renderer;
namespace ui {
class EventSystem;
}

struct EngineModules {
  Platform* platform = nullptr;
  PreferenceStore* prefs = nullptr;
  Input* input = nullptr;
  Physics* physics = nullptr;
  Animation* animation = nullptr;
  Tweens* tweens = nullptr;
  Audio* audio = nullptr;
  Renderer* renderer = nullptr;
  ui::EventSystem* ui = nullptr;
  /// Called when F12 is pressed.
  std::function<void()> onScreenshotKey;

  /// Adds every module to `engine`, named after `identity` (data folder, window title); false with a
  /// message when something essential fails.
  bool Create(Engine& engine, const RunOptions& opts, const AppIdentity& identity, std::string& error);
  /// The user's data folder (saves, screenshots); the temp folder when none can be had.
  std::filesystem::path UserFolder() const { return userFolder_; }
  /// Flushes the store and remembers the window size; call before the engine goes.
  void Shutdown(Engine& engine);

 private:
  std::filesystem::path userFolder_;
  bool debugShapes_ = false;
};

}  // namespace nw

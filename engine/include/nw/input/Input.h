#pragma once
// The input module: keyboard by scancode (so WASD works on every layout), the mouse in designed-screen
// pixels, touches, game controllers, the device kind used last, and scripted input for headless runs.
// Every SDL event it sees is forwarded to the registered listeners (renderer, platform).
#include <SDL.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nw/core/Engine.h"
#include "nw/core/Math.h"
#include "nw/core/Signal.h"
#include "nw/input/ButtonState.h"
#include "nw/input/Controllers.h"
#include "nw/input/InputScript.h"
#include "nw/input/Touch.h"

namespace nw {

/// The kind of device the player used last.
enum class InputDevice { KeyboardMouse, Touch, Controller };

class Input : public Module {
 public:
  Input();
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // ---- Set-up (by the runner) ----
  /// Polls SDL events every frame (only when a window exists; headless runs poll nothing).
  void SetPollEvents(bool poll);
  /// Whether SDL events are polled.
  bool PollsEvents() const { return poll_; }
  /// The designed screen size in pixels (touch positions are scaled to it).
  void SetScreenSize(int width, int height);
  /// Forces the phone/tablet answer (nullopt: ask the device).
  void SetPhoneOverride(std::optional<bool> isPhone) { phoneOverride_ = isPhone; }
  /// Calls `listener` with every event applied, in order, until the connection is disconnected.
  Connection AddEventListener(std::function<void(const SDL_Event&)> listener) {
    return events_.Connect(std::move(listener));
  }
  /// As above, for as long as `owner` lives.
  Connection AddEventListener(const LifeWatch& owner, std::function<void(const SDL_Event&)> listener) {
    return events_.Connect(owner, std::move(listener));
  }

  // ---- Keyboard (SDL scancodes) ----
  /// Whether the key is down now.
  bool KeyHeld(SDL_Scancode key) const { return Key(key).held; }
  /// Whether the key went down this frame.
  bool KeyPressed(SDL_Scancode key) const { return Key(key).pressed; }
  /// Whether the key went up this frame.
  bool KeyReleased(SDL_Scancode key) const { return Key(key).released; }
  /// All three of a key.
  ButtonState Key(SDL_Scancode key) const {
    if (key < 0 || key >= SDL_NUM_SCANCODES) return {};
    return keys_[key];
  }
  /// The back action this frame: Escape, the Android back key or the controller's east button.
  bool BackPressed() const;

  // ---- Mouse (primary button) ----
  /// Position in designed-screen pixels (origin top-left).
  Vec2 MousePosition() const { return mouse_; }
  /// The primary button.
  ButtonState MouseButton() const { return mouseButton_; }

  // ---- Touch ----
  /// The current touches in the order they began (ended and cancelled ones for the frame they ended).
  const std::vector<Touch>& Touches() const { return touches_; }
  /// Number of current touches.
  size_t TouchCount() const { return touches_.size(); }

  // ---- Controllers ----
  /// Game controllers and their mapped view.
  const Controllers& Pads() const { return pads_; }

  // ---- Device ----
  /// The kind of device used last (keyboard and mouse until something else is used; touch on phones).
  InputDevice LastDevice() const;
  /// Whether this is a phone or tablet (SDL_IsTablet, Android, iOS; or the override).
  bool IsPhoneOrTablet() const;

  // ---- Script ----
  /// Longest script file read.
  static constexpr size_t kMaxScriptBytes = 16u << 20;
  /// Loads a script file (a regular file of at most kMaxScriptBytes); false with file and line in
  /// `error` when it cannot be read or parsed. The message is logged only when `error` is null: a caller
  /// that takes it reports it, so it appears once.
  bool LoadScript(const std::filesystem::path& file, std::string* error = nullptr);
  /// Loads script text; `fileName` names it in messages (logged as LoadScript says).
  bool LoadScriptText(std::string_view text, std::string* error = nullptr,
                      std::string_view fileName = "<script>");
  /// Scripted events not yet applied.
  size_t PendingScriptEvents() const { return script_.size() - scriptNext_; }

  // ---- Events ----
  /// Queues an event to be applied at the start of the next frame (synthetic input, tests).
  void Inject(const SDL_Event& event);

  /// Module hook: starts the frame's input (edges, script events for this frame, queued and polled events).
  void BeginFrame(Engine& engine) override;
  /// Module hook: notes that the frame ran a physics step (a press released within a frame stays held
  /// until one has).
  void FixedStep(Engine& engine, float dt) override;
  /// Starts a frame at `frame` (0 for the first) and real time `now` (seconds), without an engine.
  void Advance(uint64_t frame, double now);

 private:
  void Apply(const SDL_Event& e);
  void ApplyTouch(const SDL_TouchFingerEvent& f, uint32_t type);
  void NewFrame(bool stepped);
  void ReleaseAll();
  /// Notes that a key's state changed, so NewFrame looks at it.
  void Touched(int key);

  bool poll_ = false;
  bool controllerInit_ = false;
  int screenW_ = 1136, screenH_ = 640;
  std::optional<bool> phoneOverride_;
  std::array<ButtonState, SDL_NUM_SCANCODES> keys_{};
  // The keys that may have an edge or a held reading for NewFrame to end (the others have nothing).
  std::vector<uint16_t> touchedKeys_;
  std::bitset<SDL_NUM_SCANCODES> keyTouched_;
  Vec2 mouse_;
  ButtonState mouseButton_;
  struct TouchState {
    Touch touch;
    double lastChange = 0;
    bool changedThisFrame = false;
    unsigned char endWait = 0;  ///< a touch that began and ended in one frame ends this many frames later
    TouchPhase endPhase = TouchPhase::Ended;
  };
  std::vector<TouchState> touchStates_;
  std::vector<Touch> touches_;
  Controllers pads_;
  InputDevice lastDevice_ = InputDevice::KeyboardMouse;
  bool deviceChosen_ = false;
  double now_ = 0;
  bool stepped_ = false;  // a physics step ran since the frame began
  std::vector<ScriptedEvent> script_;
  size_t scriptNext_ = 0;
  std::vector<SDL_Event> injected_;
  Signal<const SDL_Event&> events_;
};

}  // namespace nw

#pragma once
// Game controllers (SDL_GameController): raw buttons and axes of every connected pad, and the small
// mapped view the game reads — a horizontal axis from the left stick or the d-pad, jump on the south
// button (A), pause on Start and back on the east button (B). Pads come and go while running.
#include <SDL.h>

#include <array>
#include <map>

#include "nw/input/ButtonState.h"

namespace nw {

class Controllers {
 public:
  Controllers() = default;
  ~Controllers();
  Controllers(const Controllers&) = delete;
  Controllers& operator=(const Controllers&) = delete;

  /// Stick values whose size is below this count as 0 in the mapped horizontal axis.
  static constexpr float kDeadZone = 0.25f;

  // ---- Mapped view (every pad together) ----
  /// -1 (left) .. +1 (right): the d-pad when pressed, else the left stick outside the dead zone.
  float Horizontal() const;
  /// The south button (A).
  ButtonState Jump() const { return Button(SDL_CONTROLLER_BUTTON_A); }
  /// The Start button.
  ButtonState Pause() const { return Button(SDL_CONTROLLER_BUTTON_START); }
  /// The east button (B).
  ButtonState Back() const { return Button(SDL_CONTROLLER_BUTTON_B); }

  // ---- Raw view ----
  /// A button on any pad.
  ButtonState Button(SDL_GameControllerButton button) const {
    if (pads_.empty()) return {};  // read several times a frame, and mostly with no pad at all
    return ButtonOfPads(button);
  }
  /// The axis of largest size over all pads: sticks -1..1 (y down), triggers 0..1.
  float Axis(SDL_GameControllerAxis axis) const;
  /// Pads connected (or driven by a script) now.
  size_t Count() const { return pads_.size(); }

  // ---- Driven by Input ----
  /// Forgets the edges of the last frame and drops pads removed in it; `stepped`: the last frame ran a
  /// physics step (ButtonState::NewFrame).
  void NewFrame(bool stepped = true);
  /// Applies a controller event; returns true when it was a deliberate use (a press or a firm push).
  bool HandleEvent(const SDL_Event& e);

 private:
  struct Pad {
    SDL_GameController* native = nullptr;
    std::array<ButtonState, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
    bool removed = false;
  };
  Pad& PadFor(SDL_JoystickID id);
  ButtonState ButtonOfPads(SDL_GameControllerButton button) const;
  std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace nw

/*
 * A test built on this fixture gets its own engine with an Input module in it, injects hand-made
 * events, runs Frame() and then reads what the module reports. The builders zero the whole
 * SDL_Event first, so fields they leave unset read as 0.
 */
#pragma once
// A headless engine with the Input module, frames of 1/60 s, and helpers for synthetic SDL events.
#include <gtest/gtest.h>

#include <memory>

#include "nw/core/Engine.h"
#include "nw/input/Input.h"

namespace inputtest {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<nw::Engine>();
    input = &engine->AddModule(std::make_unique<nw::Input>());
  }
  void Frame() { engine->Frame(1.0 / 60); }

  static SDL_Event Key(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  static SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
  }
  static SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis a, float v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(a);
    // v must lie within -1 to 1 to fit the raw range, and the cast cuts toward zero: 0.6 becomes
    // 19660.
    e.caxis.value = static_cast<Sint16>(v * 32767);
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window, so a point on a 1136 x 640 screen is
    // scaled down: x 568 becomes 0.5.
    e.tfinger.x = x / 1136;
    e.tfinger.y = y / 640;
    return e;
  }

  std::unique_ptr<nw::Engine> engine;
  nw::Input* input = nullptr;
};

}  // namespace inputtest

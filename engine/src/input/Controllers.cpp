/*
 * Keeps the button and axis state of real and scripted game controllers, one entry in pads_ per
 * SDL joystick id. HandleEvent changes that state as events arrive, and NewFrame, due before a
 * frame's events, ages the buttons and drops the pads removed in the frame before. Horizontal,
 * ButtonOfPads and Axis merge all pads into one answer, so a caller need not pick a pad.
 */
#include "nw/input/Controllers.h"

#include <algorithm>
#include <cmath>

namespace nw {

Controllers::~Controllers() {
  for (auto& [id, pad] : pads_)
    if (pad.native) SDL_GameControllerClose(pad.native);
}

Controllers::Pad& Controllers::PadFor(SDL_JoystickID id) {
  // Events from a pad never announced (synthetic or scripted ones) make a pad without a device.
  return pads_[id];
}

// The pad with the strongest push wins, and on a tie the first one met. Within a pad the d-pad
// beats the stick, but left and right held together cancel to 0 and leave it to the stick. With
// one stick at 0.9 and another pad's d-pad held left, the result is -1.
float Controllers::Horizontal() const {
  float best = 0;
  for (const auto& [id, pad] : pads_) {
    const int dpad = (pad.buttons[SDL_CONTROLLER_BUTTON_DPAD_RIGHT].held ? 1 : 0) -
                     (pad.buttons[SDL_CONTROLLER_BUTTON_DPAD_LEFT].held ? 1 : 0);
    const float stick = pad.axes[SDL_CONTROLLER_AXIS_LEFTX];
    const float v = dpad != 0 ? static_cast<float>(dpad) : (std::fabs(stick) >= kDeadZone ? stick : 0.0f);
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

ButtonState Controllers::ButtonOfPads(SDL_GameControllerButton button) const {
  ButtonState s;
  if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return s;
  for (const auto& [id, pad] : pads_) s = s | pad.buttons[button];
  return s;
}

float Controllers::Axis(SDL_GameControllerAxis axis) const {
  float best = 0;
  if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return best;
  for (const auto& [id, pad] : pads_)
    if (std::fabs(pad.axes[axis]) > std::fabs(best)) best = pad.axes[axis];
  return best;
}

void Controllers::NewFrame(bool stepped) {
  std::erase_if(pads_, [](const auto& kv) { return kv.second.removed; });
  for (auto& [id, pad] : pads_)
    for (auto& b : pad.buttons) b.NewFrame(stepped);
}

// True means a player has just used a pad. Releases, plugging in or out and weak pushes change
// state but return false.
bool Controllers::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
      if (!gc) return false;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
      Pad& pad = PadFor(id);
      if (pad.native)
        SDL_GameControllerClose(gc);  // announced twice (at start-up): keep one reference
      else
        pad.native = gc;
      pad.removed = false;
      return false;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // Here which is the instance id that keys pads_, while the added event above carries a
      // device index.
      auto it = pads_.find(e.cdevice.which);
      if (it == pads_.end()) return false;
      Pad& pad = it->second;
      if (pad.native) SDL_GameControllerClose(pad.native);
      pad.native = nullptr;
      // Held buttons report their release in this frame; the pad goes at the next one.
      for (auto& b : pad.buttons) b.Up();
      pad.axes.fill(0);
      pad.removed = true;
      return false;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (e.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return false;
      ButtonState& b = PadFor(e.cbutton.which).buttons[e.cbutton.button];
      if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        b.Down();
        return true;
      }
      b.Up();
      return false;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return false;
      // Raw values reach down to -32768, which divides to about -1.00003, hence the clamp.
      const float v = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
      PadFor(e.caxis.which).axes[e.caxis.axis] = v;
      return std::fabs(v) > 0.5f;  // resting sticks drift; only a firm push counts as use
    }
    default:
      return false;
  }
}

}  // namespace nw

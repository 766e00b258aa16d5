#pragma once
// Held / pressed-this-frame / released-this-frame of one key or button.

namespace nw {

struct ButtonState {
  bool held = false;      ///< down now
  bool pressed = false;   ///< went down during this frame
  bool released = false;  ///< went up during this frame

  /// Starts a new frame: the edges of the last one are gone.
  void NewFrame() { pressed = released = false; }
  /// The button went down (a repeat while held is not a new press).
  void Down() {
    if (!held) pressed = true;
    held = true;
  }
  /// The button went up.
  void Up() {
    if (held) released = true;
    held = false;
  }
  /// Either of two buttons (e.g. the same button on two controllers).
  ButtonState operator|(const ButtonState& o) const {
    return {held || o.held, pressed || o.pressed, released || o.released};
  }
};

}  // namespace nw

#pragma once
// Held / pressed-this-frame / released-this-frame of one key or button.

namespace nw {

struct ButtonState {
  bool held = false;      ///< down now
  bool pressed = false;   ///< went down during this frame
  bool released = false;  ///< went up during this frame
  /// A press that began and ended between two frames reads as held for that frame (with both edges),
  /// and on until a physics step has run, so code that reads held buttons in physics steps sees it:
  /// frames the held reading still lasts. 0: none pending.
  unsigned char releaseWait = 0;

  /// Starts a new frame: the edges of the last one are gone. A held reading left by a press released
  /// within its frame ends now when the last frame ran a physics step (`stepped`), else a frame later.
  void NewFrame(bool stepped = true) {
    pressed = released = false;
    if (releaseWait > 0 && (stepped || --releaseWait == 0)) {
      releaseWait = 0;
      held = false;
    }
  }
  /// The button went down (a repeat while held is not a new press).
  void Down() {
    if (!held || releaseWait > 0) pressed = true;
    held = true;
    releaseWait = 0;
  }
  /// The button went up; within the frame it went down it still reads as held (see releaseWait).
  void Up() {
    if (held) released = true;
    if (held && pressed) {
      releaseWait = 2;
      return;
    }
    held = false;
  }
  /// Either of two buttons (e.g. the same button on two controllers).
  ButtonState operator|(const ButtonState& o) const {
    return {held || o.held, pressed || o.pressed, released || o.released};
  }
};

}  // namespace nw

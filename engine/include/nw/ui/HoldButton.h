#pragma once
// A button that reports being held: true when a pointer presses it, true again once in every later frame
// while it is held, false when the last pointer lets go (or the button is disabled while held).
#include <cstdint>
#include <functional>

#include "nw/ui/Button.h"

namespace nw::ui {

class HoldButton : public Button {
 public:
  /// Whether a pointer holds it now.
  bool IsHeld() const { return held_; }
  /// Calls `fn(true)` on the press and once each later frame while held, `fn(false)` on release.
  Connection AddHoldListener(std::function<void(bool)> fn) { return hold_.Connect(std::move(fn)); }
  /// Calls `fn` when it becomes held.
  Connection AddPressedListener(std::function<void()> fn) { return pressed_.Connect(std::move(fn)); }
  /// Calls `fn` when it stops being held.
  Connection AddReleasedListener(std::function<void()> fn) { return released_.Connect(std::move(fn)); }

  /// Becomes held (once, however many fingers press it).
  void OnPointerDown(const PointerEvent& e) override;
  /// Lets go when the last pointer lets go.
  void OnPointerUp(const PointerEvent& e) override;
  /// Reports being held in every frame after the press.
  void OnUpdate() override;
  /// Lets go: a hidden button is not held.
  void OnDisable() override;

 private:
  void Release();
  Signal<bool> hold_;
  Signal<> pressed_, released_;
  bool held_ = false;
  uint64_t pressFrame_ = 0;
};

}  // namespace nw::ui

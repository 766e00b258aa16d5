/*
 * Signals a press, its release and, on the updates in between, that it is still held.
 */
#include "nw/ui/HoldButton.h"

#include "nw/core/Time.h"

namespace nw::ui {

void HoldButton::OnPointerDown(const PointerEvent& e) {
  Button::OnPointerDown(e);
  if (held_) return;  // a second finger on a held button changes nothing
  held_ = true;
  // The press emits hold_ itself, so OnUpdate skips this frame to avoid a second one.
  pressFrame_ = GetTime().FrameCount();
  pressed_.Emit();
  hold_.Emit(true);
}

void HoldButton::OnPointerUp(const PointerEvent& e) {
  Button::OnPointerUp(e);
  if (!IsHeldDown()) Release();
}

void HoldButton::OnUpdate() {
  Button::OnUpdate();
  if (held_ && GetTime().FrameCount() != pressFrame_) hold_.Emit(true);
}

void HoldButton::OnDisable() {
  Button::OnDisable();
  Release();
}

void HoldButton::Release() {
  if (!held_) return;
  // Cleared before emitting, so a listener that disables the button does not release it twice.
  held_ = false;
  released_.Emit();
  hold_.Emit(false);
}

}  // namespace nw::ui

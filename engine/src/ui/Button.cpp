/*
 * Turns pointer clicks and submits into one signal, held back unless interactable.
 */
#include "nw/ui/Button.h"

namespace nw::ui {

void Button::Click() {
  if (IsInteractable()) clicks_.Emit();
}

void Button::OnPointerClick(const PointerEvent&) {
  Click();
}

void Button::OnSubmit() {
  Click();
}

}  // namespace nw::ui

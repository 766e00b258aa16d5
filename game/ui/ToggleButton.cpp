/*
 * Keeps a toggle's sprites matching its value: enabling applies the current value, a listener then
 * follows each change, and ShowIsOn updates the sprites itself because its silent set reaches no
 * listener.
 */
#include "ui/ToggleButton.h"

#include "nw/ui/Image.h"

namespace nightwick {

void ToggleButton::DescribeFields(nw::FieldTable<ToggleButton>& t) {
  t.Field("_OnState", &ToggleButton::_OnState).Field("_OffState", &ToggleButton::_OffState);
}

void ToggleButton::OnEnable() {
  nw::ui::Toggle::OnEnable();
  SetTransition(nw::ui::Transition::SpriteSwap);
  _Graphic = {};
  updateOnState(IsOn());
  _changed.Disconnect();
  _changed = AddValueChangedListener([this](bool on) { updateOnState(on); });
}

void ToggleButton::OnDisable() {
  _changed.Disconnect();
  nw::ui::Toggle::OnDisable();
}

void ToggleButton::ShowIsOn(bool on) {
  SetIsOnWithoutNotify(on);
  updateOnState(on);
}

void ToggleButton::updateOnState(bool on) {
  const nw::ui::SpriteState& set = on ? _OnState : _OffState;
  SetSpriteState(set);
  // The target image takes the highlighted name too, so that sprite doubles as the resting look.
  if (nw::ui::Image* image = TargetImage()) image->SetSpriteByName(set.highlighted);
}

}  // namespace nightwick

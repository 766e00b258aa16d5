/*
 * Keeps an on/off value that clicks and submits flip while the widget is interactable, and shows
 * it through an object's active flag and a sprite.
 */
#include "nw/ui/Toggle.h"

#include "nw/core/GameObject.h"
#include "nw/ui/Image.h"

namespace nw::ui {

void Toggle::DescribeFields(FieldTable<Toggle>& t) {
  t.Field("_IsOn", &Toggle::_IsOn)
      .Field("_Graphic", &Toggle::_Graphic)
      .Field("_OnSprite", &Toggle::_OnSprite)
      .Field("_OffSprite", &Toggle::_OffSprite);
}

void Toggle::SetIsOn(bool on) {
  // Setting the same value emits nothing; otherwise the visuals change before listeners are told.
  if (_IsOn == on) return;
  SetIsOnWithoutNotify(on);
  changed_.Emit(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  _IsOn = on;
  ShowValue();
}

void Toggle::ShowValue() {
  if (GameObject* g = _Graphic.Get()) g->SetActive(_IsOn);
  const std::string& sprite = _IsOn ? _OnSprite : _OffSprite;
  // An empty name leaves the image's present sprite in place.
  if (!sprite.empty())
    if (Image* img = TargetImage()) img->SetSpriteByName(sprite);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!_IsOn);
}

void Toggle::OnSubmit() {
  if (IsInteractable()) SetIsOn(!_IsOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowValue();
}

}  // namespace nw::ui

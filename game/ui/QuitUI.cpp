/*
 * Asks for confirmation before quitting, by button or by holding the back key. UpdateData resets
 * the state and decides whether a hold is running, OnUpdate advances it, and both ways of quitting
 * meet in quit().
 */
#include "ui/QuitUI.h"

#include <SDL.h>

#include <algorithm>

#include "framework/LumControlCenter.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Time.h"
#include "nw/input/Input.h"
#include "nw/ui/Button.h"
#include "nw/ui/RectTransform.h"
#include "ui/UIUtils.h"

namespace nightwick {

namespace {

bool BackHeld(const nw::Input& input) {
  return input.KeyHeld(SDL_SCANCODE_ESCAPE) || input.KeyHeld(SDL_SCANCODE_AC_BACK) ||
         input.Pads().Back().held;
}

}  // namespace

void QuitUI::DescribeFields(nw::FieldTable<QuitUI>& t) {
  t.Field("_QuitButton", &QuitUI::_QuitButton)
      .Field("_StayButton", &QuitUI::_StayButton)
      .Field("_HoldBar", &QuitUI::_HoldBar)
      .Field("_HoldFill", &QuitUI::_HoldFill);
}

void QuitUI::BindUIComponents() {
  UIBase::BindUIComponents();
  UIUtils::BindButtonEvent(
      _QuitButton.Get(), [this] { quit(); }, SoundEnum::UI_DEFAULT_CLICK_01);
  bindCloseButton(_StayButton.Get(), SoundEnum::UI_DEFAULT_CLICK_01);
}

void QuitUI::UpdateData() {
  _held = 0;
  _quitting = false;
  // Only the press that opened the confirmation can be held to quit; a later press closes it.
  const nw::Input* input = GetEngine().Get<nw::Input>();
  _holding = input && BackHeld(*input);
  showHold();
}

void QuitUI::OnUpdate() {
  if (!_holding || _quitting) return;
  const nw::Input* input = GetEngine().Get<nw::Input>();
  if (!input || !BackHeld(*input)) {
    // Stays false until UpdateData runs again, so pressing the key anew doesn't restart the hold.
    _holding = false;
    _held = 0;
    showHold();
    return;
  }
  // Unscaled time keeps the bar filling when game time is slowed or stopped. The cap keeps
  // HoldProgress within 1: 0.98 plus a 0.05 s frame gives 1.0, and that frame quits.
  _held = std::min(_held + GetTime().UnscaledDeltaTime(), HOLD_SECONDS);
  showHold();
  if (_held >= HOLD_SECONDS) quit();
}

void QuitUI::showHold() {
  if (nw::GameObject* bar = _HoldBar.Get(); bar && bar->ActiveSelf() != _holding) bar->SetActive(_holding);
  // The right anchor follows the progress: 0.25 s held fills the left quarter.
  if (nw::ui::RectTransform* fill = _HoldFill.Get()) fill->SetAnchors({0, 0}, {HoldProgress(), 1});
}

void QuitUI::quit() {
  // The button and the hold can both get here; the flag lets EVENT_QUIT fire once until UpdateData
  // resets it.
  if (_quitting) return;
  _quitting = true;
  LumControlCenter::Instance().FireEvent(EVENT_QUIT);
}

}  // namespace nightwick

/*
 * Runs a shop cell through locked, unlocked and selected, with SetState as the one place where
 * visuals and _state change together. The shop fills the cell through UpdateData and hands in two
 * callbacks through AddListener: one decides on a purchase, the other hears of a selection. A
 * granted purchase holds the cell in _unlocking for UNLOCK_TIME and then takes the same SelectItem
 * path as a tap on the select button. The cell never touches its neighbours; Unselect is there for
 * the shop to call on them.
 */
#include "ui/HeroShopItem.h"

#include <array>

#include "audio/AudioController.h"
#include "framework/ComponentExtension.h"
#include "nw/anim/Animator.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/World.h"
#include "nw/tween/Tweens.h"
#include "nw/ui/Button.h"
#include "nw/ui/Image.h"
#include "nw/ui/Text.h"
#include "ui/UIUtils.h"

namespace nightwick {

namespace {

// Accepts null, and calls SetActive only on a real change.
void SetShown(nw::Component* widget, bool shown) {
  if (widget && widget->Object().ActiveSelf() != shown) widget->Object().SetActive(shown);
}

}  // namespace

std::span<const nw::EnumEntry<HeroItemState>> EnumEntries(HeroItemState) {
  // Static, because the returned span only points at the array and must outlive the call.
  static constexpr std::array<nw::EnumEntry<HeroItemState>, 3> kEntries{
      {{"LOCKED", HeroItemState::LOCKED},
       {"UNLOCKED", HeroItemState::UNLOCKED},
       {"SELECTED", HeroItemState::SELECTED}}};
  return kEntries;
}

void HeroShopItem::DescribeFields(nw::FieldTable<HeroShopItem>& t) {
  t.Field("Hero", &HeroShopItem::Hero)
      .Field("_Price", &HeroShopItem::_Price)
      .Field("_UnlockButton", &HeroShopItem::_UnlockButton)
      .Field("_SelectButton", &HeroShopItem::_SelectButton)
      .Field("_HeroImage", &HeroShopItem::_HeroImage)
      .Field("_HeroAnimator", &HeroShopItem::_HeroAnimator)
      .Field("_UnlockEffectTemplate", &HeroShopItem::_UnlockEffectTemplate)
      .Field("_CellImage", &HeroShopItem::_CellImage)
      .Field("_CellLockedSprite", &HeroShopItem::_CellLockedSprite)
      .Field("_CellUnlockedSprite", &HeroShopItem::_CellUnlockedSprite)
      .Field("_SelectedMark", &HeroShopItem::_SelectedMark);
}

void HeroShopItem::OnCreate() {
  // Both play their own sounds: the unlock sound comes with a granted purchase, the select sound with
  // the selection.
  UIUtils::BindButtonEvent(
      _UnlockButton.Get(), [this] { UnlockItem(); }, SoundEnum::NONE);
  UIUtils::BindButtonEvent(
      _SelectButton.Get(), [this] { SelectItem(); }, SoundEnum::NONE);
}

// Undoes what UnlockItem set for the waiting time. If the flag stayed up, UnlockItem would return
// at its first line when the cell is shown again, and the buy button would stay dead.
void HeroShopItem::OnDisable() {
  if (_unlocking) {
    _unlocking = false;
    if (nw::ui::Button* buy = _UnlockButton.Get()) buy->SetInteractable(true);
  }
}

void HeroShopItem::AddListener(SelectedAction onSelected, BuyFunction onBuy) {
  _onSelectedAction = std::move(onSelected);
  _onBuyItem = std::move(onBuy);
}

void HeroShopItem::UpdateData(int32_t heroId, int64_t price, const std::string& picture,
                              const nw::AssetRef& controller, bool owned, bool selected) {
  (void)heroId;
  if (nw::ui::Text* text = _Price.Get()) text->SetText(std::to_string(price));
  if (nw::ui::Image* image = _HeroImage.Get(); image && !picture.empty()) image->SetSpriteByName(picture);
  // The controller is swapped before SetState below, which plays a state on this animator. An
  // unchanged controller is not set again.
  if (nw::Animator* animator = _HeroAnimator.Get(); animator && animator->_Controller != controller) {
    animator->_Controller = controller;
    animator->SetController(controller);
  }
  // Ownership comes first: a hero marked selected but not owned still shows as locked.
  SetState(owned ? (selected ? HeroItemState::SELECTED : HeroItemState::UNLOCKED) : HeroItemState::LOCKED);
}

void HeroShopItem::SetState(HeroItemState state) {
  updateState(state);
  _state = state;
}

// At most one button shows: buy when locked, select when unlocked, none when selected, where the
// mark takes their place. A value outside the enum changes nothing on screen.
void HeroShopItem::updateState(HeroItemState state) {
  bool locked;
  switch (state) {
    case HeroItemState::LOCKED:
      locked = true;
      break;
    case HeroItemState::UNLOCKED:
    case HeroItemState::SELECTED:
      locked = false;
      break;
    default:
      return;
  }
  const bool chosen = state == HeroItemState::SELECTED;
  if (nw::ui::Image* cell = _CellImage.Get())
    cell->SetSpriteByName(locked ? _CellLockedSprite : _CellUnlockedSprite);
  if (nw::Animator* animator = _HeroAnimator.Get())
    animator->Play(chosen ? ANI_STATE_SELECTED : ANI_STATE_UNSELECTED);
  SetShown(_UnlockButton.Get(), locked);
  SetShown(_SelectButton.Get(), state == HeroItemState::UNLOCKED);
  if (nw::GameObject* mark = _SelectedMark.Get(); mark && mark->ActiveSelf() != chosen)
    mark->SetActive(chosen);
}

void HeroShopItem::UnlockItem() {
  if (_unlocking) return;  // the purchase is already on its way to the selection
  // With no buy callback the purchase counts as refused. The callback runs before _unlocking is
  // set, so IsUnlocking is still false inside it.
  if (!_onBuyItem || !_onBuyItem(*this)) {
    shake();
    return;
  }
  _unlocking = true;
  if (nw::ui::Button* buy = _UnlockButton.Get()) buy->SetInteractable(false);
  // The background changes at once, but _state stays LOCKED until SelectItem runs after the delay.
  if (nw::ui::Image* cell = _CellImage.Get()) cell->SetSpriteByName(_CellUnlockedSprite);
  if (!_UnlockEffectTemplate.IsEmpty())
    if (nw::GameObject* fx = GetEngine().Instantiate(_UnlockEffectTemplate, &Object())) {
      fx->SetLocalScale({1, 1, 1});
      // The effect lives exactly as long as the wait below, so it ends as the selection arrives.
      GetWorld().DestroyAfter(fx, UNLOCK_TIME);
    }
  ComponentExtension::RunDelayed(
      this,
      [this] {
        _unlocking = false;
        if (nw::ui::Button* buy = _UnlockButton.Get()) buy->SetInteractable(true);
        SelectItem();
      },
      UNLOCK_TIME);
}

void HeroShopItem::shake() {
  nw::Tweens* tweens = nw::Tweens::Of(GetEngine());
  if (!tweens) return;
  // A shake still running ends where it started, so repeated taps never walk the cell away.
  tweens->KillTweensOf(Object(), true);
  tweens->ShakePosition(Object(), 0.5f, {10, 10, 10}, 10, 90, false);
}

void HeroShopItem::SelectItem() {
  if (AudioController* audio = AudioController::Instance(GetWorld()))
    audio->PlaySound(SoundEnum::UI_SHOP_SELECT_HERO_12);
  SetState(HeroItemState::SELECTED);
  // Called last, so the shop already reads SELECTED from State() when it goes on to unselect the
  // other cells.
  if (_onSelectedAction) _onSelectedAction(*this);
}

void HeroShopItem::Unselect() {
  if (_state == HeroItemState::SELECTED) SetState(HeroItemState::UNLOCKED);
}

}  // namespace nightwick

/*
 * Carries one coin offer from tap to payout. Start-up hooks up the tap and then hides the button
 * if no offer is open. A tap sets _used and fixes _reward, the coins rise, and the end of that
 * tween either starts the video or takes the tap back. The video's callback pays _reward and hides
 * the button. Callbacks reach the button through a handle, since it can be gone by the time they
 * run.
 */
#include "ui/AdsButton.h"

#include "data/GameData.h"
#include "framework/ComponentExtension.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/tween/Tweens.h"
#include "nw/ui/Button.h"
#include "nw/ui/Text.h"
#include "services/AdsManager.h"
#include "ui/ScreenStack.h"
#include "ui/UIBase.h"
#include "ui/UIUtils.h"

namespace nightwick {

void AdsButton::DescribeFields(nw::FieldTable<AdsButton>& t) {
  t.Field("_money", &AdsButton::_money).Field("_moneyText", &AdsButton::_moneyText);
}

GameData* AdsButton::account() const {
  const UIBase* screen = Object().GetComponentInParent<UIBase>();
  return screen ? screen->Account() : nullptr;
}

bool AdsButton::IsReadyToShow() const {
  const GameData* data = account();
  return data && data->IsAdsReadyToPlay() && AdsManager::IsVideoAdsReady(AD_ID);
}

void AdsButton::OnStart() {
  UIUtils::BindButtonEvent(
      Object().GetComponent<nw::ui::Button>(), [this] { OnShowAds(); }, SoundEnum::UI_DEFAULT_CLICK_01);
  if (nw::GameObject* money = _money.Get()) money->SetActive(false);
  // The scene hands its screens the saved data on its own first frame: look at the end of this one.
  ComponentExtension::RunDelayed(
      this, [this] { refresh(); }, 0);
}

void AdsButton::refresh() {
  if (!IsReadyToShow()) Object().SetActive(false);
}

void AdsButton::OnShowAds() {
  if (_used || !AdsManager::IsVideoAdsReady(AD_ID)) return;
  // Set before the coins start to rise, so a second tap meanwhile cannot draw again; only withdraw
  // clears it.
  _used = true;
  // The upper bound is exclusive, hence the + 1: the call is Range(20, 50), and 49 can still be
  // drawn.
  _reward = GetEngine().Rng().Range(MIN_REWARD, MAX_REWARD + 1);
  if (nw::ui::Text* text = _moneyText.Get()) text->SetText("+" + std::to_string(_reward));
  nw::Handle<AdsButton> self(this);
  nw::GameObject* money = _money.Get();
  nw::Tweens* tweens = nw::Tweens::Of(GetEngine());
  if (!money || !tweens) {
    playVideo();
    return;
  }
  money->SetActive(true);
  const float y = money->LocalPosition().y;
  tweens->MoveY(*money, y + MONEY_RISE, MONEY_RISE_SECONDS, nw::TweenSpace::Local)
      .SetUnscaled()
      .SetLink(this)
      .OnComplete([self, y] {
        AdsButton* b = self.Get();
        if (!b) return;
        // A screen opened over home while the coins rose (the quit question, say) is the player's
        // latest choice: a video would cover it. The offer stays for when home is in front again.
        if (b->covered()) {
          b->withdraw(y);
          return;
        }
        b->playVideo();
      });
}

void AdsButton::playVideo() {
  nw::Handle<AdsButton> self(this);
  AdsManager::ShowVideoAds(AD_ID, [self](bool complete) {
    if (AdsButton* b = self.Get()) b->onVideoDone(complete);
  });
}

bool AdsButton::covered() const {
  const UIBase* screen = Object().GetComponentInParent<UIBase>();
  const ScreenStack* stack = ScreenStack::Of(GetWorld());
  const UIBase* top = stack ? stack->Top() : nullptr;
  // An unknown screen or an empty stack counts as not covered, so the video still plays.
  return screen && top && top != screen;
}

void AdsButton::withdraw(float moneyY) {
  _used = false;
  if (nw::GameObject* money = _money.Get()) {
    nw::Vec3 p = money->LocalPosition();
    // The next tap takes the current height as its start, so the height from before the rise must
    // go back: coins that rose from 0 to 100 would otherwise climb on to 200.
    p.y = moneyY;
    money->SetLocalPosition(p);
    money->SetActive(false);
  }
}

void AdsButton::onVideoDone(bool complete) {
  if (GameData* data = account()) {
    if (complete) {
      data->Inventory().AddMoney(_reward);
      data->SaveInventory(false);
    }
    data->SetLastAdsPlayed(true);
  }
  Object().SetActive(false);
}

}  // namespace nightwick

/*
 * Fills a screen of text labels with five totals from the account's saved history and puts up a
 * banner while it is shown. The widgets are reached through handles, which StaticBindUIComponents
 * fills by searching for child names. UpdateData copies the history into whichever labels exist,
 * and the show and hide hooks run the base class before they touch the banner.
 */
#include "ui/RankingUI.h"

#include <string>

#include "data/GameData.h"
#include "framework/ComponentExtension.h"
#include "nw/ui/Button.h"
#include "nw/ui/Text.h"
#include "services/AdsManager.h"

namespace nightwick {

void RankingUI::DescribeFields(nw::FieldTable<RankingUI>& t) {
  t.Field("_CloseButton", &RankingUI::_CloseButton)
      .Field("_CoinText", &RankingUI::_CoinText)
      .Field("_ShadowKillerText", &RankingUI::_ShadowKillerText)
      .Field("_BossText", &RankingUI::_BossText)
      .Field("_ShadowText", &RankingUI::_ShadowText)
      .Field("_KilledText", &RankingUI::_KilledText);
}

void RankingUI::StaticBindUIComponents() {
  using ComponentExtension::GetComponentInChildrenByName;
  // A type name that is already set is kept; only an empty or unknown one is replaced.
  if (_UIType.empty() || _UIType == UNKNOWN_TYPE) _UIType = UI_TYPE;
  _CloseButton = GetComponentInChildrenByName<nw::ui::Button>(this, "CloseButton");
  _CoinText = GetComponentInChildrenByName<nw::ui::Text>(this, "CoinText");
  _ShadowKillerText = GetComponentInChildrenByName<nw::ui::Text>(this, "ShadowKillerText");
  _BossText = GetComponentInChildrenByName<nw::ui::Text>(this, "BossText");
  _ShadowText = GetComponentInChildrenByName<nw::ui::Text>(this, "ShadowText");
  _KilledText = GetComponentInChildrenByName<nw::ui::Text>(this, "KilledText");
}

void RankingUI::BindUIComponents() {
  UIBase::BindUIComponents();
  bindCloseButton(_CloseButton.Get(), SoundEnum::UI_DEFAULT_CLICK_01);
}

void RankingUI::UpdateData() {
  GameData* account = Account();
  // Without an account the labels keep whatever they showed before.
  if (!account) return;
  const HistoryData& h = account->History();
  // An empty handle skips its own label and leaves the others unaffected.
  const auto show = [](const nw::Handle<nw::ui::Text>& text, int64_t value) {
    if (nw::ui::Text* t = text.Get()) t->SetText(std::to_string(value));
  };
  show(_CoinText, h.Coin);
  show(_ShadowKillerText, h.ShadowKiller);
  show(_BossText, h.Boss);
  show(_ShadowText, h.Shadow);
  show(_KilledText, h.Killed);
}

void RankingUI::onShowReady() {
  UIBase::onShowReady();
  AdsManager::ShowBanner();
}

void RankingUI::onHideReady() {
  UIBase::onHideReady();
  AdsManager::RemoveBanner();
}

}  // namespace nightwick

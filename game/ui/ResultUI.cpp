/*
 * Presents a finished run: it counts the score and coins up, picks at most one advertisement on
 * opening, and offers the earned coins a second time for a video. UpdateData sets the numbers with
 * the offer hidden; onShowReady registers a render pass for the thumbnail, stops a running
 * recording, settles the advertisement and only then shows the offer, which OnUpdate keeps in step
 * with video readiness until it is used. Score and money come from GameCounter, so without one the
 * score reads 0 and the offer stays hidden. The pass ends after one capture attempt or on disable.
 */
#include "ui/ResultUI.h"

#include "actors/GameCounter.h"
#include "data/GameData.h"
#include "framework/ComponentExtension.h"
#include "framework/LumControlCenter.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/render/Renderer.h"
#include "nw/render/Sprite.h"
#include "nw/render/Texture.h"
#include "nw/ui/Button.h"
#include "nw/ui/Image.h"
#include "nw/ui/Text.h"
#include "services/AdsManager.h"
#include "services/AdsMark.h"
#include "services/ReplayService.h"
#include "services/YomobAds.h"
#include "stage/Tools.h"
#include "ui/CountingText.h"
#include "ui/UIUtils.h"

namespace nightwick {

namespace {

/// A sprite over a texture of its own, both alive as long as the sprite is shown.
struct OwnedSprite {
  // Declared before the sprite, which points at it: members are destroyed in reverse order, so the
  // texture outlives the sprite.
  std::unique_ptr<nw::Texture> texture;
  nw::Sprite sprite;
};

/// The thumbnail is taken after the world is drawn and before the screens are drawn over it.
constexpr int kAfterWorldOrder = -100;

// Tolerates a missing component and calls SetActive only when the state differs, so OnUpdate can
// reach it every frame without switching objects each time.
void SetVisible(nw::Component* c, bool visible) {
  if (c && c->Object().ActiveSelf() != visible) c->Object().SetActive(visible);
}

}  // namespace

std::string ResultUI::RewardText(int64_t coins) {
  return CountingText::Format(coins, "+", " Coins");
}

// Two rules in order, the owed advertisement first. Owed with only an interstitial loaded gives
// INTERSTITIAL, whatever the counter and draw are. Not owed, with an interstitial and a random
// video loaded, a counter of 6 and a draw of 0.7 give RANDOM_VIDEO, while a counter of 5 or a draw
// of exactly 0.5 gives NONE. A random video without an interstitial is not chosen.
ResultUI::AdsChoice ResultUI::ChooseAds(bool owed, const AdsReadiness& ready, int32_t counter, float draw) {
  if (owed && (ready.reviveVideo || ready.interstitial))
    return ready.reviveVideo ? AdsChoice::REVIVE_VIDEO : AdsChoice::INTERSTITIAL;
  if (ready.interstitial && counter >= RANDOM_ADS_AFTER && draw > 0.5f)
    return ready.randomVideo ? AdsChoice::RANDOM_VIDEO : AdsChoice::INTERSTITIAL;
  return AdsChoice::NONE;
}

void ResultUI::DescribeFields(nw::FieldTable<ResultUI>& t) {
  // The store buttons, the two panels and the two reward borders are listed here but not looked up
  // by name in StaticBindUIComponents.
  t.Field("_GoHomeButton", &ResultUI::_GoHomeButton)
      .Field("_ReplayButton", &ResultUI::_ReplayButton)
      .Field("_ShareButton", &ResultUI::_ShareButton)
      .Field("_NewRecordMark", &ResultUI::_NewRecordMark)
      .Field("_ScoreText", &ResultUI::_ScoreText)
      .Field("_BestScoreText", &ResultUI::_BestScoreText)
      .Field("_MoneyText", &ResultUI::_MoneyText)
      .Field("_CoinRewardText", &ResultUI::_CoinRewardText)
      .Field("_MoreCoinRewardByAdsButton", &ResultUI::_MoreCoinRewardByAdsButton)
      .Field("_PlaybackButton", &ResultUI::_PlaybackButton)
      .Field("_PlaybackCover", &ResultUI::_PlaybackCover)
      .Field("_AppStoreButton", &ResultUI::_AppStoreButton)
      .Field("_GooglePlayButton", &ResultUI::_GooglePlayButton)
      .Field("_RewardPanel", &ResultUI::_RewardPanel)
      .Field("_RewardWithAdsBorder", &ResultUI::_RewardWithAdsBorder)
      .Field("_RewardWithoutAdsBorder", &ResultUI::_RewardWithoutAdsBorder)
      .Field("_PlaybackPanel", &ResultUI::_PlaybackPanel);
}

void ResultUI::StaticBindUIComponents() {
  using ComponentExtension::GetComponentInChildrenByName;
  _UIType = UI_TYPE;
  _GoHomeButton = GetComponentInChildrenByName<nw::ui::Button>(this, "GoHomeButton");
  _ReplayButton = GetComponentInChildrenByName<nw::ui::Button>(this, "ReplayButton");
  _ShareButton = GetComponentInChildrenByName<nw::ui::Button>(this, "ShareButton");
  _NewRecordMark = GetComponentInChildrenByName<nw::ui::Image>(this, "NewRecordMark");
  _ScoreText = GetComponentInChildrenByName<nw::ui::Text>(this, "ScoreText");
  _BestScoreText = GetComponentInChildrenByName<nw::ui::Text>(this, "BestScoreText");
  _MoneyText = GetComponentInChildrenByName<nw::ui::Text>(this, "MoneyText");
  // Child names do not always match the fields: "CoinText" fills _CoinRewardText, and further down
  // "Thumbnail" fills _PlaybackCover.
  _CoinRewardText = GetComponentInChildrenByName<nw::ui::Text>(this, "CoinText");
  _MoreCoinRewardByAdsButton = GetComponentInChildrenByName<nw::ui::Button>(this, "MoreCoinByAdsButton");
  _PlaybackButton = GetComponentInChildrenByName<nw::ui::Button>(this, "PlaybackButton");
  _PlaybackCover = GetComponentInChildrenByName<nw::ui::Image>(this, "Thumbnail");
}

void ResultUI::BindUIComponents() {
  UIBase::BindUIComponents();
  UIUtils::BindButtonWithEvent(_GoHomeButton.Get(), EVENT_GO_HOME, SoundEnum::UI_DEFAULT_CLICK_01);
  UIUtils::BindButtonWithEvent(_ReplayButton.Get(), EVENT_REPLAY, SoundEnum::UI_DEFAULT_CLICK_01);
  UIUtils::BindButtonWithEvent(_ShareButton.Get(), EVENT_SHARE, SoundEnum::UI_DEFAULT_CLICK_01);
  SetVisible(_AppStoreButton.Get(), false);
  SetVisible(_GooglePlayButton.Get(), false);
  UIUtils::BindButtonEvent(
      _MoreCoinRewardByAdsButton.Get(), [this] { onAdsForCoin(); }, SoundEnum::UI_DEFAULT_CLICK_01);
  UIUtils::BindButtonEvent(
      _PlaybackButton.Get(), [this] { onPlayback(); }, SoundEnum::UI_DEFAULT_CLICK_01);
}

// Prefers a CountingText on the label, which either counts to the value or shows it at once. A
// label without one gets the finished string from RewardText, and animate has no effect.
void ResultUI::showReward(int64_t coins, bool animate) {
  nw::ui::Text* text = _CoinRewardText.Get();
  if (!text) return;
  if (CountingText* counter = text->Object().GetComponent<CountingText>()) {
    if (animate)
      counter->CountTo(coins);
    else
      counter->Show(coins);
    return;
  }
  text->SetText(RewardText(coins));
}

void ResultUI::UpdateData() {
  const GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  const int32_t score = counter ? counter->Score() : 0;
  // The run's numbers count up as the screen comes in; the total grows by what the run banked.
  CountingText::Set(_ScoreText.Get(), 0, false);
  CountingText::Set(_ScoreText.Get(), score, true);
  if (const GameData* account = Account())
    CountingText::Set(_BestScoreText.Get(), account->BestScore(), false);
  SetVisible(_NewRecordMark.Get(), counter && counter->NewRecord());
  if (counter) {
    const int64_t money = counter->CurrentMoney();
    // Once the run is finished the money already contains the score, so the label starts lower:
    // with 130 coins and a score of 30 it counts from 100 to 130. Before that it starts and ends
    // at the same value.
    CountingText::Set(_MoneyText.Get(), counter->Finished() ? money - score : money, false);
    CountingText::Set(_MoneyText.Get(), money, true);
  }
  showReward(0, false);
  showReward(score, true);
  setAdsAvailable(false);
  const bool replays = ReplayService::Instance().IsSupported();
  if (nw::GameObject* playback = _PlaybackPanel.Get(); playback && playback->ActiveSelf() != replays)
    playback->SetActive(replays);
  // Sharing shares the recording: nothing to share where the device cannot record.
  SetVisible(_ShareButton.Get(), replays);
}

// A request to show the offer is not enough: the score must also be at least 10, so 9 keeps it
// hidden even with a video ready. The two borders are switched in opposition.
void ResultUI::setAdsAvailable(bool v) {
  const GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  const bool available = v && counter && counter->Score() > MIN_SCORE_FOR_COIN_VIDEO;
  _adsAvailable = available;
  SetVisible(_MoreCoinRewardByAdsButton.Get(), available);
  SetVisible(_RewardWithAdsBorder.Get(), available);
  SetVisible(_RewardWithoutAdsBorder.Get(), !available);
}

void ResultUI::onShowReady() {
  UIBase::onShowReady();
  // _postRender holds the pass id, with 0 for none, so a second onShowReady while a pass is
  // waiting does not register another.
  if (nw::Renderer* renderer = GetEngine().Get<nw::Renderer>(); renderer && !_postRender) {
    _postRender =
        renderer->AddOverlayPass([this](nw::Renderer& r) { OnPostRenderCallback(r); }, kAfterWorldOrder);
    _updateScreenshot = true;
  }
  ReplayService& replay = ReplayService::Instance();
  if (replay.IsRecording() && replay.IsSupported()) replay.StopRecord();

  // Counted before the counter is read, so this screen includes itself: a counter of 5 becomes 6
  // and already allows a random advertisement.
  AdsMark::Increment();
  const GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  AdsReadiness ready;
  ready.reviveVideo = AdsManager::IsVideoAdsReady(YomobAds::ADS_REVIVE);
  ready.randomVideo = AdsManager::IsVideoAdsReady(YomobAds::ADS_RANDOM);
  ready.interstitial = AdsManager::IsInterstitialReady();
  // The random number is drawn whenever a random advertisement is possible, also when an owed one goes
  // first.
  const bool mayDraw = ready.interstitial && AdsMark::Counter() >= RANDOM_ADS_AFTER;
  // A draw of 0 cannot pass the test for more than one half, so it stands for no random
  // advertisement.
  const float draw = mayDraw ? GetEngine().Rng().Value() : 0.0f;
  const AdsChoice choice =
      ChooseAds(counter && counter->ShouldPlayRewardedAds(), ready, AdsMark::Counter(), draw);
  switch (choice) {
    case AdsChoice::NONE:
      break;
    case AdsChoice::REVIVE_VIDEO:
      AdsManager::ShowVideoAds(YomobAds::ADS_REVIVE, nullptr);
      break;
    case AdsChoice::RANDOM_VIDEO:
      AdsManager::ShowVideoAds(YomobAds::ADS_RANDOM, nullptr);
      break;
    case AdsChoice::INTERSTITIAL:
      AdsManager::ShowInterstitial();
      break;
  }
  if (choice != AdsChoice::NONE) {
    AdsMark::ResetCounter();
    setAdsAvailable(false);
    AdsManager::LoadVideoAds();
  }
  setAdsAvailable(AdsManager::IsVideoAdsReady(YomobAds::ADS_GOLD_X2));
}

void ResultUI::OnUpdate() {
  // After the coin video was started, a newly loaded video must not bring the offer back.
  if (_coinAdsPlayed) return;
  const bool ready = AdsManager::IsVideoAdsReady(YomobAds::ADS_GOLD_X2);
  if (ready != _adsAvailable) setAdsAvailable(ready);
}

void ResultUI::OnDisable() {
  // The pass's callback holds a plain pointer to this screen, so it is removed here before it
  // could outlive the screen.
  stopWaitingForFrame();
  UIBase::OnDisable();
}

void ResultUI::stopWaitingForFrame() {
  _updateScreenshot = false;
  if (!_postRender) return;
  if (nw::Renderer* renderer = GetEngine().Get<nw::Renderer>()) renderer->RemoveOverlayPass(_postRender);
  _postRender = 0;
}

void ResultUI::OnPostRenderCallback(nw::Renderer& renderer) {
  // Without a main camera the pass stays registered and tries again on a later frame.
  if (!_updateScreenshot || !renderer.MainCamera()) return;
  // Stopped before capturing, so there is one attempt: if no texture comes back, the cover stays
  // as it was.
  stopWaitingForFrame();
  // The final frame of the run as the world drew it, without the screens over it.
  const nw::Rect screen{0, 0, static_cast<float>(renderer.ScreenWidth()),
                        static_cast<float>(renderer.ScreenHeight())};
  auto owned = std::make_shared<OwnedSprite>();
  owned->texture = KetGame::Tools::CaptureScreenshot2(GetEngine(), screen, false);
  if (!owned->texture) return;
  owned->sprite.name = "thumbnail";
  owned->sprite.texture = owned->texture.get();
  owned->sprite.rect = {0, 0, static_cast<float>(owned->texture->Width()),
                        static_cast<float>(owned->texture->Height())};
  owned->sprite.pivot = {0.5f, 0.5f};
  owned->sprite.pixelsPerUnit = THUMBNAIL_PIXELS_PER_UNIT;
  // This pointer addresses the sprite but shares ownership of the whole OwnedSprite, so the
  // texture lives as long as anything holds a copy of the pointer.
  _thumbnail = std::shared_ptr<const nw::Sprite>(owned, &owned->sprite);
  // Fitted into the cover's frame: the whole screen at its own size would cover the result.
  if (nw::ui::Image* cover = _PlaybackCover.Get()) {
    cover->SetSprite(_thumbnail);
    cover->SetColor(nw::Color::White());  // the cover is black until the picture is there
  }
}

void ResultUI::onAdsForCoin() {
  if (!AdsManager::IsVideoAdsReady(YomobAds::ADS_GOLD_X2)) return;
  _coinAdsPlayed = true;
  AdsMark::ResetCounter();
  setAdsAvailable(false);
  // The doubled coins are the video's reward: they come only when it was watched to its end. Closed
  // early, the offer is gone for this screen.
  nw::Handle<ResultUI> self(this);
  // The callback holds a handle, so a screen destroyed meanwhile is noticed instead of used. With
  // a score of 30 the label counts to 60, but only 30 is added to the inventory, because the 60
  // includes the 30 the run itself earned.
  AdsManager::ShowVideoAds(YomobAds::ADS_GOLD_X2, [self](bool complete) {
    ResultUI* screen = self.Get();
    if (!complete || !screen) return;
    GameCounter* counter = GameCounter::CurrentGame(screen->GetWorld());
    if (!counter) return;
    const int32_t score = counter->Score();
    screen->showReward(static_cast<int64_t>(score) * 2, true);
    if (GameData* account = screen->Account()) {
      account->Inventory().AddMoney(score);
      account->SaveInventory(true);
    }
    CountingText::Set(screen->_MoneyText.Get(), counter->CurrentMoney(), true);
  });
  AdsManager::LoadVideoAds();
}

void ResultUI::onPlayback() {
  ReplayService& replay = ReplayService::Instance();
  if (!replay.IsRecording()) replay.StopRecord();
  replay.Preview();
}

bool ResultUI::OnBack() {
  // The back key presses no button, so the click sound is played here before the same event as the
  // home button's is fired.
  UIUtils::PlayClick(*this, SoundEnum::UI_DEFAULT_CLICK_01);
  LumControlCenter::Instance().FireEvent(EVENT_GO_HOME);
  return true;
}

}  // namespace nightwick

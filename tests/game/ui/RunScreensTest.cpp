// A run's screens over the real Game scene: the HUD (numbers, pause and resume, the back key and the
// pad's start button, recording), the revive offer, the result screen with its advertisement decision
// and the coin doubling, the pause screen's three buttons, and the run flow that carries out what they
// ask (one revive a run, paid by coins or a video; finishing once).
#include <SDL.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "actors/PortalActor.h"
#include "app/GameAppCommands.h"
#include "app/GameScene.h"
#include "app/HomeScene.h"
#include "data/DataConfig.h"
#include "data/GameData.h"
#include "nw/input/Input.h"
#include "nw/ui/Canvas.h"
#include "nw/ui/Image.h"
#include "nw/ui/Text.h"
#include "services/AdsMark.h"
#include "services/YomobAds.h"
#include "ui/AdsButton.h"
#include "ui/CountingText.h"
#include "ui/GamePlayUI.h"
#include "ui/PauseGameUI.h"
#include "ui/ResultUI.h"
#include "ui/RetryUI.h"
#include "ui/ScreenStack.h"
#include "ui/ToggleButton.h"

namespace uitest {
namespace {

using nightwick::GameCounter;
using nightwick::GameScene;
using nightwick::HeroActor;
using nightwick::YomobAds;

/// An ad provider whose readiness the test sets; it records what is shown and loaded.
class TestAds : public nightwick::NoAdsProvider {
 public:
  // The trace is the list that Count() searches, so what the game asks of this provider and what a
  // test counts meet in one place, and trace->clear() in a test starts the count anew.
  explicit TestAds(apptest::Trace trace) : trace_(std::move(trace)) {}
  bool IsInterstitialReady() override { return interstitial; }
  // Readiness goes by ad id, and showing a video does not take its id out of the set. A video
  // therefore stays ready after it was shown, and an offer that disappears afterwards was
  // withdrawn by the game, not for want of a video.
  bool IsVideoReady(const std::string& adId) override { return videos.count(adId) > 0; }
  void ShowInterstitial() override { trace_->push_back("ads.ShowInterstitial"); }
  // Showing does not end the video: the callback is only kept, so a test can look at the game
  // while the video still plays and then end it as watched (true) or closed early (false). A later
  // video replaces the callback of the one before.
  void ShowVideoAds(const std::string& adId, std::function<void(bool)> done) override {
    trace_->push_back("ads.ShowVideo " + adId);
    videoDone = std::move(done);
  }
  void LoadVideoAds() override { trace_->push_back("ads.LoadVideoAds"); }
  void ShowBanner() override { trace_->push_back("ads.ShowBanner"); }
  void RemoveBanner() override { trace_->push_back("ads.RemoveBanner"); }

  bool interstitial = false;
  std::set<std::string> videos;
  // Empty until a video has been shown. The tests assert it before calling, because calling an
  // empty std::function throws.
  std::function<void(bool)> videoDone;  ///< how the last video ended, for the test to tell

 private:
  apptest::Trace trace_;
};

// StartRun() fills run and adsProvider, and Hud(), Retry(), Result() and Die() go through run, so
// a test has to start a run before it uses them.
class RunScreensTest : public UiFixture {
 protected:
  /// A run of level 0 for a player with `coins`, with the test's ad provider.
  GameScene* StartRun(int64_t coins = 0) {
    // The plain pointer is taken before the move: from then on the ads manager owns the provider,
    // and adsProvider is only a way for the test to reach it. A further StartRun() installs a new
    // provider and points adsProvider at that one.
    auto ads = std::make_unique<TestAds>(trace);
    adsProvider = ads.get();
    // The provider and the coins are in place before the command, so the run finds both from its
    // first frame.
    nightwick::AdsManager::SetProvider(std::move(ads));
    Account().Inventory().Money = coins;
    nightwick::LumControlCenter::Instance().ExecuteCommand(nightwick::GameAppCommands::PLAY_GAME);
    // The scene change needs some frames before Scene() gives the new scene. If it is not a
    // GameScene the cast yields null, which is what callers check the return value for.
    Frames(3);
    run = dynamic_cast<GameScene*>(Scene());
    // The hero drops in first; the run is the player's once it stands.
    for (int i = 0; i < 120 && !(Hero() && Hero()->IsAlive()); ++i) Frames(1);
    // Drops whatever was logged on the way into the run, so a count such as one ShowBanner belongs
    // to the test's own steps.
    trace->clear();
    return run;
  }
  GameCounter* Counter() const { return GameCounter::CurrentGame(engine->GetWorld()); }
  HeroActor* Hero() const { return HeroActor::ActiveHero(engine->GetWorld()); }
  nightwick::GamePlayUI* Hud() const { return dynamic_cast<nightwick::GamePlayUI*>(run->_GamePlayUI.Get()); }
  float TimeScale() const { return engine->GetTime().TimeScale(); }
  /// Kills the hero and lets its death play out and the next screen come in.
  void Die() {
    // An ASSERT in a helper leaves only the helper, not the test that called it, so tests still
    // check for themselves which screen came up.
    ASSERT_NE(Hero(), nullptr);
    Hero()->Dead();
    // The wait ends as soon as a pop-up is current, whichever it is: the revive offer or the
    // result. Settle() then lets it finish coming in, so that its buttons and numbers can be used.
    for (int i = 0; i < 240 && !run->CurrentPopUI(); ++i) Frames(1);
    ASSERT_NE(run->CurrentPopUI(), nullptr) << "no screen after the death";
    Settle();
  }
  /// Lets the revive play until time runs again (at most 4 s).
  void WaitForRevive() {
    // Running out of frames is not reported here; callers check the time scale afterwards.
    for (int i = 0; i < 240 && TimeScale() == 0; ++i) Frames(1);
  }
  // Only injects the event. Nothing sees it until a frame runs, which is why Tap() runs one after
  // the press and another after the release.
  void Key(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    input->Inject(e);
  }
  void Tap(SDL_Scancode key) {
    Key(key, true);
    Frames(1);
    Key(key, false);
    Frames(1);
  }
  // A missing text gives a marker instead of a crash, so a comparison fails with a readable
  // message.
  static std::string TextOf(const nw::Handle<nw::ui::Text>& text) {
    return text ? text->GetText() : "<none>";
  }
  // Null when the run has not made this screen, which a test can use as proof that no offer was
  // made.
  nightwick::RetryUI* Retry() const { return dynamic_cast<nightwick::RetryUI*>(run->RetryUI()); }
  nightwick::ResultUI* Result() const { return dynamic_cast<nightwick::ResultUI*>(run->ResultUI()); }
  // Compares whole entries, so a video is counted only together with its ad id, as in
  // "ads.ShowVideo " followed by the id.
  size_t Count(const std::string& entry) const { return std::count(trace->begin(), trace->end(), entry); }

  GameScene* run = nullptr;
  // Not owned; see StartRun().
  TestAds* adsProvider = nullptr;
};

// ---- The HUD ----

TEST_F(RunScreensTest, TheHudShowsTheRunsNumbersAndTheyCountToEachNewValue) {
  ASSERT_NE(StartRun(), nullptr);
  nightwick::GamePlayUI* hud = Hud();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->IsShown());
  EXPECT_EQ(TextOf(hud->_ScoreText), "0");
  Counter()->PickPickup(nightwick::ActorType::PICKUP, 40);
  // Two frames are enough for the count to have left 0 but not to have reached 40, and the two
  // checks on midway depend on that window.
  Frames(2);
  const std::string midway = TextOf(hud->_ScoreText);
  EXPECT_NE(midway, "0") << "counting up";
  EXPECT_NE(midway, "40") << "not there at once";
  Settle();
  EXPECT_EQ(TextOf(hud->_ScoreText), "40");
  Counter()->AddShadowKills(2);
  Counter()->AddBossKills(1);
  Settle();
  EXPECT_EQ(TextOf(hud->_ShadowText), "2");
  EXPECT_EQ(TextOf(hud->_BossText), "1");
  // Recording is for phones with a recorder: none here, so the toggle is not offered.
  EXPECT_FALSE(hud->RecordingEnabled());
  EXPECT_FALSE(hud->_RecordToggle->IsInteractable());
  EXPECT_FALSE(hud->_RecordText->Object().ActiveSelf());
}

TEST_F(RunScreensTest, TheRecordingMarkReadsRecOutsideSimplifiedChinese) {
  using L = nw::SystemLanguage;
  EXPECT_STREQ(nightwick::GamePlayUI::RecordingText(L::ChineseSimplified), "录像中, 请微笑 ...");
  // Traditional Chinese, Other and Unknown are in the list to show that the Chinese text belongs
  // to one language value and is not a fallback.
  for (L language : {L::English, L::ChineseTraditional, L::Other, L::Unknown})
    EXPECT_STREQ(nightwick::GamePlayUI::RecordingText(language), "REC");
}

// Pausing freezes the run at once, before the overlay comes in; resuming runs it again only once the
// overlay has gone. Escape, the pad's start button and the toggle all do it.
TEST_F(RunScreensTest, PauseFreezesAtOnceAndResumeWaitsForTheOverlay) {
  ASSERT_NE(StartRun(), nullptr);
  nightwick::GamePlayUI* hud = Hud();
  Tap(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(hud->Paused());
  // Tap() has run just two frames, so this shows the freeze does not wait for the overlay; the
  // overlay itself is checked after Settle().
  EXPECT_EQ(TimeScale(), 0);
  Settle();
  // The overlay is reached as the parent of its home button, so this check depends on that button
  // staying a direct child of it.
  nw::GameObject* overlay = hud->_GoHomeButton->Object().Parent();
  EXPECT_TRUE(overlay->ActiveInHierarchy()) << "the pause overlay is in";
  EXPECT_EQ(nw::ui::EventSystem::Of(*engine)->Focused(), hud->_ResumeButton.Get()) << "keys find resume";
  // The same key can lead to quitting elsewhere; here the HUD must have used it up.
  EXPECT_FALSE(engine->QuitRequested());

  Tap(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(hud->Paused());
  EXPECT_EQ(TimeScale(), 0) << "frozen while the overlay goes";
  Settle();
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(overlay->ActiveInHierarchy());

  // The pad's start button, then the toggle itself, then the overlay's resume button.
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  input->Inject(pad);
  Frames(1);
  EXPECT_TRUE(hud->Paused());
  EXPECT_EQ(TimeScale(), 0);
  Settle();
  hud->_ResumeButton->Click();
  Settle();
  EXPECT_EQ(TimeScale(), 1);
  // On means running and off means paused. No frame runs before the next check, so the toggle has
  // to stop time within the call itself, while switching it on again needs Settle() for the
  // overlay to go.
  hud->_PlayToggle->SetIsOn(false);
  EXPECT_EQ(TimeScale(), 0);
  hud->_PlayToggle->SetIsOn(true);
  Settle();
  EXPECT_EQ(TimeScale(), 1);
}

// The pad's start button is the HUD's only while the HUD is the top screen: a screen over it keeps the
// run as it is, and once that screen goes the button pauses again.
TEST_F(RunScreensTest, ThePadsStartButtonPausesOnlyWhileTheHudIsOnTop) {
  ASSERT_NE(StartRun(), nullptr);
  nw::GameObject* o = engine->GetWorld().CreateObject("Cover");
  // A bare screen, pushed on the stack by hand, stands in for any pop-up, so the test does not
  // depend on how a real one treats the run.
  o->AddComponent<nw::ui::Canvas>()->SetSortOrder(50);
  auto* cover = o->AddComponent<nightwick::UIBase>();
  nightwick::ScreenStack* stack = nightwick::ScreenStack::Of(engine->GetWorld());
  ASSERT_NE(stack, nullptr);
  // A whole press, down and up with a frame after each, so that the second call is a new press and
  // not a button still held.
  const auto start = [&] {
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    input->Inject(pad);
    Frames(1);
    pad.type = SDL_CONTROLLERBUTTONUP;
    input->Inject(pad);
    Frames(1);
  };
  stack->Push(*cover);
  start();
  EXPECT_FALSE(Hud()->Paused()) << "covered";
  EXPECT_EQ(TimeScale(), 1);
  stack->Remove(*cover);
  // Asserted first, because the second press proves something only if the HUD really is on top
  // again.
  ASSERT_EQ(stack->Top(), Hud());
  start();
  EXPECT_TRUE(Hud()->Paused()) << "on top again";
  EXPECT_EQ(TimeScale(), 0);
}

TEST_F(RunScreensTest, EscapeDoesNothingWhileTheHeroIsNotAlive) {
  ASSERT_NE(StartRun(), nullptr);
  Hero()->Dead();
  // Two frames put the test between the death and the next screen. The two asserts below pin that
  // moment, since with a pop-up up the key would go elsewhere.
  Frames(2);
  ASSERT_FALSE(Hero()->IsAlive());
  ASSERT_EQ(run->CurrentPopUI(), nullptr) << "still dying";
  Tap(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(Hud()->Paused());
  // Time is stopped by the death here, not by a pause, so a time scale of 0 says nothing about
  // pausing and Paused() is checked separately.
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_FALSE(engine->QuitRequested());
  // A click on the toggle over the death changes nothing either: time stays stopped for the death.
  Hud()->_PlayToggle->SetIsOn(false);
  Hud()->_PlayToggle->SetIsOn(true);
  // Resuming normally takes effect only after the overlay has gone, so a wrong resume would show
  // up only after this wait.
  Settle();
  EXPECT_EQ(TimeScale(), 0);
}

// ---- Death, revive and result ----

TEST_F(RunScreensTest, ADeathWithoutCoinsOrVideoGoesStraightToTheResult) {
  // The offer costs 20. With 19 coins, a score of 0 and no video ready, the player is one coin
  // short of it.
  ASSERT_NE(StartRun(19), nullptr);
  Die();
  EXPECT_EQ(run->CurrentPopUI(), Result());
  EXPECT_EQ(Retry(), nullptr) << "no offer was made";
  EXPECT_TRUE(Counter()->Finished());
}

TEST_F(RunScreensTest, RevivingByCoinsPaysTheRevivesAfterTheOfferHidesAndRunsOnRevive) {
  // Neither amount pays the price of 20 alone: 15 coins and the 10 points picked up next make 25,
  // which does.
  ASSERT_NE(StartRun(15), nullptr);
  Counter()->PickPickup(nightwick::ActorType::PICKUP, 10);
  Die();
  nightwick::RetryUI* offer = Retry();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(run->CurrentPopUI(), offer);
  EXPECT_EQ(TextOf(offer->_RetryPrice), "20");
  EXPECT_EQ(TextOf(offer->_MoneyText), "25") << "the run's score counts";
  EXPECT_FALSE(offer->_AdsRetryButton->IsInteractable()) << "no video ready";
  EXPECT_EQ(Count("ads.ShowBanner"), 1u);

  offer->_MoneyRetryButton->Click();
  offer->_MoneyRetryButton->Click();  // a second press while it hides pays nothing more
  // 15 - 20 = -5: the balance may go below zero during the run because the score of 10 counted
  // towards the price but is not yet in the inventory. A second payment would make it -25.
  EXPECT_EQ(Account().Inventory().Money, -5) << "paid at once; the score is banked at the end";
  EXPECT_EQ(Counter()->RetryCount(), 1);
  // A second GameData on the same store reads back what was written, so this checks the save and
  // not the account in memory.
  nightwick::GameData saved(*store);
  saved.load();
  EXPECT_EQ(saved.Inventory().Money, -5) << "the inventory was saved";
  EXPECT_FALSE(Hero()->IsAlive());
  EXPECT_NE(Hero()->StateOfActor()->StateName(), HeroActor::STATE_REVIVE) << "not before the offer hid";
  Frames(1);
  EXPECT_EQ(TimeScale(), 0) << "time stays stopped through the revive";
  Settle();
  EXPECT_FALSE(offer->Object().ActiveSelf());
  EXPECT_EQ(run->CurrentPopUI(), nullptr);
  EXPECT_EQ(Count("ads.RemoveBanner"), 1u) << "the banner goes with the offer";
  WaitForRevive();
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(Counter()->Finished());

  // One revive a run: a second death ends it whatever the coins.
  Account().Inventory().Money = 500;
  Die();
  EXPECT_EQ(run->CurrentPopUI(), Result());
  EXPECT_TRUE(Counter()->Finished());
  // 500 + 10 = 510. A score banked at the first death as well would give 520.
  EXPECT_EQ(Account().Inventory().Money, 510) << "the score banked once";
}

TEST_F(RunScreensTest, AnUnaffordableCoinReviveShakesAndTheVideoRevivesOnlyWhenWatched) {
  ASSERT_NE(StartRun(0), nullptr);
  adsProvider->videos = {YomobAds::ADS_REVIVE};
  Die();
  nightwick::RetryUI* offer = Retry();
  ASSERT_NE(offer, nullptr) << "a ready video allows the offer";
  EXPECT_TRUE(offer->_AdsRetryButton->IsInteractable());
  // The resting place is noted before the click, so the end of the shake can be compared with it
  // exactly.
  const nw::Vec3 at = offer->_MoneyRetryButton->Object().LocalPosition();
  offer->_MoneyRetryButton->Click();
  Frames(6);
  EXPECT_NE(offer->_MoneyRetryButton->Object().LocalPosition().x, at.x) << "it shakes, on real time";
  EXPECT_EQ(run->CurrentPopUI(), offer) << "the offer stays up";
  Settle();
  EXPECT_EQ(offer->_MoneyRetryButton->Object().LocalPosition().x, at.x);

  trace->clear();
  offer->_AdsRetryButton->Click();
  EXPECT_EQ(Count("ads.ShowVideo " + std::string(YomobAds::ADS_REVIVE)), 1u) << "the video comes first";
  ASSERT_TRUE(adsProvider->videoDone);
  // However long the wait, nothing may move on while the callback has not been called.
  Settle();
  EXPECT_EQ(run->CurrentPopUI(), offer) << "no revive before the video has ended";
  EXPECT_EQ(Counter()->RetryCount(), 0);
  adsProvider->videoDone(true);
  EXPECT_FALSE(Counter()->ShouldPlayRewardedAds()) << "watched: nothing owed";
  EXPECT_FALSE(Counter()->CanRetryByAds());
  Settle();
  WaitForRevive();
  EXPECT_EQ(TimeScale(), 1);

  // In the cases of ResultAds a random advertisement is still refused at a count of 5 and comes at
  // 6, so 3 keeps it out of this result screen.
  nightwick::AdsMark::SetCounter(3);
  // The revive video shown earlier is in the trace; without clearing it the count of 0 below would
  // fail.
  trace->clear();
  Die();
  ASSERT_EQ(run->CurrentPopUI(), Result());
  EXPECT_EQ(Count("ads.ShowVideo " + std::string(YomobAds::ADS_REVIVE)), 0u)
      << "the video was already watched";
  EXPECT_EQ(Count("ads.ShowInterstitial"), 0u);
}

TEST_F(RunScreensTest, AReviveVideoClosedEarlyRevivesNothingAndTheOfferStays) {
  ASSERT_NE(StartRun(0), nullptr);
  adsProvider->videos = {YomobAds::ADS_REVIVE};
  Die();
  nightwick::RetryUI* offer = Retry();
  ASSERT_NE(offer, nullptr);
  offer->_AdsRetryButton->Click();
  ASSERT_TRUE(adsProvider->videoDone);
  adsProvider->videoDone(false);
  Settle();
  EXPECT_EQ(run->CurrentPopUI(), offer) << "the offer stays";
  EXPECT_EQ(Counter()->RetryCount(), 0);
  EXPECT_EQ(TimeScale(), 0) << "no revive";
  // The provider still reports this video as ready, so it is the offer that refuses to ask a
  // second time.
  EXPECT_FALSE(offer->_AdsRetryButton->IsInteractable()) << "not asked for again at this death";
  trace->clear();
  offer->_AdsRetryButton->Click();
  EXPECT_EQ(Count("ads.ShowVideo " + std::string(YomobAds::ADS_REVIVE)), 0u);
}

TEST_F(RunScreensTest, DecliningTheOfferFinishesTheRunOnceItHasHidden) {
  ASSERT_NE(StartRun(30), nullptr);
  Die();
  nightwick::RetryUI* offer = Retry();
  ASSERT_NE(offer, nullptr);
  Tap(SDL_SCANCODE_ESCAPE);  // the back key declines, as the close button does
  // Two frames after the key the offer is still hiding, and the run may be finished only when that
  // is over.
  EXPECT_FALSE(Counter()->Finished()) << "not before the offer has gone";
  Settle();
  EXPECT_TRUE(Counter()->Finished());
  EXPECT_EQ(run->CurrentPopUI(), Result());
  EXPECT_TRUE(Result()->IsShown());
  // The score was 0, so an unchanged 30 shows that declining costs nothing.
  EXPECT_EQ(Account().Inventory().Money, 30);
}

// The result screen's numbers, and going home from it after the run was finished counts it once.
TEST_F(RunScreensTest, TheResultShowsTheRunAndLeavingCountsItOnce) {
  ASSERT_NE(StartRun(7), nullptr);
  // A best score of 3 lets the run's 12 be a new record, so the best score text and the record
  // mark both have something to show.
  Account().SetBestScore(3);
  Counter()->PickPickup(nightwick::ActorType::PICKUP, 12);
  Die();
  nightwick::ResultUI* result = Result();
  ASSERT_NE(result, nullptr);
  Settle();
  EXPECT_EQ(TextOf(result->_ScoreText), "12");
  EXPECT_EQ(TextOf(result->_BestScoreText), "12");
  EXPECT_TRUE(result->_NewRecordMark->Object().ActiveSelf());
  EXPECT_EQ(TextOf(result->_CoinRewardText), "+12 Coins");
  // 7 coins from before and the 12 of this run.
  EXPECT_EQ(TextOf(result->_MoneyText), "19");
  EXPECT_FALSE(result->_PlaybackPanel->ActiveSelf()) << "no recorder";
  EXPECT_FALSE(result->AdsAvailable()) << "no video";
  EXPECT_EQ(nightwick::AdsMark::Counter(), 1);
  // Read after the run was finished, so any difference after going home would be a second banking.
  const int64_t coins = Account().History().Coin;
  result->_GoHomeButton->Click();
  Frames(3);
  EXPECT_EQ(SceneType(), "Home");
  EXPECT_EQ(Account().Inventory().Money, 19) << "banked once";
  EXPECT_EQ(Account().History().Coin, coins);
}

TEST_F(RunScreensTest, TheCoinVideoDoublesTheRewardOnceAndOnlyFromTenPoints) {
  // The two scores lie on either side of the limit: 9 is refused and 10 is offered the doubling.
  // Each round boots again, so the second does not begin on the first one's result screen.
  for (const int32_t score : {9, 10}) {
    SCOPED_TRACE(score);
    Boot();
    ASSERT_NE(StartRun(0), nullptr);
    Counter()->PickPickup(nightwick::ActorType::PICKUP, score);
    Die();
    nightwick::ResultUI* result = Result();
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->AdsAvailable());
    // The video becomes ready only after the screen is up, so the screen has to keep looking for
    // it and not ask just once on opening.
    adsProvider->videos = {YomobAds::ADS_GOLD_X2};
    Frames(1);
    EXPECT_EQ(result->AdsAvailable(), score >= 10) << "offered once a video has loaded";
    EXPECT_EQ(result->_MoreCoinRewardByAdsButton->Object().ActiveSelf(), score >= 10);
    EXPECT_EQ(result->_RewardWithAdsBorder->Object().ActiveSelf(), score >= 10);
    if (score < 10) continue;
    trace->clear();
    result->_MoreCoinRewardByAdsButton->Click();
    EXPECT_EQ(Count("ads.ShowVideo " + std::string(YomobAds::ADS_GOLD_X2)), 1u);
    EXPECT_EQ(Count("ads.LoadVideoAds"), 1u);
    // The provider still has the video ready, so the offer was taken back by the click.
    EXPECT_FALSE(result->AdsAvailable());
    Settle();
    // Finishing the run banked the 10 points; the doubling adds another 10 only once the video
    // reports that it was watched, which makes the 20 below.
    EXPECT_EQ(Account().Inventory().Money, 10) << "nothing before the video has been watched";
    ASSERT_TRUE(adsProvider->videoDone);
    adsProvider->videoDone(true);
    Settle();
    EXPECT_EQ(TextOf(result->_CoinRewardText), "+20 Coins");
    EXPECT_EQ(Account().Inventory().Money, 20) << "the score once more, on top of the banked one";
    EXPECT_EQ(TextOf(result->_MoneyText), "20");
    nightwick::GameData saved(*store);
    saved.load();
    EXPECT_EQ(saved.Inventory().Money, 20) << "saved to disk";
    Frames(5);
    EXPECT_FALSE(result->AdsAvailable()) << "one doubling per screen";
  }
}

TEST_F(RunScreensTest, AScreenOpenedOverHomeWhileTheCoinsRiseTakesTheVideoBack) {
  // This test plays on the home scene and starts no run, so it installs the provider itself, as
  // StartRun() does.
  auto ads = std::make_unique<TestAds>(trace);
  adsProvider = ads.get();
  nightwick::AdsManager::SetProvider(std::move(ads));
  adsProvider->videos = {nightwick::AdsButton::AD_ID};
  auto* button = Screen<nightwick::AdsButton>();
  ASSERT_NE(button, nullptr);
  button->Object().SetActive(true);
  nightwick::HomeScene* home = Home();
  ASSERT_NE(home, nullptr);
  nightwick::UIBase* quit = home->_quitUI.Get();
  ASSERT_NE(quit, nullptr);
  const std::string shown = "ads.ShowVideo " + std::string(nightwick::AdsButton::AD_ID);
  trace->clear();

  button->OnShowAds();
  // Ten frames in, the coins are still rising and the video has not been asked for, which is when
  // the question has to open.
  Frames(10);
  ASSERT_TRUE(home->OnBackKey());  // the quit question, while the coins still rise
  // The whole rise at 60 frames a second and half a second more, so a video that was merely late
  // would still be counted.
  Frames(static_cast<int>(nightwick::AdsButton::MONEY_RISE_SECONDS * 60) + 30);
  EXPECT_EQ(Count(shown), 0u) << "no video over the question";
  EXPECT_TRUE(quit->IsShown());
  EXPECT_FALSE(button->_money->ActiveSelf());

  ASSERT_TRUE(home->OnBackKey());  // stay
  Settle();
  button->OnShowAds();
  Frames(static_cast<int>(nightwick::AdsButton::MONEY_RISE_SECONDS * 60) + 30);
  EXPECT_EQ(Count(shown), 1u) << "the offer stood, and home is in front again";
  ASSERT_TRUE(adsProvider->videoDone);
  // The reward is measured against the balance just before the video ends, so the coins the player
  // starts with do not matter.
  const int64_t before = Account().Inventory().Money;
  adsProvider->videoDone(true);
  EXPECT_EQ(Account().Inventory().Money, before + button->Reward());
}

struct AdsCase {
  const char* name;
  // True when the player still owes a revive video; that debt is settled before any random choice.
  bool owed;
  // As the cases show, the flags stand in the order revive video, random video, interstitial.
  nightwick::ResultUI::AdsReadiness ready;
  int32_t counter;
  // The random number is handed in rather than drawn inside, so every case has a fixed outcome.
  float draw;
  nightwick::ResultUI::AdsChoice expected;
};

// GoogleTest finds this by its name and prints the case's name in messages instead of the raw
// bytes of the struct.
void PrintTo(const AdsCase& c, std::ostream* os) {
  *os << c.name;
}

// No UiFixture here: ChooseAds is a static function that works from its arguments alone, so no
// engine has to be started.
class ResultAds : public ::testing::TestWithParam<AdsCase> {};

TEST_P(ResultAds, ChoosesTheAdvertisementOfTheResultScreen) {
  const AdsCase& c = GetParam();
  EXPECT_EQ(nightwick::ResultUI::ChooseAds(c.owed, c.ready, c.counter, c.draw), c.expected);
}

using Choice = nightwick::ResultUI::AdsChoice;
// An owed viewing takes its video, else an interstitial, and no random one follows even at count 9
// and draw 0.9. With nothing owed, a count of 6, a draw above 0.5 and a loaded interstitial are
// all needed; a random video then goes before the interstitial. The names become part of the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultAds,
    ::testing::Values(
        AdsCase{"OwedVideo", true, {true, false, false}, 0, 0, Choice::REVIVE_VIDEO},
        AdsCase{"OwedInterstitialInItsPlace", true, {false, false, true}, 0, 0, Choice::INTERSTITIAL},
        AdsCase{"OwedButNothingLoaded", true, {false, true, false}, 9, 0.9f, Choice::NONE},
        AdsCase{"OwedFirstNoRandomOnTop", true, {false, true, true}, 9, 0.9f, Choice::INTERSTITIAL},
        AdsCase{"FifthScreenNoRandomYet", false, {false, false, true}, 5, 0.9f, Choice::NONE},
        AdsCase{"SixthScreenRandomInterstitial", false, {false, false, true}, 6, 0.9f, Choice::INTERSTITIAL},
        AdsCase{"HalfIsNotAbove", false, {false, false, true}, 6, 0.5f, Choice::NONE},
        AdsCase{"RandomVideoFirst", false, {false, true, true}, 7, 0.7f, Choice::RANDOM_VIDEO},
        AdsCase{"RandomNeedsAnInterstitial", false, {false, true, false}, 9, 0.9f, Choice::NONE}),
    [](const ::testing::TestParamInfo<AdsCase>& p) { return std::string(p.param.name); });

// ---- The pause screen ----

TEST_F(RunScreensTest, ThePauseScreensThreeButtons) {
  struct Case {
    const char* button;
    const char* scene;  ///< where the player is a moment later
  };
  for (const Case& c :
       {Case{"ResumeButton", "Game"}, Case{"GoHomeButton", "Home"}, Case{"ReplayButton", "Game"}}) {
    SCOPED_TRACE(c.button);
    Boot();
    ASSERT_NE(StartRun(40), nullptr);
    // Resume and replay both end in a "Game" scene, so the scene's name cannot tell them apart.
    // This handle becomes empty when the first scene is destroyed, which happens on replay and on
    // going home but not on resuming.
    nw::Handle<nightwick::SceneControl> first(run);
    Counter()->PickPickup(nightwick::ActorType::PICKUP, 5);
    trace->clear();
    // The event is fired directly, since the HUD's own pause shows its overlay and not this
    // screen.
    Fire(nightwick::PauseGameUI::EVENT_PAUSE);
    Settle();
    auto* pause = dynamic_cast<nightwick::PauseGameUI*>(run->PauseUI());
    ASSERT_NE(pause, nullptr);
    // 40 coins and the 5 points of the run, as on the revive offer.
    EXPECT_EQ(TextOf(pause->_MoneyText), "45");
    EXPECT_EQ(Count("ads.ShowBanner"), 1u);
    nw::ui::Button* button = Find<nw::ui::Button>(pause, c.button);
    ASSERT_NE(button, nullptr);
    button->Click();
    Settle();
    EXPECT_EQ(SceneType(), c.scene);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_EQ(first.IsEmpty(), std::string(c.button) != "ResumeButton") << "left the run";
    if (std::string(c.button) == "ResumeButton") {
      // The pause pointer may be used only in this branch: after the other two buttons its scene
      // is gone and the pointer dangles.
      EXPECT_FALSE(pause->Object().ActiveSelf());
      EXPECT_EQ(Count("ads.RemoveBanner"), 1u);
      EXPECT_FALSE(Counter()->Finished());
    } else {
      EXPECT_EQ(Account().Inventory().Money, 45) << "the run left was finished and banked";
    }
  }
}

// ---- Events of the run that need nothing from the scene ----

TEST_F(RunScreensTest, EventsThatNeedNothingChangeNothingAndPassOn) {
  ASSERT_NE(StartRun(), nullptr);
  // Hears the events after the scene and keeps their names in order. Returning true lets each
  // event go on.
  struct Listener : nightwick::ILumEventObserverEx {
    std::vector<std::string> names;
    std::vector<std::string> heard;
    bool OnEvent(nightwick::ILumEvent& e) override {
      heard.push_back(e.Name());
      return true;
    }
    std::vector<std::string> InterestedEvents() const override { return names; }
  } later;
  // Filled before registering, so that InterestedEvents() already has its answer when it is asked.
  later.names = {HeroActor::EVENT_TRANSFORM, HeroActor::EVENT_TRANSFORM_DONE,
                 nightwick::PortalActor::EVENT_DEAD, nightwick::ResultUI::EVENT_SHARE};
  nightwick::LumControlCenter::Instance().RegisterEventObserverEx(later);
  for (const std::string& name : later.names) Fire(name, Hero());
  Frames(2);
  // The listener is a local registered by reference, so it has to be taken out before the test
  // ends. No ASSERT stands between the two calls, since an early return would leave a dangling
  // observer.
  nightwick::LumControlCenter::Instance().UnregisterEventObserverEx(later);
  // Equal lists mean that each event arrived exactly once and in the order fired; one swallowed by
  // the scene would be missing.
  EXPECT_EQ(later.heard, later.names) << "the scene passes them on";
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_EQ(run->CurrentPopUI(), nullptr);
  EXPECT_FALSE(Counter()->Finished());
}

}  // namespace
}  // namespace uitest

// The house-ad provider against a presenter of the test's, the AdMob adapter against a plugin of the
// test's, the settings that choose between them, and AdsManager building its batch from them.
#include "services/HouseAds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/AdmobAds.h"
#include "services/AdsManager.h"
#include "services/AdsSettings.h"

namespace nightwick {
namespace {

// Covers advertisements from the single providers up to the manager that chooses between them. Two
// doubles stand at the outer edge: a presenter that HouseAds asks for a strip, a card or a clip,
// and a plugin that AdmobAds forwards to. Both keep the completion callback they are given, so a
// test decides when an advertisement ends and can report twice or too late. The AdsManager tests
// configure and bind first and call Init last, because Init builds the lists from what it finds
// then.
class FakePresenter : public HouseAdsPresenter {
 public:
  void ShowBannerStrip() override { banner = true; }
  void HideBannerStrip() override { banner = false; }
  void ShowCard(std::function<void()> closed) override { cardClosed = std::move(closed); }
  void PlayClip(std::function<void(bool)> ended) override { clipEnded = std::move(ended); }
  bool banner = false;
  std::function<void()> cardClosed;
  std::function<void(bool)> clipEnded;
};

TEST(HouseAdsTest, ReadyOnceLoadedAndWhileSomethingCanShowIt) {
  HouseAds house;
  FakePresenter presenter;
  EXPECT_FALSE(house.IsVideoReady("any"));
  // Loading before a presenter exists is remembered: once one is set below, the video is ready
  // without another load.
  house.LoadVideoAds();
  house.LoadInterstitial();
  EXPECT_FALSE(house.IsVideoReady("any")) << "no presenter in the scene";
  house.SetPresenter(&presenter);
  EXPECT_TRUE(house.IsVideoReady("any"));
  EXPECT_TRUE(house.IsVideoReady(""));
  // Readiness does not depend on the placement, an empty id included, except for ADS_RANDOM, which
  // is refused even when all else is in place.
  EXPECT_TRUE(house.IsVideoReady(YomobAds::ADS_GOLD_X2));
  EXPECT_FALSE(house.IsVideoReady(YomobAds::ADS_RANDOM)) << "an advertisement not asked for is the card";
  EXPECT_TRUE(house.IsInterstitialReady());

  // An open card blocks the video as well as another card, since both need the full screen.
  // Closing it makes the video ready again with no new load.
  house.ShowInterstitial();
  ASSERT_TRUE(presenter.cardClosed);
  EXPECT_FALSE(house.IsInterstitialReady()) << "one full-screen advertisement at a time";
  EXPECT_FALSE(house.IsVideoReady("any"));
  presenter.cardClosed();
  EXPECT_TRUE(house.IsVideoReady("any"));

  house.ShowBanner();
  EXPECT_TRUE(presenter.banner);
  house.RemoveBanner();
  EXPECT_FALSE(presenter.banner);
}

TEST(HouseAdsTest, TheVideoAnswersOnceWithWhetherTheClipPlayedToItsEnd) {
  for (const bool complete : {true, false}) {
    SCOPED_TRACE(complete);
    HouseAds house;
    FakePresenter presenter;
    // Here the presenter comes before the load, the reverse of the test above; either order ends
    // in a provider that can show.
    house.SetPresenter(&presenter);
    house.LoadVideoAds();
    std::vector<bool> answers;
    house.ShowVideoAds("revive", [&](bool c) { answers.push_back(c); });
    ASSERT_TRUE(presenter.clipEnded);
    EXPECT_TRUE(answers.empty()) << "nothing before the clip has gone";
    presenter.clipEnded(complete);
    // With complete false this later true must not overturn the answer: the list stays at a single
    // false.
    presenter.clipEnded(true);  // a second report reaches nobody
    EXPECT_EQ(answers, std::vector<bool>{complete});
    // The next clip needs no second LoadVideoAds.
    EXPECT_TRUE(house.IsVideoReady("revive")) << "ready for the next one";
  }
}

TEST(HouseAdsTest, AskedWithNothingToShowItAnswersFalseAtOnce) {
  HouseAds house;
  house.LoadVideoAds();
  std::vector<bool> answers;
  house.ShowVideoAds("x", [&](bool c) { answers.push_back(c); });
  // A batch with no ready provider stays silent, but the provider asked directly answers false
  // before ShowVideoAds returns, so its caller is not left waiting.
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST(HouseAdsTest, APresenterAnsweringAfterTheProviderIsGoneReachesNothing) {
  FakePresenter presenter;
  bool answered = false;
  {
    // The inner scope destroys the provider while its clip is still open; the presenter and the
    // flag live outside it and survive.
    HouseAds house;
    house.SetPresenter(&presenter);
    house.LoadVideoAds();
    house.ShowVideoAds("x", [&](bool) { answered = true; });
  }
  // The presenter still holds a callable function after the provider has gone. Calling it must not
  // touch the destroyed object or reach the caller, though the flag it would set is still alive.
  ASSERT_TRUE(presenter.clipEnded);
  presenter.clipEnded(true);
  EXPECT_FALSE(answered);
}

// Commands are written down with their arguments, while the two readiness questions only return
// the flags the test sets. A recorded list therefore shows what was ordered and nothing about what
// was asked.
class FakePlugin : public AdmobPlugin {
 public:
  void Initialize() override { calls.push_back("Initialize"); }
  void ShowBannerRelative(const std::string& unit, const std::string& instance) override {
    calls.push_back("ShowBanner " + unit + " " + instance);
  }
  void RemoveBanner(const std::string& instance) override { calls.push_back("RemoveBanner " + instance); }
  void LoadInterstitial(const std::string& unit) override { calls.push_back("LoadInterstitial " + unit); }
  bool IsInterstitialReady() override { return interstitial; }
  void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
  void LoadRewardedVideo(const std::string& unit) override { calls.push_back("LoadRewardedVideo " + unit); }
  bool IsRewardedVideoReady() override { return video; }
  // The callback is kept so the test can play both reports of a rewarded video, the reward and the
  // close.
  void ShowRewardedVideo(std::function<void(bool)> onClosed) override {
    calls.push_back("ShowRewardedVideo");
    closed = std::move(onClosed);
  }
  std::vector<std::string> calls;
  bool interstitial = false, video = false;
  std::function<void(bool)> closed;
};

// The three ids differ from each other, so a unit id sent with the wrong kind of advertisement
// shows in the recorded calls.
const AdmobAds::UnitIds kIds{"ca-app-pub-0000000000000001/1000000001",
                             "ca-app-pub-0000000000000001/1000000002",
                             "ca-app-pub-0000000000000001/1000000003"};

TEST(AdmobAdsTest, UsesTheUnitIdsOfItsSettingsAndOneVideoForEveryPlacement) {
  auto plugin = std::make_shared<FakePlugin>();
  AdmobAds admob(plugin, kIds);
  admob.Init();
  admob.ShowBanner();
  admob.RemoveBanner();
  admob.LoadInterstitial();
  admob.LoadVideoAds();
  admob.ShowInterstitial();
  // ShowInterstitial reaches the plugin although its interstitial flag is still false: the adapter
  // forwards without asking, and the readiness check is made by the batch before it shows.
  EXPECT_EQ(plugin->calls, (std::vector<std::string>{
                               "Initialize", "ShowBanner " + kIds.ADS_BANNER_ID + " defaultBanner",
                               "RemoveBanner defaultBanner", "LoadInterstitial " + kIds.ADS_INTERSTITIAL_ID,
                               "LoadRewardedVideo " + kIds.ADS_VIDEO_ID, "ShowInterstitial"}));
  EXPECT_TRUE(admob.Inited());
  EXPECT_FALSE(admob.IsVideoReady("a"));
  plugin->video = true;
  // Any id gets the same answer, because the plugin has one rewarded video and the placement plays
  // no part.
  EXPECT_TRUE(admob.IsVideoReady("a"));
  EXPECT_TRUE(admob.IsVideoReady(""));

  std::vector<bool> answers;
  admob.ShowVideoAds("a", [&](bool c) { answers.push_back(c); });
  ASSERT_TRUE(plugin->closed);
  plugin->closed(true);
  plugin->closed(false);  // reward, then close: one answer
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST(AdsSettingsTest, ReadsTheProviderAndWellFormedUnitIds) {
  struct Case {
    const char* json;
    bool ok;
    const char* errorHas;
  };
  // Settings may leave out the provider, the network block or single ids. An id that is given must
  // have the full form: too few digits or a letter among them refuses the settings, and the error
  // names the path to the field, such as admob.videoId.
  const Case cases[] = {
      {R"({})", true, ""},
      {R"({"provider": "house"})", true, ""},
      {R"({"provider": "admob", "admob": {"bannerId": "ca-app-pub-0000000000000001/1000000001"}})", true, ""},
      {R"({"provider": "elsewhere"})", false, "\"provider\""},
      {R"({"provider": 3})", false, "\"provider\""},
      {R"({"admob": []})", false, "\"admob\""},
      {R"({"admob": {"videoId": "ca-app-pub-1/123"}})", false, "admob.videoId"},
      {R"({"admob": {"videoId": "ca-app-pub-0000000000000001/10000000x1"}})", false, "admob.videoId"},
      {R"([1, 2])", false, "not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    AdsSettings settings;
    std::string error;
    EXPECT_EQ(AdsSettings::FromJson(nw::Json::parse(c.json), "config/ads.json", settings, &error), c.ok)
        << error;
    if (!c.ok) {
      // The error has to name both the file and the field, so that someone editing the settings
      // can find the place.
      EXPECT_NE(error.find("config/ads.json"), std::string::npos) << error;
      EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
    }
  }
}

class AdsManagerTest : public ::testing::Test {
 protected:
  // The manager's state is static, so it is reset before a test as well as after, whatever ran
  // earlier in the process.
  void SetUp() override { AdsManager::Reset(); }
  void TearDown() override { AdsManager::Reset(); }
};

TEST_F(AdsManagerTest, WithoutANetworkTheHouseAdsStandInAllThreeLists) {
  // Nothing was configured or bound, so this is the choice the default settings lead to.
  AdsManager::Init();
  ASSERT_NE(AdsManager::House(), nullptr);
  AdsBatchProvider& batch = AdsManager::Provider();
  ASSERT_EQ(batch.BannerProviders().size(), 1u);
  EXPECT_EQ(batch.BannerProviders()[0].get(), AdsManager::House());
  EXPECT_EQ(batch.InterstitialProviders()[0].get(), AdsManager::House());
  EXPECT_EQ(batch.VideoProviders()[0].get(), AdsManager::House());
  EXPECT_TRUE(batch.Inited());
}

TEST_F(AdsManagerTest, ABoundAndConfiguredNetworkIsUsedInstead) {
  AdsSettings settings;
  // The provider field keeps its default; unit ids together with a bound plugin are enough to have
  // the network replace the house ads.
  settings.admob = kIds;
  AdsManager::Configure(settings);
  auto plugin = std::make_shared<FakePlugin>();
  AdsManager::BindAdmobPlugin(plugin);
  AdsManager::Init();
  EXPECT_EQ(AdsManager::House(), nullptr);
  // The batch starts the entries of each list in turn without looking for repeats, and the adapter
  // passes each start on to the plugin.
  EXPECT_EQ(plugin->calls, (std::vector<std::string>{"Initialize", "Initialize", "Initialize"}))
      << "one adapter in three lists starts three times";
  plugin->video = true;
  EXPECT_TRUE(AdsManager::IsVideoAdsReady("anything"));
}

TEST_F(AdsManagerTest, ANetworkWithoutUnitIdsOrTurnedOffIsNotUsed) {
  // A plugin alone is not enough: with no unit ids configured the choice falls back to the house
  // ads.
  AdsManager::BindAdmobPlugin(std::make_shared<FakePlugin>());
  AdsManager::Init();
  EXPECT_NE(AdsManager::House(), nullptr) << "no unit ids: house ads";

  AdsManager::Reset();
  AdsSettings none;
  // None is not a fallback case: it turns the house ads off too, and the lists stay empty.
  none.provider = AdsSettings::Provider::None;
  AdsManager::Configure(none);
  AdsManager::Init();
  EXPECT_EQ(AdsManager::House(), nullptr);
  EXPECT_TRUE(AdsManager::Provider().VideoProviders().empty());
}

}  // namespace
}  // namespace nightwick

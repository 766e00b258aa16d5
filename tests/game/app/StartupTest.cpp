// The start-up sequence: its steps in order, settings events delivered after the start-up action and
// before the command returns, the first start of a new player, and a missing save key.
#include <fstream>
#include <set>

#include "AppFixture.h"
#include "app/GameAppCommands.h"
#include "app/GamePlayCommands.h"
#include "data/BlobCodec.h"

namespace apptest {
namespace {

using nightwick::GameConfigEvents;
using nightwick::GameData;
using nightwick::LumControlCenter;

/// Records, for each event it gets, what the start-up had done by then.
class StartupProbe : public nightwick::ILumEventObserver {
 public:
  // The store and audio arguments are references to pointers, so the probe can be built before an
  // engine exists and sees whatever the fixture assigns later. While either pointer is null, its
  // check in OnEvent records false instead of dereferencing it.
  StartupProbe(Trace trace, const nw::PreferenceStore*& store, const nw::Audio*& audio)
      : trace_(std::move(trace)), store_(store), audio_(audio) {}
  // Each delivery adds one trace entry and one element to each of the four vectors, so index i in
  // every vector describes the i-th event. The trace is shared with the fixture, which places
  // events among the service calls in one timeline.
  bool OnEvent(nightwick::ILumEvent& e) override {
    LumControlCenter& c = LumControlCenter::Instance();
    trace_->push_back("event " + e.Name());
    depthAtDelivery.push_back(c.CommandDepth());
    gameplayCommandsThere.push_back(c.HasCommand(nightwick::GamePlayCommands::COMMAND_GAME_PAUSE));
    inventorySaved.push_back(store_ && store_->HasKey(GameData::KEY_INVENTORY));
    audioUnpaused.push_back(audio_ && !audio_->Paused());
    return true;
  }
  std::vector<int32_t> depthAtDelivery;
  std::vector<bool> gameplayCommandsThere, inventorySaved, audioUnpaused;

 private:
  Trace trace_;
  const nw::PreferenceStore*& store_;
  const nw::Audio*& audio_;
};

class StartupTest : public AppFixture {
 protected:
  void Watch() {
    LumControlCenter::Instance().RegisterEventObserver(GameConfigEvents::ENABLE_SOUND, probe);
    LumControlCenter::Instance().RegisterEventObserver(GameConfigEvents::PREFERED_LANGUAGE_CHANGE, probe);
  }
  const nw::PreferenceStore* probeStore = nullptr;
  const nw::Audio* probeAudio = nullptr;
  // The trace belongs to the base class, so it exists by the time the probe takes its copy of the
  // handle. The probe binds to the two pointers above, not to their present null values.
  StartupProbe probe{trace, probeStore, probeAudio};
};

TEST_F(StartupTest, StepsRunInOrderAndSettingsEventsArriveAfterTheStartUpAction) {
  MakeEngine();
  // Both pointers must be set before StartGame, because the events arrive inside that call. That
  // is why the engine is made separately first: its store and audio then exist while start-up has
  // not yet run.
  probeStore = store;
  probeAudio = audio;
  Watch();
  StartGame();

  const std::vector<std::string> expected = {
      // The test's provider stands in the batch's three lists: it is started once for each.
      "ads.Init",
      "ads.Init",
      "ads.Init",
      "ads.LoadInterstitial",
      "ads.LoadVideoAds",
      "replay.Init",
      std::string("event ") + GameConfigEvents::ENABLE_SOUND,
      std::string("event ") + GameConfigEvents::PREFERED_LANGUAGE_CHANGE};
  // This guards the iterator range on the next line. Only the first eight entries are compared, so
  // whatever start-up traces afterwards does not matter here.
  ASSERT_GE(trace->size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(trace->begin(), trace->begin() + expected.size()), expected);
  // Both events were held back until the whole action had run: gameplay commands registered, saved data
  // loaded, audio unpaused, and no command action running any more.
  EXPECT_EQ(probe.depthAtDelivery, (std::vector<int32_t>{0, 0}));
  // One element per event, in delivery order: sound first, then language. A false would mean that
  // event overtook part of the start-up action.
  EXPECT_EQ(probe.gameplayCommandsThere, (std::vector<bool>{true, true}));
  EXPECT_EQ(probe.inventorySaved, (std::vector<bool>{true, true}));
  EXPECT_EQ(probe.audioUnpaused, (std::vector<bool>{true, true}));

  EXPECT_FALSE(nw::Log::Enabled());
  EXPECT_EQ(engine->GetTime().TargetFrameRate(), 60);
  // A separate manager given the same key must arrive at the same key stream, so the check covers
  // the key the game installed without reading that key back.
  nightwick::ValueEncryptManager expectedKey;
  expectedKey.SetEncryptionKey(StartupKey());
  EXPECT_EQ(nightwick::ValueEncryptManager::Instance().KeyStream(), expectedKey.KeyStream());
  for (const char* name : {nightwick::GameAppCommands::INIT, nightwick::GameAppCommands::START,
                           nightwick::GameAppCommands::GO_HOME, nightwick::GameAppCommands::PLAY_GAME})
    EXPECT_TRUE(LumControlCenter::Instance().HasCommand(name)) << name;
}

TEST_F(StartupTest, InitCommandReturnsOnlyAfterItsEventsWereDelivered) {
  StartGame();
  // Watching begins only after the first start, so the probe's vectors hold just the two
  // deliveries caused by the explicit INIT below. The trace already has entries from that start
  // and must be cleared.
  Watch();
  trace->clear();
  LumControlCenter::Instance().ExecuteCommand(nightwick::GameAppCommands::INIT);
  trace->push_back("returned");
  // Nine is six service calls, two events and the "returned" marker. The marker is pushed last, so
  // with the events at 6 and 7 it stands at 8; an event delivered late would not yet be in the
  // trace.
  ASSERT_EQ(trace->size(), 9u) << ::testing::PrintToString(*trace);
  EXPECT_EQ((*trace)[5], "replay.Init");
  EXPECT_EQ((*trace)[6], std::string("event ") + GameConfigEvents::ENABLE_SOUND);
  EXPECT_EQ((*trace)[7], std::string("event ") + GameConfigEvents::PREFERED_LANGUAGE_CHANGE);
  EXPECT_EQ(probe.depthAtDelivery, (std::vector<int32_t>{0, 0}));
}

TEST_F(StartupTest, ASecondApplicationObjectRemovesItselfAndStartsNothing) {
  StartGame();
  Frames(1);
  nightwick::GameApplication* first = App();
  trace->clear();
  // The same template is created a second time in the running world. The frame after it gives the
  // newcomer time to go before the objects are counted.
  engine->Instantiate(nw::TemplateRef{"templates/app/GameApplication"});
  Frames(1);
  EXPECT_EQ(App(), first);
  EXPECT_EQ(engine->GetWorld().FindAll<nightwick::GameApplication>().size(), 1u);
  EXPECT_TRUE(trace->empty()) << ::testing::PrintToString(*trace);
}

// ---- A new player ----

/// Reads the store file back from disk, as the next start would.
nw::PreferenceStore Reopen(const fs::path& file) {
  // A separate store object sees only what has reached the file, not values still held in memory
  // by the running game's store.
  return nw::PreferenceStore(file);
}

class FirstStartTest : public AppFixture, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(FirstStartTest, NewPlayerGetsOneStartingHeroAndABonusHourBackBothSavedAtOnce) {
  AppSetup setup;
  setup.seed = GetParam();
  StartGame(setup);
  GameData& data = App()->CurrentAccount();
  const auto& inv = data.Inventory();
  // This has to be an ASSERT, since element 0 is read below.
  ASSERT_EQ(inv.HerosPossessed.size(), 1u);
  EXPECT_GE(inv.HeroInBattle, 0);
  EXPECT_LE(inv.HeroInBattle, 4);
  EXPECT_EQ(inv.HerosPossessed[0], inv.HeroInBattle);
  EXPECT_EQ(inv.Money, 0);
  EXPECT_EQ(data.BestScore(), 0);
  EXPECT_TRUE(data.LevelRecords().Data.empty());
  EXPECT_EQ(data.History(), nightwick::HistoryData());
  // One hour back, within the 64-second steps of a float near 8e8 seconds.
  EXPECT_NEAR(data.GetTimeSinceLastAdsPlayed(), 3600.0f, 128.0f);

  // On disk already, before any frame or shutdown flush.
  nw::PreferenceStore disk = Reopen(StoreFile());
  nightwick::InventoryData saved;
  std::string error;
  ASSERT_TRUE(
      nightwick::BlobCodec::Base64StringToObject(disk.GetString(GameData::KEY_INVENTORY), saved, &error))
      << error;
  EXPECT_EQ(saved, inv);
  EXPECT_FLOAT_EQ(disk.GetFloat(GameData::KEY_ADS_TIME), data.GetLastAdsPlayTime());
  // Settings are not written by a first start.
  EXPECT_FALSE(disk.HasKey(nightwick::GameConfigs::KEY_SOUND_ON));
  EXPECT_FALSE(disk.HasKey(nightwick::GameConfigs::KEY_PREFERED_LANGUAGE));
}

// The seed decides which hero is drawn, so the rules for a new player are checked for several
// draws and not just one.
INSTANTIATE_TEST_SUITE_P(Seeds, FirstStartTest, ::testing::Values(1u, 2u, 3u, 99u, 12345u));

TEST_F(StartupTest, StartingHeroesCoverAllFiveIds) {
  std::set<int32_t> seen;
  for (uint64_t seed = 1; seed <= 60 && seen.size() < 5; ++seed) {
    // Each round has to look like a new process with a new player. Process-wide state is dropped
    // on both sides of the engine's destruction, and the data folder is emptied, because an
    // inventory saved by the previous seed would otherwise be loaded in place of a fresh draw.
    ForgetProcessState();
    engine.reset();
    ForgetProcessState();
    fs::remove_all(dataDir.path);
    fs::create_directories(dataDir.path);
    AppSetup setup;
    setup.seed = seed;
    StartGame(setup);
    seen.insert(App()->CurrentAccount().Inventory().HeroInBattle);
  }
  // Comparing whole sets also catches an id outside 0 to 4, which a count of five would let
  // through.
  EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(StartupTest, SavedInventoryReplacesTheStartingOne) {
  nightwick::ValueEncryptManager keys;
  keys.SetEncryptionKey(StartupKey());
  nightwick::InventoryData saved;
  // The amount is larger than 32 bits can hold, so the test fails if money is narrowed anywhere
  // between saving and loading. Hero 6 lies outside the 0 to 4 range of starting heroes, so a
  // fresh draw cannot pass for the saved one.
  saved.Money = 5'000'000'000;
  saved.HerosPossessed = {6, 2};
  saved.HeroInBattle = 6;
  {
    // The block closes this store before the game opens the same file. The blob is written with
    // the key that start-up will install, otherwise the game could not read it back.
    nw::PreferenceStore s(StoreFile());
    s.SetString(GameData::KEY_INVENTORY, nightwick::BlobCodec::JsonToBase64String(saved.ToJson(), keys));
    s.SetFloat(GameData::KEY_ADS_TIME, 123456.0f);
    s.SetInt(GameData::KEY_BESTSCORE, 77);
    ASSERT_TRUE(s.Flush());
  }
  StartGame();
  GameData& data = App()->CurrentAccount();
  EXPECT_EQ(data.Inventory(), saved);
  EXPECT_EQ(data.BestScore(), 77);
  EXPECT_FLOAT_EQ(data.GetLastAdsPlayTime(), 123456.0f);
}

TEST_F(StartupTest, WithoutTheSaveKeyTheGameQuitsWithoutTouchingSavedData) {
  TempDir content;
  fs::create_directories(content.path / "scenes");
  fs::create_directories(content.path / "templates/app");
  fs::copy_file(ContentDir() / "templates/app/GameApplication.json",
                content.path / "templates/app/GameApplication.json");
  // The temporary stream is closed at the end of the statement, so the scene is complete on disk
  // before the engine looks for it.
  std::ofstream(content.path / "scenes/Home.json")
      << R"({"objects": [{"template": "templates/app/GameApplication"}]})";
  {
    nw::PreferenceStore s(StoreFile());
    s.SetString(GameData::KEY_INVENTORY, "some saved blob");
    ASSERT_TRUE(s.Flush());
  }
  AppSetup setup;
  setup.contentDir = content.path;
  StartGame(setup);
  // The request must already be there when StartGame returns. The extra frame then shows that
  // nothing is written on the way out either.
  EXPECT_TRUE(engine->QuitRequested());
  Frames(1);
  // A normal first start writes the ads time, so its absence shows that loading never got that
  // far. The blob is unchanged and no copy was put aside under the corrupt suffix.
  EXPECT_FALSE(store->HasKey(GameData::KEY_ADS_TIME));
  EXPECT_EQ(store->GetString(GameData::KEY_INVENTORY), "some saved blob");
  EXPECT_FALSE(store->HasKey(std::string(GameData::KEY_INVENTORY) + GameData::CORRUPT_SUFFIX));
}

}  // namespace
}  // namespace apptest

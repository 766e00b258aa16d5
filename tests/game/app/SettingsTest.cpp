// Sound and language settings (store keys, events, the audio controller's switch) and the quality
// manager.
#include "AppFixture.h"

namespace apptest {
namespace {

using nightwick::GameConfigEvents;
using nightwick::GameConfigs;
using nightwick::LanguageEnum;
using nightwick::LumControlCenter;

/// Collects the bodies of the settings events.
class SettingsEvents : public nightwick::ILumEventObserver {
 public:
  // Recording begins at construction, so where a test creates this object decides what it sees:
  // before Init to catch the start-up announcements, after it to begin with empty lists.
  SettingsEvents() {
    LumControlCenter::Instance().RegisterEventObserver(GameConfigEvents::ENABLE_SOUND, *this);
    LumControlCenter::Instance().RegisterEventObserver(GameConfigEvents::PREFERED_LANGUAGE_CHANGE, *this);
    LumControlCenter::Instance().RegisterEventObserver(nightwick::QualityEvents::QUALITY_CHANGE, *this);
  }
  // Each event name fixes the type its body is read as: bool for sound, LanguageEnum for language,
  // QualityLevel for quality. An event sent with another body type would break the matching
  // branch. Values are appended in order of arrival, so tests can check both order and repeats.
  bool OnEvent(nightwick::ILumEvent& e) override {
    if (e.Name() == GameConfigEvents::ENABLE_SOUND) sound.push_back(e.Body().As<bool>().value());
    if (e.Name() == GameConfigEvents::PREFERED_LANGUAGE_CHANGE)
      language.push_back(e.Body().As<LanguageEnum>().value());
    if (e.Name() == nightwick::QualityEvents::QUALITY_CHANGE)
      quality.push_back(e.Body().As<nightwick::QualityLevel>().value());
    return true;
  }
  std::vector<bool> sound;
  std::vector<LanguageEnum> language;
  std::vector<nightwick::QualityLevel> quality;
};

/// Settings on an engine without a scene (GameConfigs only needs the store and the platform).
class SettingsTest : public AppFixture {
 protected:
  // The locale goes in through the setup, so it is fixed before the engine exists. The game is not
  // started here; tests using this call GameConfigs::Init themselves, after preparing the store.
  void Make(const std::string& locale) {
    AppSetup setup;
    setup.locale = locale;
    MakeEngine(setup);
  }
  // Opens a separate store on the same file, so it shows what has been flushed and not what the
  // engine's own store merely holds in memory.
  nw::PreferenceStore Disk() const { return nw::PreferenceStore(StoreFile()); }
};

// One row of the language table. The name becomes part of the GoogleTest test name, so it must be
// unique and made of letters and digits. Because 0 means nothing stored, a stored 0 cannot be
// expressed here.
struct LanguageCase {
  std::string name;
  std::string locale;
  int32_t stored;  // 0: nothing stored
  LanguageEnum expected;
};

class LanguageTable : public SettingsTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageTable, InitChoosesTheLanguageAndAnnouncesIt) {
  const LanguageCase& c = GetParam();
  Make(c.locale);
  if (c.stored) store->SetInt(GameConfigs::KEY_PREFERED_LANGUAGE, c.stored);
  // Created before Init so that its announcement is recorded; the comparison below then demands
  // exactly one event, carrying the chosen language.
  SettingsEvents events;
  GameConfigs::Init(*engine);
  EXPECT_EQ(GameConfigs::Language(), c.expected);
  EXPECT_EQ(events.language, std::vector<LanguageEnum>{c.expected});
  // Choosing from the device stores nothing.
  if (!c.stored) {
    EXPECT_FALSE(store->HasKey(GameConfigs::KEY_PREFERED_LANGUAGE));
  }
}

// For Chinese locales a script tag outranks the region: zh-Hans-HK gives Chinese although zh_HK
// alone gives English, and zh-Hant-CN gives English although zh_CN gives Chinese. Bare zh counts
// as Chinese, and other locales fall back to English. A stored 1 (Chinese) or 2 (English)
// overrides the device, while an unknown value such as 9 is ignored, so zh_CN still decides.
INSTANTIATE_TEST_SUITE_P(
    Devices, LanguageTable,
    ::testing::Values(LanguageCase{"SimplifiedByRegion", "zh_CN.UTF-8", 0, LanguageEnum::CHINESE},
                      LanguageCase{"SimplifiedByScript", "zh-Hans-HK", 0, LanguageEnum::CHINESE},
                      LanguageCase{"PlainChinese", "zh", 0, LanguageEnum::CHINESE},
                      LanguageCase{"TraditionalByRegion", "zh_TW", 0, LanguageEnum::ENGLISH},
                      LanguageCase{"TraditionalByScript", "zh-Hant-CN", 0, LanguageEnum::ENGLISH},
                      LanguageCase{"HongKong", "zh_HK", 0, LanguageEnum::ENGLISH},
                      LanguageCase{"English", "en_GB", 0, LanguageEnum::ENGLISH},
                      LanguageCase{"French", "fr_FR", 0, LanguageEnum::ENGLISH},
                      LanguageCase{"NoLocale", "C", 0, LanguageEnum::ENGLISH},
                      LanguageCase{"StoredEnglishOnChineseDevice", "zh_CN", 2, LanguageEnum::ENGLISH},
                      LanguageCase{"StoredChineseOnEnglishDevice", "en_US", 1, LanguageEnum::CHINESE},
                      LanguageCase{"UnknownStoredValueFollowsDevice", "zh_CN", 9, LanguageEnum::CHINESE}),
    [](const auto& p) { return p.param.name; });

TEST_F(SettingsTest, SettingTheLanguageStoresAndAnnouncesOnlyRealChanges) {
  Make("zh_CN");
  GameConfigs::Init(*engine);
  SettingsEvents events;
  GameConfigs::SetLanguage(LanguageEnum::CHINESE);  // unchanged
  // Chinese was picked from the device, yet it already counts as the current language. Setting it
  // again is no change, so nothing is announced and the preference key stays absent.
  EXPECT_TRUE(events.language.empty());
  EXPECT_FALSE(store->HasKey(GameConfigs::KEY_PREFERED_LANGUAGE));

  GameConfigs::SetLanguage(LanguageEnum::ENGLISH);
  EXPECT_EQ(events.language, std::vector<LanguageEnum>{LanguageEnum::ENGLISH});
  EXPECT_EQ(Disk().GetInt(GameConfigs::KEY_PREFERED_LANGUAGE), 2) << "stored and flushed";

  // UNKNOWN replaces the current value but is neither announced nor written, so the event count
  // stays at 1 and the file keeps the 2 from the previous step.
  GameConfigs::SetLanguage(LanguageEnum::UNKNOWN);  // memory only
  EXPECT_EQ(GameConfigs::Language(), LanguageEnum::UNKNOWN);
  EXPECT_EQ(events.language.size(), 1u);
  EXPECT_EQ(Disk().GetInt(GameConfigs::KEY_PREFERED_LANGUAGE), 2);

  // Returns to English first, so that the Chinese found after the reset must come from the zh_CN
  // locale and not from a value left over.
  GameConfigs::SetLanguage(LanguageEnum::ENGLISH);
  GameConfigs::ResetLanguage();  // forgets the preference and asks the device again
  EXPECT_EQ(GameConfigs::Language(), LanguageEnum::CHINESE);
  EXPECT_FALSE(Disk().HasKey(GameConfigs::KEY_PREFERED_LANGUAGE));
  EXPECT_EQ(events.language.back(), LanguageEnum::CHINESE);
}

// The stored value is optional here, unlike in the language table, because 0 is a meaningful
// setting (off) and has to be told apart from an absent key.
struct SoundCase {
  std::string name;
  std::optional<int32_t> stored;
  bool expected;
};

class SoundTable : public SettingsTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundTable, InitReadsTheStoredSwitch) {
  Make("en_US");
  // Written before Init, which reads the switch once and announces the result even when it equals
  // the default.
  if (GetParam().stored) store->SetInt(GameConfigs::KEY_SOUND_ON, *GetParam().stored);
  SettingsEvents events;
  GameConfigs::Init(*engine);
  EXPECT_EQ(GameConfigs::EnableSound(), GetParam().expected);
  EXPECT_EQ(events.sound, std::vector<bool>{GetParam().expected});
}

// Sound is on for positive values and for a missing key: 1 and 5 give true, 0 and -1 give false.
INSTANTIATE_TEST_SUITE_P(Stored, SoundTable,
                         ::testing::Values(SoundCase{"Absent", std::nullopt, true}, SoundCase{"On", 1, true},
                                           SoundCase{"Off", 0, false}, SoundCase{"Negative", -1, false},
                                           SoundCase{"Large", 5, true}),
                         [](const auto& p) { return p.param.name; });

TEST_F(SettingsTest, SoundSettingWritesOnlyChangesButAlwaysTellsTheControllerAndAnnounces) {
  StartGame();
  nightwick::AudioController* audioCtl = AudioCtl();
  ASSERT_NE(audioCtl, nullptr);
  // Created after the start, so the sound announcement made during start-up is not in the list and
  // the three calls below account for all of it.
  SettingsEvents events;

  GameConfigs::SetEnableSound(true);  // already on: not written
  EXPECT_FALSE(Disk().HasKey(GameConfigs::KEY_SOUND_ON));
  EXPECT_EQ(events.sound, std::vector<bool>{true});

  GameConfigs::SetEnableSound(false);
  // The fallback of -1 separates a missing key from a stored 0; with a fallback of 0 this check
  // would pass even if nothing had been written.
  EXPECT_EQ(Disk().GetInt(GameConfigs::KEY_SOUND_ON, -1), 0) << "written and flushed";
  EXPECT_FALSE(audioCtl->EnableSound());
  GameConfigs::SetEnableSound(true);
  EXPECT_EQ(Disk().GetInt(GameConfigs::KEY_SOUND_ON, -1), 1);
  EXPECT_TRUE(audioCtl->EnableSound());
  // Three calls give three events, although the first changed nothing and was not written.
  EXPECT_EQ(events.sound, (std::vector<bool>{true, false, true}));
}

TEST_F(SettingsTest, StoredSoundOffKeepsTheHomeSceneSilent) {
  // The engine is made explicitly, before StartGame, because the stored switch has to be in place
  // when start-up reads it.
  MakeEngine();
  store->SetInt(GameConfigs::KEY_SOUND_ON, 0);
  StartGame();
  Frames(2);
  ASSERT_NE(AudioCtl(), nullptr);
  EXPECT_FALSE(AudioCtl()->EnableSound());
  EXPECT_EQ(AudioCtl()->CurrentBGM(), nightwick::MusicEnum::NONE);
  // Checks the mixer as well as the controller: no track is current and no voice is playing, so
  // nothing was started and then merely muted.
  EXPECT_EQ(audio->LiveVoiceCount(), 0u);
}

// ---- Quality ----

TEST_F(SettingsTest, QualityLevelSwitchesItsListsAndAnnouncesEachChangeOnce) {
  MakeEngine();
  nw::World& w = engine->GetWorld();
  nw::GameObject* costly = w.CreateObject("Costly");
  nw::GameObject* cheap = w.CreateObject("Cheap");
  nw::GameObject* gone = w.CreateObject("Gone");
  // Built detached so that both lists can be filled before Adopt places the manager in the world.
  nw::GameObject* host = w.CreateDetached("QualityManager");
  auto* qm = host->AddComponent<nightwick::QualityManager>();
  qm->_ObjectsToDiableInLowQuality = {costly, gone};
  qm->_ObjectsToDiableInHighQuality = {cheap};
  w.Adopt(host);
  // Destroyed while the low-quality list still refers to it, so each level switch below has to
  // cope with an entry whose object is gone.
  w.Destroy(gone);
  SettingsEvents events;

  qm->SetCurrentQualityLevel(nightwick::QualityLevel::LOW);
  // Repeats the current level on purpose: the three calls LOW, LOW, HIGH must yield just two
  // events, LOW and HIGH.
  qm->SetCurrentQualityLevel(nightwick::QualityLevel::LOW);
  EXPECT_FALSE(costly->ActiveSelf());
  EXPECT_TRUE(cheap->ActiveSelf());
  // Switching does more than disable the new level's list; it also brings back what the previous
  // level had turned off, so Costly returns as Cheap goes.
  qm->SetCurrentQualityLevel(nightwick::QualityLevel::HIGH);
  EXPECT_TRUE(costly->ActiveSelf());
  EXPECT_FALSE(cheap->ActiveSelf());
  EXPECT_EQ(events.quality, (std::vector<nightwick::QualityLevel>{nightwick::QualityLevel::LOW,
                                                                  nightwick::QualityLevel::HIGH}));
}

TEST_F(SettingsTest, StartCommandSetsLowQuality) {
  StartGame();
  nightwick::QualityManager* qm = nightwick::QualityManager::Instance(engine->GetWorld());
  ASSERT_NE(qm, nullptr);
  EXPECT_EQ(qm->CurrentQualityLevel(), nightwick::QualityLevel::UNKNOWN) << "start-up sets no level";
  // StartGame leaves the level at UNKNOWN, so the change to LOW comes from this command alone. It
  // is issued by its literal name, which ties the test to that exact string.
  LumControlCenter::Instance().ExecuteCommand("Command.GameApp.Start");
  EXPECT_EQ(qm->CurrentQualityLevel(), nightwick::QualityLevel::LOW);
}

}  // namespace
}  // namespace apptest

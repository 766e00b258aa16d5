// The settings: each one stored in the real preference store and read back at the next start, absent
// keys keeping today's behaviour, foreign values refused; and the settings screen, whose controls change
// them at once (music volume, language, shake, key and controller bindings).
#include <SDL.h>

#include <vector>

#include "UiFixture.h"
#include "audio/AudioController.h"
#include "audio/KetAudioSource.h"
#include "data/GameConfigs.h"
#include "nw/audio/AudioPlayer.h"
#include "nw/input/Input.h"
#include "nw/prefs/PreferenceStore.h"
#include "nw/ui/Slider.h"
#include "nw/ui/Text.h"
#include "stage/CameraControl.h"
#include "ui/HomeUI.h"
#include "ui/SettingsUI.h"
#include "ui/ToggleButton.h"

namespace uitest {
namespace {

using nightwick::GameAction;
using nightwick::GameConfigs;
using nightwick::LanguageEnum;
using nightwick::SettingsUI;

class Settings : public UiFixture {
 protected:
  /// The store as it is on disk now.
  std::unique_ptr<nw::PreferenceStore> Disk() const {
    // A newly opened store reads the file, so a value the game holds only in memory would show as
    // missing.
    return std::make_unique<nw::PreferenceStore>(StoreFile());
  }
  /// Writes values to the store file, as a hand edit or another version would.
  void Plant(const std::vector<std::pair<std::string, int32_t>>& values) {
    // Writes through a store of its own, so a test has to call Boot afterwards for the game to
    // read the values.
    nw::PreferenceStore disk(StoreFile());
    for (const auto& [k, v] : values) disk.SetInt(k, v);
    ASSERT_TRUE(disk.Flush());
  }
  SettingsUI* Open() {
    Fire(SettingsUI::EVENT_OPEN);
    Settle();
    return Screen<SettingsUI>();
  }
  /// Plays input lines whose frame numbers count from the next frame.
  void Play(const std::string& lines) {
    std::string shifted, line;
    std::istringstream in(lines);
    const uint64_t now = engine->GetTime().FrameCount();
    while (std::getline(in, line)) {
      // Each line needs a space after its frame number, as the second substr throws without one.
      // With the current frame at 100, "0 key tap F11" becomes "101 key tap F11" and "2 key tap J"
      // becomes "103 key tap J".
      const size_t space = line.find(' ');
      shifted += std::to_string(std::stoull(line.substr(0, space)) + now + 1) + line.substr(space) + "\n";
    }
    std::string error;
    ASSERT_TRUE(input->LoadScriptText(shifted, &error)) << error;
  }
};

TEST_F(Settings, EveryNewSettingIsStoredAndReadBackAtTheNextStart) {
  GameConfigs::SetMusicVolume(35);
  GameConfigs::SetEffectsVolume(0);
  GameConfigs::SetScreenShake(false);
  GameConfigs::SetFullscreen(true);
  // Slot indexes count from 0 but the stored names from 1, so index 2 is kept under
  // CONFIG.KEY.LEFT.3. It is the free slot of LEFT, so the two default keys stay.
  ASSERT_TRUE(GameConfigs::SetKey(GameAction::LEFT, 2, SDL_SCANCODE_J));
  ASSERT_TRUE(GameConfigs::SetPadJump(SDL_CONTROLLER_BUTTON_Y));
  const auto disk = Disk();
  // The fallback of -1 is not among the values set above, so a missing key cannot pass for the
  // stored 0 of the effects volume or the shake. The test does not flush: the setters must have
  // written the file themselves.
  EXPECT_EQ(disk->GetInt(GameConfigs::KEY_MUSIC_VOLUME, -1), 35);
  EXPECT_EQ(disk->GetInt(GameConfigs::KEY_EFFECTS_VOLUME, -1), 0);
  EXPECT_EQ(disk->GetInt(GameConfigs::KEY_SCREEN_SHAKE, -1), 0);
  EXPECT_EQ(disk->GetInt(GameConfigs::KEY_FULLSCREEN, -1), 1);
  EXPECT_EQ(disk->GetInt("CONFIG.KEY.LEFT.3", -1), SDL_SCANCODE_J);
  EXPECT_EQ(disk->GetInt(GameConfigs::KEY_PAD_JUMP, -1), SDL_CONTROLLER_BUTTON_Y);

  // Boot throws away the engine and the process state, so the values below have to come from the
  // file.
  Boot();
  EXPECT_EQ(GameConfigs::MusicVolume(), 35);
  EXPECT_EQ(GameConfigs::EffectsVolume(), 0);
  EXPECT_FALSE(GameConfigs::ScreenShake());
  EXPECT_EQ(GameConfigs::Fullscreen(), true);
  EXPECT_EQ(GameConfigs::Keys(GameAction::LEFT),
            (GameConfigs::KeySlots{SDL_SCANCODE_A, SDL_SCANCODE_LEFT, SDL_SCANCODE_J}));
  EXPECT_EQ(GameConfigs::PadJump(), SDL_CONTROLLER_BUTTON_Y);
}

TEST_F(Settings, AbsentKeysKeepTodaysBehaviour) {
  EXPECT_EQ(GameConfigs::MusicVolume(), 100);
  EXPECT_EQ(GameConfigs::EffectsVolume(), 100);
  EXPECT_TRUE(GameConfigs::ScreenShake());
  EXPECT_EQ(GameConfigs::Fullscreen(), std::nullopt) << "the command line decides";
  EXPECT_EQ(GameConfigs::Keys(GameAction::LEFT),
            (GameConfigs::KeySlots{SDL_SCANCODE_A, SDL_SCANCODE_LEFT, 0}));
  EXPECT_EQ(GameConfigs::Keys(GameAction::RIGHT),
            (GameConfigs::KeySlots{SDL_SCANCODE_D, SDL_SCANCODE_RIGHT, 0}));
  EXPECT_EQ(GameConfigs::Keys(GameAction::JUMP),
            (GameConfigs::KeySlots{SDL_SCANCODE_SPACE, SDL_SCANCODE_W, SDL_SCANCODE_UP}));
  EXPECT_EQ(GameConfigs::PadJump(), SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(Disk()->HasKey(GameConfigs::KEY_MUSIC_VOLUME)) << "nothing is written until something changes";
}

TEST_F(Settings, ValuesNoVersionWritesFallBackOrAreClamped) {
  // Volumes out of range are pulled to the nearer end, 500 to 100 and -3 to 0. Keys and buttons
  // have no nearest value: Escape, 9999 (past the last SDL scan code) and Start are dropped, and
  // the default stands for that slot alone.
  Plant({{GameConfigs::KEY_MUSIC_VOLUME, 500},
         {GameConfigs::KEY_EFFECTS_VOLUME, -3},
         {"CONFIG.KEY.JUMP.1", SDL_SCANCODE_ESCAPE},
         {"CONFIG.KEY.JUMP.2", 9999},
         {"CONFIG.KEY.RIGHT.3", SDL_SCANCODE_K},
         {GameConfigs::KEY_PAD_JUMP, SDL_CONTROLLER_BUTTON_START}});
  Boot();
  EXPECT_EQ(GameConfigs::MusicVolume(), 100);
  EXPECT_EQ(GameConfigs::EffectsVolume(), 0);
  EXPECT_EQ(GameConfigs::Keys(GameAction::JUMP),
            (GameConfigs::KeySlots{SDL_SCANCODE_SPACE, SDL_SCANCODE_W, SDL_SCANCODE_UP}));
  EXPECT_EQ(GameConfigs::Keys(GameAction::RIGHT)[2], SDL_SCANCODE_K) << "a good value next to bad ones";
  EXPECT_EQ(GameConfigs::PadJump(), SDL_CONTROLLER_BUTTON_A);
}

TEST_F(Settings, AKeyTakenFromAnotherActionLeavesItTheOldKey) {
  // D is the first key of RIGHT by default, so LEFT takes it and RIGHT gets the A that LEFT gives
  // up. The change to RIGHT must reach the store too.
  ASSERT_TRUE(GameConfigs::SetKey(GameAction::LEFT, 0, SDL_SCANCODE_D));
  EXPECT_EQ(GameConfigs::Keys(GameAction::LEFT)[0], SDL_SCANCODE_D);
  EXPECT_EQ(GameConfigs::Keys(GameAction::RIGHT)[0], SDL_SCANCODE_A) << "swapped, so no key does two things";
  EXPECT_EQ(Disk()->GetInt("CONFIG.KEY.RIGHT.1", -1), SDL_SCANCODE_A);
  // Escape, the back key and F11 are refused as bindings, and SDL_NUM_SCANCODES is the first
  // number past the valid scan codes.
  for (const int32_t refused : {int32_t{SDL_SCANCODE_ESCAPE}, int32_t{SDL_SCANCODE_AC_BACK},
                                int32_t{SDL_SCANCODE_F11}, int32_t{SDL_NUM_SCANCODES}, int32_t{-2}})
    EXPECT_FALSE(GameConfigs::SetKey(GameAction::JUMP, 0, refused)) << refused;
  EXPECT_FALSE(GameConfigs::SetKey(GameAction::JUMP, GameConfigs::KEY_SLOTS, SDL_SCANCODE_K))
      << "no such slot";
  EXPECT_FALSE(GameConfigs::SetPadJump(SDL_CONTROLLER_BUTTON_DPAD_UP));
  GameConfigs::ResetBindings();
  EXPECT_EQ(GameConfigs::Keys(GameAction::LEFT)[0], SDL_SCANCODE_A);
  // A reset removes the stored entries instead of writing the defaults, so the key counts as
  // absent again.
  EXPECT_FALSE(Disk()->HasKey("CONFIG.KEY.LEFT.1"));
}

// ---- The screen ----

TEST_F(Settings, TheSoundSwitchIsTheHomeSwitchesSetting) {
  SettingsUI* settings = Open();
  settings->_SoundToggle->SetIsOn(false);
  EXPECT_FALSE(GameConfigs::EnableSound());
  EXPECT_EQ(Disk()->GetInt(GameConfigs::KEY_SOUND_ON, -1), 0);
  EXPECT_FALSE(Screen<nightwick::HomeUI>()->_SoundButton->IsOn()) << "the home switch follows";
}

TEST_F(Settings, TheMusicSliderSetsThePlayingMusicsVolumeAtOnce) {
  SettingsUI* settings = Open();
  nightwick::KetAudioSource* music = AudioCtl()->BGMSource();
  ASSERT_NE(music, nullptr);
  // The slider counts in percent and its change takes effect inside SetValue, with no frame run
  // before the checks: 40 gives the player a volume of BGM_VOLUME times 0.4.
  settings->_MusicSlider->SetValue(40);
  EXPECT_EQ(GameConfigs::MusicVolume(), 40);
  EXPECT_EQ(settings->_MusicValueText->GetText(), "40%");
  EXPECT_NEAR(music->Object().GetComponent<nw::AudioPlayer>()->_Volume,
              nightwick::SceneControl::BGM_VOLUME * 0.4f, 1e-5f);
  EXPECT_EQ(Disk()->GetInt(GameConfigs::KEY_MUSIC_VOLUME, -1), 40);
}

TEST_F(Settings, EffectsPlayAtTheEffectsVolume) {
  SettingsUI* settings = Open();
  settings->_EffectsSlider->SetValue(25);
  EXPECT_EQ(GameConfigs::EffectsVolume(), 25);
  // Played after the slider has moved, so the sound starts at the new volume: 25 percent gives its
  // player 0.25.
  AudioCtl()->PlaySound(nightwick::SoundEnum::UI_SHOP_UNLOCK_11);
  const auto players = AudioCtl()->SoundPlayers(nightwick::SoundEnum::UI_SHOP_UNLOCK_11);
  ASSERT_FALSE(players.empty());
  EXPECT_NEAR(players.back()->Object().GetComponent<nw::AudioPlayer>()->_Volume, 0.25f, 1e-5f);
}

TEST_F(Settings, LanguageButtonsPinOrReleaseTheLanguage) {
  SettingsUI* settings = Open();  // an English device
  settings->_LanguageChineseButton->Click();
  EXPECT_EQ(GameConfigs::Language(), LanguageEnum::CHINESE);
  // Pinned Chinese is stored as 1 and pinned English as 2. The fallback of 0 is neither, so a
  // missing key fails the check.
  EXPECT_EQ(Disk()->GetInt(GameConfigs::KEY_PREFERED_LANGUAGE, 0), 2 - 1);
  EXPECT_TRUE(settings->_LanguageChineseButton->Object().FindChild("Check")->ActiveSelf());
  settings->_LanguageSystemButton->Click();
  EXPECT_EQ(GameConfigs::Language(), LanguageEnum::ENGLISH) << "the device's language again";
  // Following the device is stored as no entry at all, which keeps it apart from a pinned language
  // that happens to be the same.
  EXPECT_FALSE(Disk()->HasKey(GameConfigs::KEY_PREFERED_LANGUAGE));
  EXPECT_TRUE(settings->_LanguageSystemButton->Object().FindChild("Check")->ActiveSelf());
  settings->_LanguageEnglishButton->Click();
  EXPECT_EQ(Disk()->GetInt(GameConfigs::KEY_PREFERED_LANGUAGE, 0), 2)
      << "English pinned on an English device";
  // The language is English either way here, so the check mark has to follow the stored choice and
  // not the language in use.
  EXPECT_FALSE(settings->_LanguageSystemButton->Object().FindChild("Check")->ActiveSelf());
}

TEST_F(Settings, ShakeOffKeepsTheCameraStill) {
  SettingsUI* settings = Open();
  settings->_ShakeToggle->SetIsOn(false);
  EXPECT_FALSE(GameConfigs::ScreenShake());
  nightwick::CameraControl* camera = engine->GetWorld().FindFirst<nightwick::CameraControl>();
  ASSERT_NE(camera, nullptr);
  // Read before the shake starts; the two frames after it give a running shake time to move the
  // camera.
  const nw::Vec3 before = camera->Object().LocalPosition();
  camera->ShakeCamera(5);
  Frames(2);
  EXPECT_EQ(camera->Object().LocalPosition().y, before.y);
}

TEST_F(Settings, ChoosingAKeyCellBindsTheNextKeyAndEscapeCancels) {
  SettingsUI* settings = Open();
  settings->ShowPage(1);
  nw::ui::Button* leftKey = settings->_KeyButtons[0].Get();  // left, first key
  nw::ui::Text* label = leftKey->Object().GetComponentInChildren<nw::ui::Text>();
  EXPECT_EQ(label->GetText(), "A");
  leftKey->Click();
  EXPECT_TRUE(settings->IsCapturing());
  EXPECT_EQ(label->GetText(), SettingsUI::WAITING_LABEL);
  // F11 comes in the next frame and J two frames later, so Frames(1) stops between them, where the
  // capture must still be waiting, and Frames(2) reaches J.
  Play("0 key tap F11\n2 key tap J\n");
  Frames(1);
  EXPECT_TRUE(settings->IsCapturing()) << "F11 cannot be bound";
  Frames(2);
  EXPECT_FALSE(settings->IsCapturing());
  EXPECT_EQ(GameConfigs::Keys(GameAction::LEFT)[0], SDL_SCANCODE_J);
  EXPECT_EQ(Disk()->GetInt("CONFIG.KEY.LEFT.1", -1), SDL_SCANCODE_J);
  EXPECT_EQ(label->GetText(), "J");

  leftKey->Click();
  // While a cell waits for a key, the capture uses up Escape, so the stack does not close the
  // screen and the engine does not quit.
  Play("1 key tap Escape\n");
  Frames(3);
  EXPECT_FALSE(settings->IsCapturing());
  EXPECT_EQ(GameConfigs::Keys(GameAction::LEFT)[0], SDL_SCANCODE_J) << "cancelled";
  EXPECT_EQ(Stack()->Top(), settings) << "Escape ended the capture, not the screen";
  EXPECT_FALSE(engine->QuitRequested());

  settings->_PadJumpButton->Click();
  // The press and the release both fall within the three frames, so the button is not left down
  // for the steps that follow.
  Play("1 pad down y\n2 pad up y\n");
  Frames(3);
  EXPECT_EQ(GameConfigs::PadJump(), SDL_CONTROLLER_BUTTON_Y);
  settings->_ResetButton->Click();
  EXPECT_EQ(label->GetText(), "A");
  EXPECT_EQ(GameConfigs::PadJump(), SDL_CONTROLLER_BUTTON_A);
}

// A plain test without the fixture: the label functions are static and take the language as an
// argument, so no engine or stored setting is involved.
TEST(SettingsLabels, KeysAndButtonsReadInBothLanguages) {
  EXPECT_EQ(SettingsUI::KeyLabel(SDL_SCANCODE_SPACE, LanguageEnum::CHINESE), "空格");
  EXPECT_EQ(SettingsUI::KeyLabel(SDL_SCANCODE_SPACE, LanguageEnum::ENGLISH), "Space");
  EXPECT_EQ(SettingsUI::KeyLabel(SDL_SCANCODE_LEFT, LanguageEnum::ENGLISH), "←");
  EXPECT_EQ(SettingsUI::KeyLabel(SDL_SCANCODE_K, LanguageEnum::CHINESE), "K");
  // 0 is the value of a slot with no key, and a number beyond the scan codes gets the same label.
  EXPECT_EQ(SettingsUI::KeyLabel(0, LanguageEnum::ENGLISH), SettingsUI::EMPTY_LABEL);
  EXPECT_EQ(SettingsUI::KeyLabel(70000, LanguageEnum::ENGLISH), SettingsUI::EMPTY_LABEL);
  EXPECT_EQ(SettingsUI::PadLabel(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), "LB");
  EXPECT_EQ(SettingsUI::PadLabel(99), SettingsUI::EMPTY_LABEL);
}

}  // namespace
}  // namespace uitest

// The gameplay commands around the music, the screen-state event names and the main-screen commands.
#include "AppFixture.h"
#include "app/GamePlayCommands.h"
#include "app/UICommands.h"
#include "app/UIEvents.h"
#include "audio/KetAudioSource.h"

namespace apptest {
namespace {

using nightwick::GamePlayCommands;
using nightwick::LumControlCenter;

// Two frames pass after StartGame, so the tests below begin with the home scene running and its
// music started.
class GamePlayCommandsTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    StartGame();
    Frames(2);
  }
  // Neither pointer is checked here, so call it after SetUp has started the game.
  nightwick::KetAudioSource& Music() { return *AudioCtl()->BGMSource(); }
};

TEST_F(GamePlayCommandsTest, PauseThenResumeHoldsAndContinuesTheSameMusic) {
  ASSERT_TRUE(Music().IsPlaying()) << "the home music should be playing (are the assets built?)";
  // Kept from before the pause, so the check after the resume can tell the same track continuing
  // from another one starting.
  const auto music = AudioCtl()->CurrentBGM();
  LumControlCenter::Instance().ExecuteCommand(GamePlayCommands::COMMAND_GAME_PAUSE);
  EXPECT_FALSE(Music().IsPlaying());
  // A stopped track gives its voice back, as the new game test shows with a count of 0. One live
  // voice with nothing playing therefore means the track is held.
  EXPECT_EQ(audio->LiveVoiceCount(), 1u) << "paused, not stopped";
  LumControlCenter::Instance().ExecuteCommand(GamePlayCommands::COMMAND_GAME_RESUME);
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_EQ(AudioCtl()->CurrentBGM(), music);
  EXPECT_TRUE(AudioCtl()->EnableSound());
  EXPECT_FALSE(audio->Paused());
}

TEST_F(GamePlayCommandsTest, NewGameStopsTheMusicAndTheOthersChangeNothing) {
  ASSERT_TRUE(Music().IsPlaying());
  // These two run first, while the music still plays, so either one stopping it would show.
  // COMMAND_NEW_GAME has to come last because it does stop it.
  for (const char* name :
       {GamePlayCommands::COMMAND_START_GAME, GamePlayCommands::COMMAND_GAME_ENABLE_CONTROL})
    LumControlCenter::Instance().ExecuteCommand(name);
  EXPECT_TRUE(Music().IsPlaying());
  LumControlCenter::Instance().ExecuteCommand(GamePlayCommands::COMMAND_NEW_GAME);
  EXPECT_FALSE(Music().IsPlaying());
  EXPECT_EQ(audio->LiveVoiceCount(), 0u);
}

TEST(UIEventsTest, ScreenStateNamesCarryTheMemberName) {
  // Observers register under this exact text, so its form is a contract: the prefix, the screen's
  // name and the enum member's name, joined by dots.
  EXPECT_EQ(nightwick::UIEvents::Event("HomeUI", nightwick::UIEventEnum::SHOW_READY),
            "UIEvents.HomeUI.SHOW_READY");
  EXPECT_EQ(nightwick::UIEvents::Event("ShopUI", nightwick::UIEventEnum::HIDE_READY),
            "UIEvents.ShopUI.HIDE_READY");
}

class UICommandsTest : public ::testing::Test {
 protected:
  // LumControlCenter is one instance for the whole process. Clearing before and after keeps the
  // commands and observers registered here away from other tests.
  void SetUp() override { ForgetProcessState(); }
  void TearDown() override { ForgetProcessState(); }
};

TEST_F(UICommandsTest, ShowMainScreenWaitsForThatScreensShowReady) {
  LumControlCenter& c = LumControlCenter::Instance();
  nightwick::UICommands::RegisterAll();
  struct Quiet : nightwick::ILumEventObserver {
    bool OnEvent(nightwick::ILumEvent&) override { return true; }
  } observer;
  const std::string ready = nightwick::UIEvents::Event("ShopUI", nightwick::UIEventEnum::SHOW_READY);
  const std::string otherReady = nightwick::UIEvents::Event("HomeUI", nightwick::UIEventEnum::SHOW_READY);
  c.RegisterEventObserver(ready, observer);
  c.RegisterEventObserver(otherReady, observer);

  // The string names the screen to wait for. The pending count goes 1 after the command, stays 1
  // after HomeUI's ready and drops to 0 after ShopUI's.
  c.ExecuteCommand(nightwick::UICommands::SHOW_MAIN_UI, std::string("ShopUI"));
  EXPECT_EQ(c.PendingCommandCount(), 1u);
  c.FireEvent(otherReady);
  EXPECT_EQ(c.PendingCommandCount(), 1u) << "another screen's ready does not close it";
  c.FireEvent(ready);
  EXPECT_EQ(c.PendingCommandCount(), 0u);

  c.ExecuteCommand(nightwick::UICommands::CLOSE_CURRENT_MAIN_UI, std::string("ShopUI"));
  EXPECT_EQ(c.PendingCommandCount(), 0u) << "closing needs no closure";
}

}  // namespace
}  // namespace apptest

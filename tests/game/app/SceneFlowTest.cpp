// The scene controllers' flow over the real scenes: the home scene's events and screens, a run's
// start (level to stage, difficulty and music, the stage and the hero made from the scene's setups),
// and time and scene changes around the hero's death, the pause screen and leaving a run.
#include <set>

#include "AppFixture.h"
#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "app/GameAppCommands.h"
#include "app/GameScene.h"
#include "app/HomeScene.h"
#include "app/UIEvents.h"
#include "audio/KetAudioSource.h"
#include "nw/anim/Animation.h"
#include "nw/core/GameObject.h"
#include "nw/ui/Button.h"
#include "nw/ui/CanvasGroup.h"
#include "nw/ui/Image.h"
#include "stage/PlatformBuilder.h"
#include "support/LogCapture.h"
#include "ui/GameModeUI.h"
#include "ui/GamePlayUI.h"
#include "ui/HomeUI.h"
#include "ui/ScreenStack.h"
#include "ui/SettingsUI.h"
#include "ui/UIBase.h"

namespace apptest {
namespace {

using nightwick::GameAppCommands;
using nightwick::GameScene;
using nightwick::LumControlCenter;
using nightwick::UIEvents;

/// A replay service that is always ready and records what it is asked.
class ReadyReplay : public nightwick::IReplayService {
 public:
  // Writes into the trace shared with the fixture, where the advertisement calls are recorded too.
  // One list therefore shows the order of calls across both services.
  explicit ReadyReplay(Trace trace) : trace_(std::move(trace)) {}
  bool Init() override { return true; }
  void StartRecord() override {
    trace_->push_back("replay.Start");
    // Kept up to date so that IsRecording answers truthfully. A new run asks for a stop when a
    // recording is still going.
    recording_ = true;
  }
  void StopRecord() override {
    trace_->push_back("replay.Stop");
    recording_ = false;
  }
  void PauseRecord() override { trace_->push_back("replay.Pause"); }
  // Leaves no entry, like the other methods here with empty bodies, so expected traces must not
  // list it.
  void ResumeRecord() override {}
  void Preview() override {}
  void Discard() override { trace_->push_back("replay.Discard"); }
  void Share() override {}
  void SetMetadata(const nightwick::ReplayMetadata& metadata) override {
    // at() throws when the metadata has no score. A score of another type gives a null pointer and
    // is recorded as -1.
    const auto* score = std::get_if<int32_t>(&metadata.at("score"));
    trace_->push_back("replay.Title " + std::to_string(score ? *score : -1));
  }
  void SetMaxLengthSeconds(int32_t seconds) override {
    trace_->push_back("replay.Length " + std::to_string(seconds));
  }
  bool IsSupported() const override { return true; }
  bool IsReady() const override { return true; }
  bool IsRecording() const override { return recording_; }
  bool IsPaused() const override { return false; }
  void ShowService() override {}

 private:
  Trace trace_;
  bool recording_ = false;
};

// Each test begins on the home scene of an engine with a fixed seed, so random draws repeat from
// one test run to the next. Run then moves to the game scene, and Fire sends the events that the
// screens or the hero would send.
class SceneFlowTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Start(7);
  }
  /// A fresh engine with `seed`, on the home scene after its first frame.
  void Start(uint64_t seed) {
    // Clears the process-wide state on both sides of the engine's destruction, so that neither the
    // old game's registrations nor anything left by its teardown reaches the new engine.
    ForgetProcessState();
    engine.reset();
    ForgetProcessState();
    AppSetup setup;
    setup.seed = seed;
    MakeEngine(setup);
    StartGame(setup);
    Frames(1);
    ASSERT_EQ(SceneType(), "Home");
  }
  /// Selects `level` and plays; returns the run's controller after its first frame.
  GameScene* Run(int32_t level) {
    // The level must be set before the command, because the run takes its level from the
    // application when it starts.
    App()->SetSelectLevel(level);
    LumControlCenter::Instance().ExecuteCommand(GameAppCommands::PLAY_GAME);
    Frames(2);
    // Gives null when the scene is not a run, so the callers check the result before using it.
    return dynamic_cast<GameScene*>(Scene());
  }
  static void Fire(const char* event, const nightwick::LumBox& body = {}) {
    LumControlCenter::Instance().FireEvent(event, body);
  }
  float TimeScale() const { return engine->GetTime().TimeScale(); }
  // Also answers false when there is no audio control or music source, as can happen between
  // scenes.
  bool MusicPlaying() const {
    const nightwick::KetAudioSource* music = AudioCtl() ? AudioCtl()->BGMSource() : nullptr;
    return music && music->IsPlaying();
  }
};

// ---- Start of a run ----

struct StageCase {
  int32_t level;
  int32_t stage;
  bool hard;
  // Both ends are included. Equal values mean that the track is fixed, as for level 100.
  int32_t defaultLow, defaultHigh;  ///< range of the default music index
  int32_t special;
};

// GoogleTest finds this by the argument's type and uses it in messages, which would otherwise show
// the struct as raw bytes.
void PrintTo(const StageCase& c, std::ostream* os) {
  *os << "level " << c.level;
}

class LevelToStage : public SceneFlowTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(LevelToStage, PicksStageDifficultyAndMusicAndBuildsThatStage) {
  const StageCase c = GetParam();
  GameScene* run = Run(c.level);
  ASSERT_NE(run, nullptr);
  const nightwick::GameCounter* counter = nightwick::GameCounter::CurrentGame(engine->GetWorld());
  ASSERT_NE(counter, nullptr) << "every run has a counter";
  EXPECT_EQ(counter->CurrentLevel(), c.level);
  EXPECT_EQ(run->ActiveSceneIndex(), c.stage);
  EXPECT_EQ(run->HardMode(), c.hard);
  EXPECT_GE(run->DefaultBGM(), c.defaultLow);
  EXPECT_LE(run->DefaultBGM(), c.defaultHigh);
  EXPECT_EQ(run->SpecialBGM(), c.special);
  // The index is looked up in the scene's own list, so this ties the drawn number to the track
  // that really plays. at() throws if the index is outside the list.
  EXPECT_EQ(AudioCtl()->CurrentBGM(), run->_BGMList.at(static_cast<size_t>(run->DefaultBGM())));

  // Objects are named by stage number, so stage 3 must give "Theme3" and "Level3".
  const std::string n = std::to_string(c.stage);
  const nightwick::ActiveSceneSetup& made = run->ActiveSetup();
  ASSERT_NE(made.ThemeObject(), nullptr);
  ASSERT_NE(made.LevelObject(), nullptr);
  ASSERT_NE(made.SecretPathObject(), nullptr);
  EXPECT_EQ(made.ThemeObject()->Name(), "Theme" + n);
  EXPECT_EQ(made.LevelObject()->Name(), "Level" + n);
  EXPECT_NE(made.Theme(), nullptr);
  EXPECT_NE(made.Path(), nullptr);
  ASSERT_NE(made.Level(), nullptr);
  EXPECT_EQ(made.Level()->Theme(), c.stage) << "the level wears its stage's platform art";
}

// In these ordinary levels the stage is the level halved and an odd level is hard: 6 gives stage 3
// in normal mode, 7 gives stage 3 in hard mode. Level 100 breaks the pattern with stage 3, hard
// mode, default track 5 and special track 6.
INSTANTIATE_TEST_SUITE_P(Levels, LevelToStage,
                         ::testing::Values(StageCase{0, 0, false, 0, 3, 4}, StageCase{1, 0, true, 0, 3, 4},
                                           StageCase{6, 3, false, 0, 3, 4}, StageCase{7, 3, true, 0, 3, 4},
                                           StageCase{100, 3, true, 5, 5, 6}),
                         [](const ::testing::TestParamInfo<StageCase>& p) {
                           return "Level" + std::to_string(p.param.level);
                         });

TEST_F(SceneFlowTest, SpecialLevelsOtherThanChristmasPlayARandomStageInNormalMode) {
  std::set<int32_t> stages;
  for (uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    // The draw depends on the engine's seed, so each seed needs a fresh engine.
    Start(seed);
    GameScene* run = Run(99);
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(run->HardMode());
    EXPECT_GE(run->ActiveSceneIndex(), 0);
    EXPECT_LT(run->ActiveSceneIndex(), 4);
    EXPECT_EQ(run->SpecialBGM(), GameScene::SPECIAL_BGM_NORMAL);
    ASSERT_NE(run->ActiveSetup().LevelObject(), nullptr);
    EXPECT_EQ(run->ActiveSetup().LevelObject()->Name(), "Level" + std::to_string(run->ActiveSceneIndex()));
    stages.insert(run->ActiveSceneIndex());
  }
  // Asks for two different stages, not all four, because eight draws need not cover them. The
  // seeds are fixed, so the outcome does not vary between runs.
  EXPECT_GE(stages.size(), 2u) << "the stage is drawn, not fixed";
}

TEST_F(SceneFlowTest, ALevelWithoutAFixedStartRowShowsFiveRowsFromARandomOne) {
  std::set<int32_t> starts;
  for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
    Start(seed);
    GameScene* run = Run(2);
    ASSERT_NE(run, nullptr);
    const nightwick::PlatformBuilder* level = run->ActiveSetup().Level();
    ASSERT_NE(level, nullptr);
    // A negative start row is what asks for a random one. With a fixed row in the template the
    // checks below would no longer test the draw.
    ASSERT_LT(level->_StartRow, 0) << "the stage's level template no longer starts at a random row";
    EXPECT_GE(level->ShownStartRow(), 0);
    EXPECT_LT(level->ShownStartRow(), level->_TotalRows);
    int shown = 0;
    // Adds 1 for a row that exists and is active, and 0 for an empty slot or a hidden row.
    for (const auto& row : level->Rows()) shown += row && row->ActiveSelf();
    EXPECT_EQ(shown, 5);
    starts.insert(level->ShownStartRow());
  }
  EXPECT_GE(starts.size(), 2u) << "the start row is drawn per run";
}

TEST_F(SceneFlowTest, TheHeroStartsAtTheMarkerWhichThenGoes) {
  GameScene* run = Run(0);
  ASSERT_NE(run, nullptr);
  nightwick::HeroActor* hero = run->Hero();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(nightwick::HeroActor::ActiveHero(engine->GetWorld()), hero);
  // The handle turns empty once its object is destroyed, so a null here means the marker has
  // really gone.
  EXPECT_EQ(run->_HeroPosition.Get(), nullptr) << "the marker is removed";
  // No physics module here: the hero stays where it was put.
  EXPECT_NEAR(hero->Object().Position().x, 0.0f, 1e-4);
  EXPECT_NEAR(hero->Object().Position().y, -0.95f, 1e-4);
}

// With nothing loaded the run asks for advertisements, then starts recording at the default length.
TEST_F(SceneFlowTest, ARunLoadsAdvertisementsThenStartsARecording) {
  // Installed before the run starts, because the recording begins as part of that start.
  nightwick::ReplayService::Instance().SetService(std::make_unique<ReadyReplay>(trace));
  // Drops what the home scene recorded, so the list holds the run's calls alone.
  trace->clear();
  Run(0);
  const std::vector<std::string> expected = {"ads.RemoveBanner", "ads.LoadInterstitial", "ads.LoadVideoAds",
                                             "replay.Length 30", "replay.Start"};
  // Comparing the whole list checks the order and also catches an extra call.
  EXPECT_EQ(*trace, expected);
  trace->clear();
  // A fresh run stops the recording still going before starting its own.
  LumControlCenter::Instance().ExecuteCommand(GameAppCommands::PLAY_GAME);
  Frames(2);
  const std::vector<std::string> again = {"ads.RemoveBanner", "ads.LoadInterstitial", "ads.LoadVideoAds",
                                          "replay.Stop",      "replay.Length 30",     "replay.Start"};
  EXPECT_EQ(*trace, again);
}

// ---- During a run ----

TEST_F(SceneFlowTest, DeathStopsTimeAndMusicAndAReviveRestartsThem) {
  GameScene* run = Run(0);
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(TimeScale(), 1);
  ASSERT_TRUE(MusicPlaying());
  // Fires the event without killing the hero, so the test covers the scene's reaction and not the
  // hero's own death sequence.
  Fire(nightwick::HeroActor::EVENT_DEAD, run->Hero());
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_FALSE(MusicPlaying());
  Frames(3);
  EXPECT_EQ(TimeScale(), 0) << "time stays stopped until the revive is done";
  Fire(nightwick::HeroActor::EVENT_REVIVE_DONE, run->Hero());
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_TRUE(MusicPlaying());
}

TEST_F(SceneFlowTest, LosingFocusPausesTheRunAndRegainingItResumes) {
  GameScene* run = Run(0);
  ASSERT_NE(run, nullptr);
  platform->NotifyFocus(false);
  // No frame is run in between: the pause must take effect as soon as the focus is lost.
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_FALSE(MusicPlaying());
  Frames(2);
  platform->NotifyFocus(true);
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_TRUE(MusicPlaying());

  // A pause that came from elsewhere while the window was away is not undone by coming back.
  platform->NotifyFocus(false);
  Fire(nightwick::HeroActor::EVENT_DEAD, run->Hero());
  platform->NotifyFocus(true);
  EXPECT_EQ(TimeScale(), 0);
}

TEST_F(SceneFlowTest, TheEndOfTheDeathFinishesTheRunAtTheEndOfThatFrameAndTheResultStays) {
  GameScene* run = Run(0);
  ASSERT_NE(run, nullptr);
  // The engine made for these tests has no animation module. This test needs it for the tweens it
  // watches.
  engine->AddModule(std::make_unique<nw::Animation>());
  nw::Tweens* tweens = nw::Tweens::Of(*engine);
  nw::GameObject* probe = engine->GetWorld().CreateObject("Probe");
  Fire(nightwick::HeroActor::EVENT_DEAD, run->Hero());
  // Made after the death has stopped time, so the coming frame does not move the probe. Killing
  // the tween leaves x at 0, while completing it would jump to 5.
  const nw::Tween moving = tweens->Move(*probe, {5, 0, 0}, 10);
  // No frame passes before the next two checks, which show that the event alone neither kills the
  // tweens nor opens a screen.
  Fire(nightwick::HeroActor::EVENT_DEAD_DONE, run->Hero());
  EXPECT_TRUE(moving.IsActive()) << "the outcome waits for the end of the frame";
  EXPECT_EQ(run->CurrentPopUI(), nullptr);
  Frames(1);
  EXPECT_FALSE(moving.IsActive()) << "finishing the run kills the running tweens";
  EXPECT_EQ(probe->Position().x, 0) << "killed, not completed";
  EXPECT_TRUE(nightwick::GameCounter::CurrentGame(engine->GetWorld())->Finished())
      << "no coins and no video: no revive offered";
  ASSERT_NE(run->ResultUI(), nullptr);
  EXPECT_EQ(run->CurrentPopUI(), run->ResultUI());
  // The finished run waits on its result screen, frozen, for the player's choice.
  Frames(300);
  EXPECT_EQ(SceneType(), "Game");
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_TRUE(run->ResultUI()->IsShown());
}

TEST_F(SceneFlowTest, ThePauseScreenOpensOnItsEventAndTimeRunsOnceItHasGone) {
  GameScene* run = Run(0);
  ASSERT_NE(run, nullptr);
  // The pause screen's showing and hiding are animations, so without this module they would not
  // play through.
  engine->AddModule(std::make_unique<nw::Animation>());
  Fire(UIEvents::EVENT_PAUSE);
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_FALSE(MusicPlaying());
  ASSERT_NE(run->PauseUI(), nullptr);
  EXPECT_EQ(run->CurrentPopUI(), run->PauseUI());
  // 20 frames are a third of a second, which lets the screen finish appearing although game time
  // is stopped.
  Frames(20);
  EXPECT_TRUE(run->PauseUI()->IsShown());
  // Resuming has two steps. The screen stops being the current one at once, but time and music
  // wait until its hiding has ended and its object is inactive.
  Fire(UIEvents::EVENT_RESUME);
  EXPECT_EQ(run->CurrentPopUI(), nullptr) << "at once";
  EXPECT_EQ(TimeScale(), 0) << "the screen is still going";
  Frames(20);
  EXPECT_FALSE(run->PauseUI()->Object().ActiveSelf());
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_TRUE(MusicPlaying());
  Fire(UIEvents::EVENT_RESUME);  // with no pause screen up there is nothing to resume from
  EXPECT_EQ(TimeScale(), 1);
}

// The HUD's pause pauses a running recording; a recording chosen while paused starts when play goes on.
TEST_F(SceneFlowTest, TheHudsPauseAndRecordChoiceReachTheRecording) {
  nightwick::ReplayService::Instance().SetService(std::make_unique<ReadyReplay>(trace));
  engine->AddModule(std::make_unique<nw::Animation>());  // the hero's birth plays out
  GameScene* run = Run(0);
  ASSERT_NE(run, nullptr);
  // Waits at most 120 frames, or 2 seconds, for the birth to end. The limit makes a hero that is
  // never born fail the next check instead of hanging the test.
  for (int i = 0; i < 120 && !run->Hero()->IsAlive(); ++i) Frames(1);
  ASSERT_TRUE(run->Hero()->IsAlive()) << "the HUD's resume waits for a live hero";
  trace->clear();
  Fire(nightwick::GamePlayUI::EVENT_PAUSED);
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_EQ(*trace, std::vector<std::string>{"replay.Pause"});
  // Sent while paused. The choice is remembered and takes effect at the resume, not at once.
  Fire(nightwick::GamePlayUI::EVENT_RECORD_STATE, false);
  Fire(nightwick::GamePlayUI::EVENT_RESUMED);
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_EQ(*trace, std::vector<std::string>{"replay.Pause"}) << "no recording wanted any more";
  Fire(nightwick::GamePlayUI::EVENT_PAUSED);
  Fire(nightwick::GamePlayUI::EVENT_RECORD_STATE, true);
  Fire(nightwick::GamePlayUI::EVENT_RESUMED);
  // Looks at the last entry alone, because the second pause may have added entries before it.
  EXPECT_EQ(trace->back(), "replay.Start");
}

// The HUD's pause button can be clicked while the hero is still being born (or changing skin): coming
// back from it must let time run, or the birth (on game time) never ends and the run stands frozen with
// no hero. Only over a death does time stay stopped.
TEST_F(SceneFlowTest, TheHudsResumeLetsABirthFinishButNotADeath) {
  engine->AddModule(std::make_unique<nw::Animation>());
  GameScene* run = Run(0);
  ASSERT_NE(run, nullptr);
  // Checks the starting point: if the birth were already over after the run's first frames, the
  // rest would not test a pause during it.
  ASSERT_FALSE(run->Hero()->IsAlive()) << "still being born";
  Fire(nightwick::GamePlayUI::EVENT_PAUSED);
  // Time is stopped during these frames, so the birth makes no progress and the hero is still
  // unborn at the resume.
  Frames(5);
  Fire(nightwick::GamePlayUI::EVENT_RESUMED);
  EXPECT_EQ(TimeScale(), 1);
  for (int i = 0; i < 120 && !run->Hero()->IsAlive(); ++i) Frames(1);
  ASSERT_TRUE(run->Hero()->IsAlive());

  // Calls Dead() instead of firing the event, so the hero's own state changes along with the
  // scene's. That state is what sets this resume apart from the one during the birth.
  run->Hero()->Dead();
  ASSERT_EQ(TimeScale(), 0);
  Fire(nightwick::GamePlayUI::EVENT_PAUSED);
  Fire(nightwick::GamePlayUI::EVENT_RESUMED);
  EXPECT_EQ(TimeScale(), 0) << "the death decides";
}

TEST_F(SceneFlowTest, ASceneLeftWhileTimeStoodStartsTheNextWithTimeGoing) {
  // A playback that ends at its hero's death goes home from the frozen run, as here.
  GameScene* run = Run(0);
  ASSERT_NE(run, nullptr);
  Fire(nightwick::HeroActor::EVENT_DEAD, run->Hero());
  ASSERT_EQ(TimeScale(), 0);
  LumControlCenter::Instance().ExecuteCommand(GameAppCommands::GO_HOME);
  // The switch takes several frames, so this waits up to a second for it and stops as soon as the
  // home scene is there.
  for (int i = 0; i < 60 && SceneType() != "Home"; ++i) Frames(1);
  ASSERT_EQ(SceneType(), "Home");
  Frames(1);  // its first frame
  EXPECT_EQ(TimeScale(), 1);
  ASSERT_NE(Run(0), nullptr);
  EXPECT_EQ(TimeScale(), 1) << "and the next run's hero is born";
}

// One way out of a run: the event that is fired, the type of scene that must follow, and whether
// the pause screen's delay applies.
struct LeaveCase {
  const char* event;
  const char* scene;  ///< where the player ends up
  bool onPause;       ///< from the pause screen: the recording is discarded and the switch waits 0.1 s
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
  *os << c.event;
}

class LeavingARun : public SceneFlowTest, public ::testing::WithParamInterface<LeaveCase> {};

// Home or replay leave a run paused or dead (time scale 0); from the pause screen the switch waits 0.1 s
// of real time, which passes although game time stands still.
TEST_P(LeavingARun, SwitchesSceneAndRestartsTime) {
  const LeaveCase c = GetParam();
  nightwick::ReplayService::Instance().SetService(std::make_unique<ReadyReplay>(trace));
  GameScene* run = Run(0);
  ASSERT_NE(run, nullptr);
  // A replay goes from one game scene to another, so the scene type cannot show that a switch took
  // place. The handle can: it turns empty when the first run's controller is destroyed.
  nw::Handle<nightwick::SceneControl> first(run);
  // Stops time before leaving, so the delay below has to be counted in real time to end at all.
  run->PauseGame(true);
  trace->clear();
  Fire(c.event);
  if (c.onPause) {
    const std::vector<std::string> expected = {"replay.Stop", "replay.Discard"};
    // Compares the first two entries, since the new scene may add its own later. The min keeps the
    // range inside a shorter trace, which then fails the comparison instead of being read past its
    // end.
    EXPECT_EQ(std::vector<std::string>(trace->begin(), trace->begin() + std::min<size_t>(2, trace->size())),
              expected);
    // 5 frames are about 0.083 s, just short of the 0.1 s wait.
    Frames(5);  // 5/60 s: not yet
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_EQ(SceneType(), "Game");
    EXPECT_FALSE(App()->LoadingInProgress());
    EXPECT_EQ(TimeScale(), 0);
  }
  // After a pause this makes 9 frames, or 0.15 s, which passes the wait and leaves room for the
  // switch. Without a pause screen these 4 frames must be enough alone.
  Frames(4);
  EXPECT_TRUE(first.IsEmpty()) << "the run's scene was replaced";
  EXPECT_EQ(SceneType(), c.scene);
  EXPECT_EQ(TimeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Events, LeavingARun,
                         ::testing::Values(LeaveCase{UIEvents::EVENT_GO_HOME_ON_PAUSE, "Home", true},
                                           LeaveCase{UIEvents::EVENT_REPLAY_ON_PAUSE, "Game", true},
                                           LeaveCase{UIEvents::EVENT_GO_HOME, "Home", false},
                                           LeaveCase{UIEvents::EVENT_REPLAY, "Game", false}),
                         [](const ::testing::TestParamInfo<LeaveCase>& p) {
                           std::string name = p.param.event;
                           // Test names may not contain dots, which the event names do.
                           std::erase(name, '.');
                           return name;
                         });

// ---- Home ----

TEST_F(SceneFlowTest, HomeSwitchesSoundAndAChosenStageStartsItsLevel) {
  nightwick::HomeScene* home = dynamic_cast<nightwick::HomeScene*>(Scene());
  ASSERT_NE(home, nullptr);
  Fire(nightwick::HomeUI::EVENT_SOUND_TOGGLE, false);
  EXPECT_FALSE(nightwick::GameConfigs::EnableSound());
  Fire(nightwick::HomeUI::EVENT_SOUND_TOGGLE, true);
  EXPECT_TRUE(nightwick::GameConfigs::EnableSound());
  // The payload is an integer, not a bool, so it must be ignored. Reading it as false would switch
  // off the sound that was just switched on.
  Fire(nightwick::HomeUI::EVENT_SOUND_TOGGLE, int32_t{0});  // not a switch value
  EXPECT_TRUE(nightwick::GameConfigs::EnableSound());

  // The events carry the level as an int32_t, spelled out so that the boxed type is exact.
  Fire(nightwick::GameModeUI::EVENT_PLAY_GAME, int32_t{5});
  EXPECT_EQ(App()->SelectLevel(), 5) << "the stage select's id becomes the selected level";
  Fire(nightwick::GameModeUI::EVENT_PLAY_GAME, int32_t{3});  // a second choice while loading starts nothing
  Frames(2);
  ASSERT_EQ(SceneType(), "Game");
  EXPECT_EQ(nightwick::GameCounter::CurrentGame(engine->GetWorld())->CurrentLevel(), 3)
      << "the level is read when the run starts";
}

TEST_F(SceneFlowTest, HomeOpensEachScreenOnItsEventAndBackClosesIt) {
  nightwick::HomeScene* home = dynamic_cast<nightwick::HomeScene*>(Scene());
  ASSERT_NE(home, nullptr);
  EXPECT_NE(home->Scenery(), nullptr);
  engine->AddModule(std::make_unique<nw::Animation>());  // the screens' show and hide states play
  nightwick::ScreenStack* stack = nightwick::ScreenStack::Of(engine->GetWorld());
  ASSERT_NE(stack, nullptr);
  ASSERT_EQ(stack->Top(), home->_homeUI.Get()) << "the home screen shows first";
  struct Case {
    const char* event;
    nightwick::UIBase* screen;
  };
  // Each round opens a screen over the home screen and closes it again, so the next round starts
  // from the same stack.
  for (const Case& c : {Case{nightwick::HomeUI::EVENT_GAME_MODE, home->_gameModeUI.Get()},
                        Case{nightwick::HomeUI::EVENT_SHOP, home->_activeShopUI.Get()},
                        Case{nightwick::HomeUI::EVENT_RANKING, home->_activeRankingUI.Get()},
                        Case{nightwick::SettingsUI::EVENT_OPEN, home->_settingsUI.Get()}}) {
    // Adds the event's name to failure messages, which would otherwise not tell the four rounds
    // apart.
    SCOPED_TRACE(c.event);
    ASSERT_NE(c.screen, nullptr);
    Fire(c.event);
    // Gives the show animation time to finish, since IsShown is checked right after. The wait
    // after Back does the same for hiding.
    Frames(20);
    EXPECT_TRUE(c.screen->IsShown());
    EXPECT_EQ(stack->Top(), c.screen);
    EXPECT_EQ(c.screen->Account(), &App()->CurrentAccount()) << "the scene hands the saved data down";
    EXPECT_FALSE(home->_homeUI->Group()->_Interactable) << "the home screen waits below";
    EXPECT_TRUE(stack->Back());
    Frames(20);
    EXPECT_FALSE(c.screen->Object().ActiveSelf());
    EXPECT_EQ(stack->Top(), home->_homeUI.Get());
    // With the home screen alone on the stack, Back reports that it closed nothing.
    EXPECT_FALSE(stack->Back()) << "the home screen is not closed by the back key";
  }
  EXPECT_EQ(SceneType(), "Home");
}

TEST_F(SceneFlowTest, HomeScreensThatAreNotPlacedOnlyWarn) {
  nightwick::HomeScene* home = dynamic_cast<nightwick::HomeScene*>(Scene());
  ASSERT_NE(home, nullptr);
  // Emptying the references imitates a scene in which these two screens were not placed.
  home->_activeShopUI = {};
  home->_settingsUI = {};
  nightwick::test::LogCapture log;
  Fire(nightwick::HomeUI::EVENT_SHOP);
  Fire(nightwick::SettingsUI::EVENT_OPEN);
  // Two events, two warnings. The home screen still on top then shows that neither event changed
  // the stack.
  EXPECT_EQ(log.Count("screen placed"), 2u);
  EXPECT_EQ(nightwick::ScreenStack::Of(engine->GetWorld())->Top(), home->_homeUI.Get());
}

struct LogoCase {
  const char* locale;
  const char* sprite;
};

void PrintTo(const LogoCase& c, std::ostream* os) {
  *os << c.locale;
}

class HomeLogo : public SceneFlowTest, public ::testing::WithParamInterface<LogoCase> {
 protected:
  // Goes straight to AppFixture and skips SceneFlowTest's own SetUp, which would start a game in
  // the default locale. The test makes its engine itself.
  void SetUp() override { AppFixture::SetUp(); }
};

TEST_P(HomeLogo, ShowsTheTitleInThePlayersLanguage) {
  AppSetup setup;
  // Set before the engine is made, because the title's language is settled while the home scene
  // starts.
  setup.locale = GetParam().locale;
  MakeEngine(setup);
  StartGame(setup);
  Frames(1);
  const nw::GameObject* home = engine->GetWorld().FindRoot("HomeUI");
  const nw::GameObject* logo = home ? home->FindChild("Logo") : nullptr;
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->GetComponent<nw::ui::Image>()->SpriteName(), GetParam().sprite);
}

// The French case covers a language without a logo of its own, which must fall back to the English
// one.
INSTANTIATE_TEST_SUITE_P(Locales, HomeLogo,
                         ::testing::Values(LogoCase{"zh_CN", "ui_logo_cn"}, LogoCase{"en_US", "ui_logo_en"},
                                           LogoCase{"fr_FR", "ui_logo_en"}),
                         [](const ::testing::TestParamInfo<LogoCase>& p) {
                           return std::string(p.param.locale);
                         });

}  // namespace
}  // namespace apptest

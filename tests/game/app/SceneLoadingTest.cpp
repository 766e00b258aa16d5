// Scene loading through the application commands: one load at a time, going home only from elsewhere,
// held-back activation, failed loads, the singletons surviving loads, Escape, and --level.
#include "AppFixture.h"
#include "app/GameAppCommands.h"
#include "app/HomeScene.h"
#include "audio/KetAudioSource.h"
#include "nw/anim/Animation.h"
#include "nw/core/GameObject.h"
#include "nw/core/SceneManager.h"
#include "ui/UIBase.h"

namespace apptest {
namespace {

using nightwick::GameAppCommands;
using nightwick::LumControlCenter;

class SceneLoadingTest : public AppFixture {
 protected:
  // Brings the application up and runs one frame, so each test body begins with the Home scene
  // active. The fatal assertion here makes GoogleTest skip the body when that start fails, so the
  // tests don't check for Home again before they issue commands.
  void SetUp() override {
    AppFixture::SetUp();
    StartGame();
    Frames(1);
    ASSERT_EQ(SceneType(), "Home");
  }
  static void Execute(const char* command) { LumControlCenter::Instance().ExecuteCommand(command); }
  /// The live controllers of a scene type.
  size_t Controllers() const { return engine->GetWorld().FindAll<nightwick::SceneControl>().size(); }
};

TEST_F(SceneLoadingTest, TwoQuickPlayRequestsLoadTheGameSceneOnce) {
  Execute(GameAppCommands::PLAY_GAME);
  // Kept for identity checks: a second load would put another operation in its place, so comparing
  // against this one shows that the repeated command was ignored.
  const auto first = App()->LoadOperation();
  ASSERT_NE(first, nullptr);
  Execute(GameAppCommands::PLAY_GAME);
  EXPECT_EQ(App()->LoadOperation(), first);
  Frames(1);
  ASSERT_EQ(SceneType(), "Game");
  nightwick::SceneControl* game = Scene();
  // The extra frames give a wrongly queued second load time to finish and swap the scene; checking
  // straight after the first frame could miss it.
  Frames(3);
  EXPECT_EQ(Scene(), game) << "a second load replaced the game scene";
  EXPECT_EQ(App()->LoadOperation(), first);
  EXPECT_FALSE(App()->LoadingInProgress());
  EXPECT_EQ(Controllers(), 1u);
}

TEST_F(SceneLoadingTest, GoingHomeFromHomeDoesNothing) {
  Execute(GameAppCommands::GO_HOME);
  EXPECT_EQ(App()->LoadOperation(), nullptr);
  EXPECT_FALSE(App()->LoadingInProgress());
  nightwick::SceneControl* home = Scene();
  Frames(2);
  EXPECT_EQ(Scene(), home);
}

TEST_F(SceneLoadingTest, PlayingFromTheGameSceneStartsAFreshRunAndHomeComesBack) {
  Execute(GameAppCommands::PLAY_GAME);
  Frames(2);
  ASSERT_EQ(SceneType(), "Game");
  // A handle rather than a raw pointer, because the reload destroys this controller. The handle
  // reports empty afterwards, while an old address could dangle or be reused by the new run's
  // controller.
  nw::Handle<nightwick::SceneControl> firstRun(Scene());
  Execute(GameAppCommands::PLAY_GAME);
  Frames(2);
  EXPECT_EQ(SceneType(), "Game");
  EXPECT_TRUE(firstRun.IsEmpty()) << "the old run's controller should be gone";
  Execute(GameAppCommands::GO_HOME);
  Frames(2);
  EXPECT_EQ(SceneType(), "Home");
  EXPECT_EQ(Controllers(), 1u);
}

TEST_F(SceneLoadingTest, ProcessSingletonsSurviveLoadsAndCopiesInLaterScenesRemoveThemselves) {
  // These addresses are taken before any load and later used just for comparison. Together with
  // the counts of one below, they show that the original instance stayed and the newer copy went,
  // not the other way round.
  nightwick::GameApplication* app = App();
  nightwick::AudioController* audioCtl = AudioCtl();
  Execute(GameAppCommands::PLAY_GAME);
  Frames(2);
  Execute(GameAppCommands::GO_HOME);  // the home scene brings its own copies again
  Frames(2);
  nw::World& w = engine->GetWorld();
  EXPECT_EQ(App(), app);
  EXPECT_EQ(AudioCtl(), audioCtl);
  EXPECT_EQ(w.FindAll<nightwick::GameApplication>().size(), 1u);
  EXPECT_EQ(w.FindAll<nightwick::AudioController>().size(), 1u);
  EXPECT_EQ(w.FindAll<nightwick::DataConfig>().size(), 1u);
  EXPECT_EQ(w.FindAll<nightwick::QualityManager>().size(), 1u);
  EXPECT_EQ(w.FindAll<nightwick::ActorFactory>().size(), 1u);
  // One music player only: the removed copy made none.
  // One music player for the whole process (sound-effect players come and go with what plays).
  size_t musicPlayers = 0;
  for (auto* src : w.FindAll<nightwick::KetAudioSource>()) musicPlayers += src->IsMusic() ? 1 : 0;
  EXPECT_EQ(musicPlayers, 1u);
}

TEST_F(SceneLoadingTest, HeldBackLoadWaitsUntilActivationIsAllowed) {
  std::vector<float> progress;
  bool sawDone = false;
  // With activation off, the load runs but may not replace Home yet. The callback captures the two
  // locals by reference, so the load has to finish inside this test, which the release further
  // down brings about.
  App()->LoadScene("Game", false, [&](nw::SceneLoadOperation& op) {
    progress.push_back(op.Progress());
    sawDone = sawDone || op.IsDone();
  });
  Frames(4);
  EXPECT_EQ(SceneType(), "Home");
  EXPECT_TRUE(App()->LoadingInProgress());
  ASSERT_FALSE(progress.empty());
  // A held load rests at 0.9; the remaining step is the activation itself, so progress does not
  // reach its end while Home is still showing.
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  App()->ActivateNextSceneOnLoad(true);
  Frames(2);
  EXPECT_EQ(SceneType(), "Game");
  EXPECT_FALSE(App()->LoadingInProgress());
  EXPECT_TRUE(sawDone);
  // Counted after the load is done, so any further callback in the next three frames would make
  // the sizes differ.
  const size_t calls = progress.size();
  Frames(3);
  EXPECT_EQ(progress.size(), calls) << "the callback should stop once the load is done";
}

TEST_F(SceneLoadingTest, AFailedLoadDoesNotBlockTheNextOne) {
  // Since a running load makes further requests do nothing, a failed one has to clear its
  // in-progress state. Otherwise the play command below would be swallowed and the game would stay
  // on Home.
  App()->LoadScene("NoSuchScene", true, nullptr);
  Frames(2);
  EXPECT_EQ(SceneType(), "Home");
  EXPECT_FALSE(App()->LoadingInProgress());
  Execute(GameAppCommands::PLAY_GAME);
  Frames(2);
  EXPECT_EQ(SceneType(), "Game");
}

TEST_F(SceneLoadingTest, ActiveSceneIsTheNewControllerAndClearsWhenItGoes) {
  Execute(GameAppCommands::PLAY_GAME);
  Frames(2);
  nightwick::SceneControl* game = Scene();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->SCENE_TYPE(), "Game");
  // Disabling the controller is enough to clear the active scene, without destroying anything;
  // enabling the same object registers it again.
  game->SetEnabled(false);
  EXPECT_EQ(App()->ActiveScene(), nullptr);
  game->SetEnabled(true);
  EXPECT_EQ(App()->ActiveScene(), game);
}

// Escape on the home screen asks first; holding it for a second quits. In a run it never quits.
TEST_F(SceneLoadingTest, EscapeAsksBeforeQuittingAndHoldingItQuits) {
  engine->AddModule(std::make_unique<nw::Animation>());
  Frames(2);
  // Injects one key transition and leaves it to the next frames to act on it. The key counts as
  // held from the down event until an up event is injected, however many frames pass between them.
  auto key = [&](bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    input->Inject(e);
  };
  auto* home = dynamic_cast<nightwick::HomeScene*>(App()->ActiveScene());
  ASSERT_NE(home, nullptr);
  nightwick::UIBase* confirm = home->_quitUI.Get();
  ASSERT_NE(confirm, nullptr);
  key(true);
  Frames(1);
  EXPECT_FALSE(engine->QuitRequested());
  EXPECT_TRUE(confirm->Object().ActiveSelf()) << "the quit confirmation opens";
  key(false);
  // Ninety frames is more than the 65 that trigger a quit at the end of this test, so a hold timer
  // that kept running after the release would show up here.
  Frames(90);
  EXPECT_FALSE(engine->QuitRequested()) << "a tap only asks";
  key(true);
  Frames(1);
  key(false);
  Frames(30);
  EXPECT_FALSE(confirm->Object().ActiveSelf()) << "the next press closes it";

  // Brackets the one-second limit: after 50 frames of holding nothing has happened yet, and after
  // 50 + 15 = 65 the quit is requested. Changing the hold time or the frame step means adjusting
  // both numbers.
  key(true);
  Frames(50);
  EXPECT_FALSE(engine->QuitRequested());
  Frames(15);
  EXPECT_TRUE(engine->QuitRequested()) << "held for a second";
}

TEST_F(SceneLoadingTest, EscapeInARunNeverQuits) {
  LumControlCenter::Instance().ExecuteCommand(nightwick::GameAppCommands::PLAY_GAME);
  Frames(2);
  ASSERT_EQ(SceneType(), "Game");
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  input->Inject(e);
  // The key is not released, so it stays down for 120 frames, well past the hold that quits from
  // the home screen.
  Frames(120);
  EXPECT_FALSE(engine->QuitRequested());
  EXPECT_EQ(SceneType(), "Game");
}

// Derives from AppFixture directly, because SceneLoadingTest's SetUp would already have started
// the game before a test could add its launch options.
class LevelOptionTest : public AppFixture {};

TEST_F(LevelOptionTest, LevelOptionStartsARunAtThatLevelRightAfterStartUp) {
  MakeEngine();
  // The options must be in the engine before StartGame, since the level is expected to be selected
  // as soon as that call returns. The scene itself changes to Game during the frames that follow.
  engine->AddModule(std::make_unique<nightwick::LaunchOptions>()).startLevel = 7;
  StartGame();
  EXPECT_EQ(App()->SelectLevel(), 7);
  Frames(2);
  EXPECT_EQ(SceneType(), "Game");
  EXPECT_EQ(App()->SelectLevel(), 7);
}

TEST_F(LevelOptionTest, WithoutTheOptionTheGameStaysHome) {
  MakeEngine();
  // The module is present but its start level is left at the default, so this covers an unset
  // option rather than a missing module; the selected level stays 0.
  engine->AddModule(std::make_unique<nightwick::LaunchOptions>());
  StartGame();
  Frames(3);
  EXPECT_EQ(SceneType(), "Home");
  EXPECT_EQ(App()->SelectLevel(), 0);
}

}  // namespace
}  // namespace apptest

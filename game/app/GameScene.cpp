#include "app/GameScene.h"

#include "nw/platform/Platform.h"

#include "actors/ActorFactory.h"
#include "actors/DebugShadowKeys.h"
#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "app/GameAppCommands.h"
#include "app/GameApplication.h"
#include "app/LaunchOptions.h"
#include "app/UIEvents.h"
#include "audio/AudioController.h"
#include "framework/ComponentExtension.h"
#include "framework/LumControlCenter.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/tween/Tweens.h"
#include "services/AdsManager.h"
#include "services/ReplayService.h"

namespace nightwick {

void GameScene::DescribeFields(nw::FieldTable<GameScene>& t) {
  t.Field("_PauseUITemplate", &GameScene::_PauseUITemplate)
      .Field("_RetryUITemplate", &GameScene::_RetryUITemplate)
      .Field("_ResultUITemplate", &GameScene::_ResultUITemplate)
      .Field("_HeroPosition", &GameScene::_HeroPosition)
      .Field("_HeroTemplate", &GameScene::_HeroTemplate)
      .Field("_SceneSetups", &GameScene::_SceneSetups);
}

GameScene::StageChoice GameScene::ChooseStage(int32_t level, int32_t currentIndex) {
  if (level < LEVEL_SPECIAL_BASE) return {level / 2, level % 2 > 0};
  if (level == XMAS_LEVEL) return {XMAS_LEVEL_INDEX, true};
  return {currentIndex, false};
}

HeroActor* GameScene::Hero() const {
  return _hero.Get();
}

nw::GameObject* GameScene::CurrentPopUI() const {
  return _currentPopUI.Get();
}

void GameScene::OnCreate() {
  SceneControl::OnCreate();
  // Every run counts from a fresh counter; a scene that places none gets one here.
  if (!Object().GetComponent<GameCounter>()) Object().AddComponent<GameCounter>();
}

void GameScene::OnEnable() {
  SceneControl::OnEnable();
  if (auto* platform = GetEngine().Get<nw::Platform>()) {
    nw::Handle<GameScene> self(this);
    _focusListener = platform->OnFocusChanged([self](bool focused) {
      if (GameScene* scene = self.Get()) scene->onFocusChanged(focused);
    });
  }
}

void GameScene::OnDisable() {
  _focusListener.Disconnect();
  SceneControl::OnDisable();
}

void GameScene::onFocusChanged(bool focused) {
  nw::Time& time = GetEngine().GetTime();
  if (!focused) {
    if (time.TimeScale() > 0) {
      PauseGame(true);
      _pausedForFocus = true;
    }
    return;
  }
  if (_pausedForFocus && time.TimeScale() == 0) ResumeGame();
  _pausedForFocus = false;
}

void GameScene::onStartScene() {
  GameApplication* app = GameApplication::Instance(GetWorld());
  const int32_t level = app ? app->SelectLevel() : 0;
  if (GameCounter* counter = GameCounter::CurrentGame(GetWorld())) {
    counter->SetCurrentLevel(level);
    // The counter banks the run and pays retries from the saved data it cannot reach itself.
    if (app) counter->SetAccount(&app->CurrentAccount());
  }

  const StageChoice stage = ChooseStage(level, _activeSceneIndex);
  _activeSceneIndex = stage.sceneIndex;
  _hardMode = stage.hardMode;

  SceneControl::onStartScene();
  initStage();
  nw::Log::Info("GameScene: level {0}, stage {1}, {2}", level, _activeSceneIndex,
                _hardMode ? "hard" : "normal");

  if (!AdsManager::IsInterstitialReady()) AdsManager::LoadInterstitial();
  if (!AdsManager::IsVideoAdsReady(REVIVE_VIDEO_PLACEMENT)) AdsManager::LoadVideoAds();

  createHero();
  startRecording();

  if (const LaunchOptions* options = GetEngine().Get<LaunchOptions>(); options && options->debugKeys)
    if (!Object().GetComponent<DebugShadowKeys>()) Object().AddComponent<DebugShadowKeys>();
}

void GameScene::initBGM() {
  const GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  if (counter && counter->CurrentLevel() == XMAS_LEVEL) {
    SetDefaultBGM(DEFAULT_BGM_XMAS);
    SetSpecialBGM(SPECIAL_BGM_XMAS);
  } else {
    SetDefaultBGM(GetEngine().Rng().Range(0, DEFAULT_BGM_MAX_INDEX + 1));
    SetSpecialBGM(SPECIAL_BGM_NORMAL);
  }
}

void GameScene::initStage() {
  if (_SceneSetups.empty()) {
    nw::Log::Warning("GameScene: no stage setups");
    return;
  }
  const auto count = static_cast<int32_t>(_SceneSetups.size());
  if (_activeSceneIndex < 0) _activeSceneIndex = GetEngine().Rng().Range(0, count);
  if (_activeSceneIndex >= count) {
    nw::Log::Warning("GameScene: stage {0} has no setup", _activeSceneIndex);
    return;
  }
  _activeSceneSetup.Build(GetEngine(), _SceneSetups[static_cast<size_t>(_activeSceneIndex)]);
  if (_hardMode)
    if (ActorFactory* factory = ActorFactory::Instance(GetWorld())) factory->CreateMobGroup(-1);
}

void GameScene::createHero() {
  if (!_hero) {
    if (_HeroTemplate.IsEmpty()) nw::Log::Warning("GameScene: no hero template");
    // A broken template is logged by Instantiate.
    nw::GameObject* hero = _HeroTemplate.IsEmpty() ? nullptr : GetEngine().Instantiate(_HeroTemplate);
    if (hero) {
      if (const nw::GameObject* marker = _HeroPosition.Get()) hero->SetPosition(marker->Position());
      _hero = nw::Handle<HeroActor>(hero->GetComponent<HeroActor>());
      if (HeroActor* actor = _hero.Get())
        if (GameApplication* app = GameApplication::Instance(GetWorld()))
          actor->SetHeroInBattle(app->CurrentAccount().Inventory().HeroInBattle);
      hero->SetActive(true);
    }
  }
  if (nw::GameObject* marker = _HeroPosition.Get()) GetWorld().Destroy(marker);
}

void GameScene::startRecording() {
  ReplayService& replay = ReplayService::Instance();
  if (replay.IsRecording() || replay.IsPaused()) replay.StopRecord();
  if (replay.IsReady()) {
    replay.SetDefaultLength();
    replay.StartRecord();
  }
}

void GameScene::PauseGame(bool pauseMusic) {
  _pausedForFocus = false;  // whoever pauses now decides when play resumes
  GetEngine().GetTime().SetTimeScale(0);
  if (pauseMusic)
    if (AudioController* audio = AudioController::Instance(GetWorld())) audio->PauseMusic(true);
}

void GameScene::ResumeGame() {
  GetEngine().GetTime().SetTimeScale(1);
  if (AudioController* audio = AudioController::Instance(GetWorld())) audio->PauseMusic(false);
}

void GameScene::SaveRecordStateAndPause() {
  ReplayService& replay = ReplayService::Instance();
  _savedRecordingState = replay.IsRecording();
  if (_savedRecordingState) {
    nw::Log::Info("ReplayService: Paused");
    replay.PauseRecord();
  }
}

void GameScene::ResumeSaveRecordState() {
  if (_savedRecordingState) {
    nw::Log::Info("ReplayService: Resumed");
    ReplayService& replay = ReplayService::Instance();
    if (replay.IsPaused())
      replay.ResumeRecord();
    else
      replay.StartRecord();
  }
  _savedRecordingState = false;
}

void GameScene::OnPauseUI() {
  if (openPopWindow(_activePauseUI, _PauseUITemplate)) _currentPopUI = _activePauseUI;
}

std::vector<std::string> GameScene::InterestedEvents() const {
  return {HeroActor::EVENT_DEAD,
          HeroActor::EVENT_DEAD_DONE,
          HeroActor::EVENT_REVIVE_DONE,
          HeroActor::EVENT_TRANSFORM,
          HeroActor::EVENT_TRANSFORM_DONE,
          UIEvents::EVENT_RETRY_BY_ADS,
          UIEvents::EVENT_RETRY_BY_MONEY,
          UIEvents::EVENT_NO_RETRY,
          UIEvents::EVENT_PAUSE,
          UIEvents::EVENT_RESUME,
          UIEvents::EVENT_REPLAY,
          UIEvents::EVENT_GO_HOME,
          UIEvents::EVENT_GO_HOME_ON_PAUSE,
          UIEvents::EVENT_REPLAY_ON_PAUSE,
          UIEvents::EVENT_SHARE};
}

bool GameScene::OnEvent(ILumEvent& event) {
  const std::string& name = event.Name();
  if (name == HeroActor::EVENT_DEAD) {
    PauseGame(true);
  } else if (name == HeroActor::EVENT_DEAD_DONE) {
    ComponentExtension::RunDelayed(
        this, [this] { onHeroDeadDone(); }, 0);
  } else if (name == HeroActor::EVENT_REVIVE_DONE) {
    ResumeGame();
  } else if (name == UIEvents::EVENT_RETRY_BY_ADS) {
    retry(false);
  } else if (name == UIEvents::EVENT_RETRY_BY_MONEY) {
    retry(true);
  } else if (name == UIEvents::EVENT_NO_RETRY) {
    ResumeSaveRecordState();
    nw::GameObject* offer = _activeRetryUI.Get();
    if (offer) closePopWindow(offer);
    _currentPopUI.Reset();
    finishGame();
    if (openPopWindow(_activeResultUI, _ResultUITemplate)) _currentPopUI = _activeResultUI;
  } else if (name == UIEvents::EVENT_PAUSE) {
    PauseGame(true);
    OnPauseUI();
  } else if (name == UIEvents::EVENT_RESUME) {
    _currentPopUI.Reset();
    if (nw::GameObject* pause = _activePauseUI.Get()) closePopWindow(pause);
    // A screen hides at once here; without one there is nothing to wait for either way.
    ResumeGame();
  } else if (name == UIEvents::EVENT_REPLAY) {
    leaveNow(GameAppCommands::PLAY_GAME);
  } else if (name == UIEvents::EVENT_GO_HOME) {
    leaveNow(GameAppCommands::GO_HOME);
  } else if (name == UIEvents::EVENT_GO_HOME_ON_PAUSE) {
    leaveOnPause(GameAppCommands::GO_HOME);
  } else if (name == UIEvents::EVENT_REPLAY_ON_PAUSE) {
    leaveOnPause(GameAppCommands::PLAY_GAME);
  }
  // The transform and share events need nothing from the scene.
  return true;
}

void GameScene::onHeroDeadDone() {
  // One revive per run, when coins or a video can pay for it.
  const GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  if (counter && counter->RetryCount() <= 0 && (counter->CanRetryByMoney() || counter->CanRetryByAds()) &&
      !_RetryUITemplate.IsEmpty() && openPopWindow(_activeRetryUI, _RetryUITemplate)) {
    _currentPopUI = _activeRetryUI;
    SaveRecordStateAndPause();
    return;
  }
  finishGame();
  if (openPopWindow(_activeResultUI, _ResultUITemplate)) {
    _currentPopUI = _activeResultUI;
    return;
  }
  // A scene without a result screen would leave the player on a frozen run: after a moment to see the
  // hero fall, go home (real time: the game's clock stands still after a death).
  ComponentExtension::RunDelayed(
      this,
      [this] {
        LumControlCenter::Instance().ExecuteCommand(GameAppCommands::GO_HOME);
        ResumeGame();
      },
      HOME_WITHOUT_RESULT_DELAY, true);
}

void GameScene::retry(bool byMoney) {
  GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  if (!counter) return;
  if (byMoney) {
    if (!counter->CanRetryByMoney()) return;  // the offer stays up
    counter->RetryByMoney();
  } else {
    counter->RetryByAds();
  }
  ResumeSaveRecordState();
  if (nw::GameObject* offer = _activeRetryUI.Get()) closePopWindow(offer);
  // A screen hides at once here; time stays stopped until the hero's revive is done.
  if (HeroActor* hero = Hero()) hero->Revive();
  _currentPopUI.Reset();
}

void GameScene::finishGame() {
  // Seam: the replay title from the final score and record joins here with the replay service's titles.
  if (GameCounter* counter = GameCounter::CurrentGame(GetWorld()); counter && !counter->Finished())
    counter->FinishGame();
  if (nw::Tweens* tweens = nw::Tweens::Of(GetEngine())) tweens->KillAll(false);
}

void GameScene::leaveNow(const char* command) {
  finishGame();
  LumControlCenter::Instance().ExecuteCommand(command);
  ResumeGame();
}

void GameScene::leaveOnPause(const char* command) {
  ReplayService& replay = ReplayService::Instance();
  replay.StopRecord();
  replay.Discard();
  finishGame();
  // Real time: the game's clock stands still while paused.
  const std::string name = command;
  ComponentExtension::RunDelayed(
      this,
      [this, name] {
        LumControlCenter::Instance().ExecuteCommand(name);
        ResumeGame();
      },
      LEAVE_ON_PAUSE_DELAY, true);
}

bool GameScene::openPopWindow(nw::Handle<nw::GameObject>& slot, const nw::TemplateRef& screen) {
  // Seam: the screens' show and hide protocol (animations, ready events) comes with the screen base; a
  // screen here shows by becoming active.
  if (!slot && !screen.IsEmpty()) slot = nw::Handle<nw::GameObject>(GetEngine().Instantiate(screen));
  nw::GameObject* ui = slot.Get();
  if (!ui) {
    nw::Log::Warning("GameScene: pop-up template missing");
    return false;
  }
  ui->SetActive(true);
  return true;
}

bool GameScene::closePopWindow(nw::GameObject* screen) {
  if (!screen) return false;
  screen->SetActive(false);
  return true;
}

}  // namespace nightwick

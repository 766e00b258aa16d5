#include "app/GameScene.h"

#include <ctime>

#include "nw/platform/Platform.h"

#include "actors/ActorFactory.h"
#include "actors/DebugBossKeys.h"
#include "actors/DebugShadowKeys.h"
#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "actors/PortalActor.h"
#include "app/GameAppCommands.h"
#include "app/GameApplication.h"
#include "app/LaunchOptions.h"
#include "app/ReplayDriver.h"
#include "app/UIEvents.h"
#include "audio/AudioController.h"
#include "framework/ComponentExtension.h"
#include "framework/LumControlCenter.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/tween/Tweens.h"
#include "services/AdsManager.h"
#include "services/AppleGameCenter.h"
#include "services/ReplayService.h"
#include "ui/GamePlayUI.h"
#include "ui/RetryUI.h"
#include "ui/ScreenStack.h"
#include "ui/UIBase.h"

namespace nightwick {

void GameScene::DescribeFields(nw::FieldTable<GameScene>& t) {
  t.Field("_PauseUITemplate", &GameScene::_PauseUITemplate)
      .Field("_RetryUITemplate", &GameScene::_RetryUITemplate)
      .Field("_ResultUITemplate", &GameScene::_ResultUITemplate)
      .Field("_HeroPosition", &GameScene::_HeroPosition)
      .Field("_HeroTemplate", &GameScene::_HeroTemplate)
      .Field("_SceneSetups", &GameScene::_SceneSetups)
      .Field("_GamePlayUI", &GameScene::_GamePlayUI);
}

GameScene::StageChoice GameScene::ChooseStage(int32_t level, int32_t currentIndex) {
  if (level < LEVEL_SPECIAL_BASE) return {level / 2, level % 2 > 0};
  if (level == XMAS_LEVEL) return {XMAS_LEVEL_INDEX, true};
  return {currentIndex, false};
}

HeroActor* GameScene::Hero() const {
  return _hero.Get();
}

UIBase* GameScene::CurrentPopUI() const {
  return _currentPopUI.Get();
}

UIBase* GameScene::PauseUI() const {
  return _activePauseUI.Get();
}

UIBase* GameScene::RetryUI() const {
  return _activeRetryUI.Get();
}

UIBase* GameScene::ResultUI() const {
  return _activeResultUI.Get();
}

bool GameScene::isCurrent(const nw::Handle<UIBase>& screen) const {
  return screen && _currentPopUI.Get() == screen.Get();
}

bool GameScene::heroInDeath() const {
  const HeroActor* hero = Hero();
  const ActorState* state = hero ? hero->StateOfActor() : nullptr;
  return state && (state->IsState(Actor::STATE_DEAD) || state->IsState(HeroActor::STATE_REVIVE));
}

void GameScene::OnCreate() {
  SceneControl::OnCreate();
  // Every run counts from a fresh counter; a scene that places none gets one here.
  if (!Object().GetComponent<GameCounter>()) Object().AddComponent<GameCounter>();
  // The run's random seed, before anything of the run draws from it (a playback's is the recording's).
  if (ReplayDriver* replay = ReplayDriver::Of(GetEngine())) {
    GameApplication* app = GameApplication::Instance(GetWorld());
    replay->BeginRun(app ? app->SelectLevel() : 0, app ? app->CurrentAccount().Inventory().HeroInBattle : 0);
  }
}

bool GameScene::playback() {
  const ReplayDriver* replay = ReplayDriver::Of(GetEngine());
  return replay && replay->PlaybackRecording();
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
  if (ReplayDriver* replay = ReplayDriver::Of(GetEngine())) replay->EndRun();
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
    // The counter banks the run and pays retries from the saved data it cannot reach itself; a
    // playback has none, so it banks nothing.
    if (app && !playback()) counter->SetAccount(&app->CurrentAccount());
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
  if (UIBase* hud = _GamePlayUI.Get()) {
    if (app) hud->SetAccount(&app->CurrentAccount());
    UIUtils::OpenPopWindow(hud, nullptr);
  }
  startRecording();

  if (const LaunchOptions* options = GetEngine().Get<LaunchOptions>(); options && options->debugKeys) {
    if (!Object().GetComponent<DebugShadowKeys>()) Object().AddComponent<DebugShadowKeys>();
    if (!Object().GetComponent<DebugBossKeys>()) Object().AddComponent<DebugBossKeys>();
  }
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
      if (HeroActor* actor = _hero.Get()) {
        const ReplayDriver* replay = ReplayDriver::Of(GetEngine());
        if (const auto recorded = replay ? replay->PlaybackHero() : std::nullopt)
          actor->SetHeroInBattle(*recorded);
        else if (GameApplication* app = GameApplication::Instance(GetWorld()))
          actor->SetHeroInBattle(app->CurrentAccount().Inventory().HeroInBattle);
      }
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
  openPopWindow(_activePauseUI, _PauseUITemplate, nullptr);
}

bool GameScene::OnBackKey() {
  // Without a screen stack the back key reaches no screen: the HUD hears it from here.
  if (!ScreenStack::Of(GetWorld()))
    if (UIBase* hud = _GamePlayUI.Get(); hud && hud->IsActiveAndEnabled()) hud->OnBack();
  return true;
}

std::vector<std::string> GameScene::InterestedEvents() const {
  return {HeroActor::EVENT_DEAD,         HeroActor::EVENT_DEAD_DONE,       HeroActor::EVENT_REVIVE_DONE,
          HeroActor::EVENT_TRANSFORM,    HeroActor::EVENT_TRANSFORM_DONE,  PortalActor::EVENT_DEAD,
          UIEvents::EVENT_RETRY_BY_ADS,  UIEvents::EVENT_RETRY_BY_MONEY,   UIEvents::EVENT_NO_RETRY,
          UIEvents::EVENT_PAUSE,         UIEvents::EVENT_RESUME,           UIEvents::EVENT_REPLAY,
          UIEvents::EVENT_GO_HOME,       UIEvents::EVENT_GO_HOME_ON_PAUSE, UIEvents::EVENT_REPLAY_ON_PAUSE,
          UIEvents::EVENT_SHARE,         GamePlayUI::EVENT_PAUSED,         GamePlayUI::EVENT_RESUMED,
          GamePlayUI::EVENT_RECORD_STATE};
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
    noRetry();
  } else if (name == UIEvents::EVENT_PAUSE) {
    PauseGame(true);
    OnPauseUI();
  } else if (name == UIEvents::EVENT_RESUME) {
    resume();
  } else if (name == GamePlayUI::EVENT_PAUSED) {
    SaveRecordStateAndPause();
    PauseGame(true);
  } else if (name == GamePlayUI::EVENT_RESUMED) {
    // Over a death time stays stopped: the revive (or the end of the run) decides. A birth or a change
    // of skin plays on game time, so it needs time to run.
    if (!heroInDeath()) {
      ResumeGame();
      ResumeSaveRecordState();
    }
  } else if (name == GamePlayUI::EVENT_RECORD_STATE) {
    if (const auto record = event.Body().As<bool>()) UpdateRecordState(*record);
  } else if (name == UIEvents::EVENT_REPLAY) {
    leaveNow(GameAppCommands::PLAY_GAME);
  } else if (name == UIEvents::EVENT_GO_HOME) {
    leaveNow(GameAppCommands::GO_HOME);
  } else if (name == UIEvents::EVENT_GO_HOME_ON_PAUSE) {
    leaveOnPause(GameAppCommands::GO_HOME);
  } else if (name == UIEvents::EVENT_REPLAY_ON_PAUSE) {
    leaveOnPause(GameAppCommands::PLAY_GAME);
  }
  // The transform, portal and share events need nothing from the scene.
  return true;
}

void GameScene::onHeroDeadDone() {
  if (ReplayDriver* replay = ReplayDriver::Of(GetEngine()); replay && replay->PlaybackRecording()) {
    // A playback takes the revives the recording took, without an offer and without paying.
    if (replay->PlaybackRevive()) {
      if (GameCounter* counter = GameCounter::CurrentGame(GetWorld())) counter->RetryByAds();
      if (HeroActor* hero = Hero()) hero->Revive();
    } else {
      replay->RunOver();
    }
    return;
  }
  // One revive per run, when coins or a video can pay for it.
  const GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  if (counter && counter->RetryCount() <= 0 && (counter->CanRetryByMoney() || counter->CanRetryByAds()) &&
      openPopWindow(_activeRetryUI, _RetryUITemplate, [this] { SaveRecordStateAndPause(); }))
    return;
  finishGame();
  openPopWindow(_activeResultUI, _ResultUITemplate, nullptr);
}

void GameScene::retry(bool byMoney) {
  // Only an offer that is up can be taken, once: a second press while it closes pays nothing twice.
  if (!isCurrent(_activeRetryUI)) return;
  GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  if (!counter) return;
  if (byMoney) {
    if (!counter->CanRetryByMoney()) return;  // the offer stays up
    counter->RetryByMoney();
  } else {
    if (_reviveVideoUp || _reviveVideoDeclined || !counter->CanRetryByAds()) return;
    if (AdsManager::IsVideoAdsReady(REVIVE_VIDEO_PLACEMENT)) {
      // The revive is the video's reward: it waits for the video, and comes only if it was watched.
      _reviveVideoUp = true;
      nw::Handle<GameScene> self(this);
      AdsManager::ShowVideoAds(REVIVE_VIDEO_PLACEMENT, [self](bool complete) {
        if (GameScene* scene = self.Get()) scene->onReviveVideoDone(complete);
      });
      return;
    }
    counter->RetryByAds();  // only an interstitial: the result screen shows it when the run ends
  }
  reviveAfterRetry(byMoney);
}

void GameScene::onReviveVideoDone(bool complete) {
  _reviveVideoUp = false;
  AdsManager::LoadVideoAds();
  GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  if (!counter || !isCurrent(_activeRetryUI)) return;
  if (!complete) {
    // Closed early: no revive. The offer stays for coins or to decline, without asking for the video
    // again at this death.
    _reviveVideoDeclined = true;
    if (auto* offer = dynamic_cast<nightwick::RetryUI*>(_activeRetryUI.Get())) offer->DeclineVideo();
    return;
  }
  counter->RetryByWatchedAds();
  reviveAfterRetry(false);
}

void GameScene::reviveAfterRetry(bool byMoney) {
  if (ReplayDriver* replay = ReplayDriver::Of(GetEngine())) replay->NoteRevive(byMoney);
  ResumeSaveRecordState();
  _currentPopUI.Reset();
  // Time stays stopped until the hero's revive is done.
  nw::Handle<GameScene> self(this);
  UIUtils::ClosePopWindow(_activeRetryUI.Get(), [self] {
    if (GameScene* scene = self.Get())
      if (HeroActor* hero = scene->Hero()) hero->Revive();
  });
}

void GameScene::noRetry() {
  if (!isCurrent(_activeRetryUI)) return;
  ResumeSaveRecordState();
  _currentPopUI.Reset();
  nw::Handle<GameScene> self(this);
  UIUtils::ClosePopWindow(_activeRetryUI.Get(), [self] {
    GameScene* scene = self.Get();
    if (!scene) return;
    scene->finishGame();
    scene->openPopWindow(scene->_activeResultUI, scene->_ResultUITemplate, nullptr);
  });
}

void GameScene::resume() {
  UIBase* pause = _activePauseUI.Get();
  if (!pause) {
    // A scene without a pause screen paused on the event all the same.
    if (!heroInDeath()) ResumeGame();
    return;
  }
  if (!isCurrent(_activePauseUI)) return;  // no pause screen up: nothing to resume from
  _currentPopUI.Reset();
  nw::Handle<GameScene> self(this);
  UIUtils::ClosePopWindow(pause, [self] {
    if (GameScene* scene = self.Get()) scene->ResumeGame();
  });
}

void GameScene::finishGame() {
  if (GameCounter* counter = GameCounter::CurrentGame(GetWorld()); counter && !counter->Finished()) {
    counter->FinishGame();
    ReplayService::Instance().SetTitle(counter->Score(), counter->NewRecord());
    // Only a run that banked into the saved data is the player's to post (a playback banks nothing).
    const HeroActor* hero = Hero();
    if (counter->Account())
      AppleGameCenter::ReportRun(counter->CurrentLevel(), counter->Score(),
                                 {hero ? hero->StartHeroId() : -1, static_cast<int64_t>(std::time(nullptr))});
  }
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

UIBase* GameScene::openPopWindow(nw::Handle<UIBase>& slot, const nw::TemplateRef& screen,
                                 UIUtils::Callback onOpen) {
  if (!slot)
    if (UIBase* made = UIUtils::MakeScreen(GetEngine(), screen)) {
      // Handed the saved data before it shows: it fills itself from it when it opens.
      if (GameApplication* app = GameApplication::Instance(GetWorld()))
        made->SetAccount(&app->CurrentAccount());
      slot = made;
    }
  UIBase* ui = UIUtils::OpenPopWindow(GetEngine(), slot, screen, std::move(onOpen));
  if (ui) _currentPopUI = ui;
  return ui;
}

}  // namespace nightwick

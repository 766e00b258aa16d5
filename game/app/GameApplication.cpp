#include "app/GameApplication.h"

#include <cstdio>

#include "app/GameAppCommands.h"
#include "app/GamePlayCommands.h"
#include "app/LaunchOptions.h"
#include "app/SceneControl.h"
#include "data/GameConfigs.h"
#include "data/QualityManager.h"
#include "data/ScrambleKeys.h"
#include "data/ValueEncryptManager.h"
#include "framework/LumControlCenter.h"
#include "framework/Singleton.h"
#include "nw/audio/Audio.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/core/SceneManager.h"
#include "nw/input/Input.h"
#include "nw/platform/Platform.h"
#include "nw/prefs/PreferenceStore.h"
#include "nw/render/Renderer.h"
#include "nw/tween/Tweens.h"
#include "services/AdsManager.h"
#include "services/AppLoggerConfigs.h"
#include "services/AppleGameCenter.h"
#include "services/LeaderboardService.h"
#include "services/LumAppLogger.h"
#include "services/ReplayService.h"
#include "ui/ScreenStack.h"

namespace nightwick {

namespace {
constexpr int kTargetFrameRate = 60;
constexpr const char* DEBUG_TOOLS = "templates/debug/DebugTools";
}  // namespace

GameApplication::GameApplication() = default;
GameApplication::~GameApplication() = default;

GameApplication* GameApplication::Instance(nw::World& world) {
  return SingletonComponent<GameApplication>::Instance(world);
}

SceneControl* GameApplication::ActiveScene() const {
  return _activeScene.Get();
}

void GameApplication::SetActiveScene(SceneControl* scene) {
  _activeScene = scene;
}

GameData& GameApplication::CurrentAccount() {
  if (!_gameData) {
    nw::PreferenceStore* store = GetEngine().Get<nw::PreferenceStore>();
    if (!store) {
      _ownStore = std::make_unique<nw::PreferenceStore>();
      store = _ownStore.get();
    }
    _gameData = std::make_unique<GameData>(*store);
  }
  return *_gameData;
}

void GameApplication::OnCreate() {
  if (SingletonComponent<GameApplication>::DestroyExtraObjects(*this)) return;
  GameAppCommands::RegisterAll(*this);
  _ownsCommands = true;
  // A new player's inventory; saved data loaded during start-up replaces it.
  CurrentAccount().Inventory().Init(GetEngine().Rng());
  LumControlCenter::Instance().ExecuteCommand(GameAppCommands::INIT);
  startRequestedRun();
}

void GameApplication::InitApp() {
  BeforeEverything();
  if (nw::Audio* audio = GetEngine().Get<nw::Audio>()) audio->SetPaused(false);
}

void GameApplication::BeforeEverything() {
  nw::Engine& engine = GetEngine();
  nw::Log::SetEnabled(false);

  ScrambleKeys keys;
  std::string keyError;
  const bool keyed = ScrambleKeys::Load(engine.GetContent(), keys, &keyError);
  if (keyed) {
    ValueEncryptManager::Instance().SetEncryptionKey(keys.startupKey);
  } else {
    // Reading or writing saves under another key would damage them: run without touching them, and stop.
    std::fprintf(stderr, "nightwick: cannot read the save key (%s); quitting without touching saved data\n",
                 keyError.c_str());
    engine.Quit();
  }

  engine.GetTime().SetTargetFrameRate(kTargetFrameRate);
  // Our tween module always recycles its slots and drops tweens whose targets are gone (the safe mode);
  // it only has to be there.
  if (!nw::Tweens::Of(engine)) nw::Log::Warning("No tween module: screen animations will not run");

  startAdsAndAnalytics();
  AdsManager::LoadInterstitial();
  AdsManager::LoadVideoAds();
  ReplayService::Instance().InitService();
  GamePlayCommands::RegisterAll(GetWorld());
  GameConfigs::Init(engine);
  // A window the player made fullscreen in the settings opens fullscreen.
  if (GameConfigs::Fullscreen().value_or(false))
    if (nw::Renderer* renderer = engine.Get<nw::Renderer>()) renderer->SetFullscreen(true);
  if (keyed) {
    CurrentAccount().load();
    // The local leaderboards, in the same store as the saved data (after the scramble key is set).
    nw::PreferenceStore* store = engine.Get<nw::PreferenceStore>();
    AppleGameCenter::SetService(std::make_unique<LeaderboardService>(store ? *store : *_ownStore));
  }
}

void GameApplication::startAdsAndAnalytics() {
  nw::Engine& engine = GetEngine();
  std::string error;
  AdsManager::Configure(AdsSettings::Load(engine.GetContent(), &error));
  if (!error.empty()) nw::Log::Warning("Advertising settings: {0}", error);
  AdsManager::Init();

  error.clear();
  AppLoggerConfigs::Configure(AppLoggerConfigs::Load(engine.GetContent(), &error));
  if (!error.empty()) nw::Log::Warning("Analytics settings: {0}", error);
  // The local sink shows a developer what a service would be told; it writes only into the data folder.
  if (AppLoggerConfigs::Current().localSink)
    if (const nw::Platform* platform = engine.Get<nw::Platform>())
      if (const auto dir = platform->EnsureDataDir())
        LumAppLogger::SetLocalSink(*dir / LumAppLogger::SINK_FILE);
  LumAppLogger::Init(AppLoggerConfigs::Key(), AppLoggerConfigs::Channel());
}

void GameApplication::StartApp() {
  if (QualityManager* quality = QualityManager::Instance(GetWorld()))
    quality->SetCurrentQualityLevel(QualityLevel::LOW);
}

void GameApplication::startRequestedRun() {
  const LaunchOptions* options = GetEngine().Get<LaunchOptions>();
  // The development overlays live as long as the application (their frame-rate display keeps itself).
  if (options && options->debugKeys)
    if (nw::GameObject* tools = GetEngine().Instantiate(nw::TemplateRef{DEBUG_TOOLS})) tools->SetActive(true);
  if (!options || !options->startLevel || GetEngine().QuitRequested()) return;
  _selectLevel = *options->startLevel;
  LumControlCenter::Instance().ExecuteCommand(GameAppCommands::PLAY_GAME);
}

void GameApplication::LoadScene(const std::string& sceneName, bool activeAfterLoad,
                                LoadCallback loadCallback) {
  if (_loadingInProgress) return;
  _loadingInProgress = true;
  _loadOperation = GetEngine().Scenes().LoadAsync(sceneName);
  _loadOperation->SetAllowSceneActivation(activeAfterLoad);
  _loadCallback = std::move(loadCallback);
}

void GameApplication::ActivateNextSceneOnLoad(bool allow) {
  if (_loadOperation) _loadOperation->SetAllowSceneActivation(allow);
}

void GameApplication::OnUpdate() {
  // The back key closes the screen on top; with nothing left to close, the scene decides (a run
  // pauses, home asks first). A scene that takes nothing from it lets it quit.
  if (const nw::Input* input = GetEngine().Get<nw::Input>()) {
    if (input->BackPressed() && !ScreenStack::BackUsedThisFrame(GetWorld())) {
      SceneControl* scene = ActiveScene();
      if (!scene || !scene->OnBackKey()) GetEngine().Quit();
    }
    // F10 with the development keys: the scene's developer screenshot.
    if (input->KeyPressed(SDL_SCANCODE_F10))
      if (const LaunchOptions* options = GetEngine().Get<LaunchOptions>(); options && options->debugKeys)
        if (SceneControl* scene = ActiveScene()) scene->TakeScreenshot();
  }

  if (!_loadOperation) return;
  if (_loadCallback) {
    LoadCallback callback = _loadCallback;
    if (_loadOperation->IsDone()) _loadCallback = nullptr;
    callback(*_loadOperation);
  }
  // A scene that failed to build brings no controller to end the load; without this no load could
  // ever start again.
  if (_loadingInProgress && _loadOperation->Failed()) {
    nw::Log::Warning("Scene [{0}] failed to load: {1}", _loadOperation->SceneName(), _loadOperation->Error());
    _loadingInProgress = false;
  }
}

void GameApplication::OnDestroy() {
  if (!_ownsCommands) return;
  GameAppCommands::UnregisterAll();
  GamePlayCommands::UnregisterAll();
  GameConfigs::Release(GetEngine());
  AppleGameCenter::SetService(nullptr);  // it keeps the engine's store
  _ownsCommands = false;
}

}  // namespace nightwick

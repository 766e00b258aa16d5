#pragma once
// An engine like the game's (platform, store, input, tweens, silent audio) over the real content, with
// the game's components, recording stand-ins for the ad and replay seams, and a clean event center.
// Shared by the app, audio and scenario tests.
#include <gtest/gtest.h>
#include "support/TempDir.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actors/ActorFactory.h"
#include "app/GameApplication.h"
#include "app/LaunchOptions.h"
#include "app/RegisterGameComponents.h"
#include "app/SceneControl.h"
#include "audio/AudioController.h"
#include "data/DataConfig.h"
#include "data/GameConfigs.h"
#include "data/QualityManager.h"
#include "data/ScrambleKeys.h"
#include "data/ValueEncryptManager.h"
#include "framework/LumControlCenter.h"
#include "framework/ObjectPool.h"
#include "framework/Singleton.h"
#include "nw/audio/Audio.h"
#include "nw/core/Engine.h"
#include "nw/core/Log.h"
#include "nw/input/Input.h"
#include "nw/platform/Platform.h"
#include "nw/prefs/PreferenceStore.h"
#include "nw/tween/Tweens.h"
#include "services/AdsManager.h"
#include "services/AdsMark.h"
#include "services/AppleGameCenter.h"
#include "services/ReplayService.h"
#include "ui/ScreenStack.h"

namespace apptest {

namespace fs = std::filesystem;

/// The repository's content folder (NW_CONTENT_DIR under ctest, else found from this file).
inline fs::path ContentDir() {
  if (const char* env = std::getenv("NW_CONTENT_DIR"); env && *env) return env;
  return (fs::path(__FILE__).parent_path() / "../../../content").lexically_normal();
}
/// The built assets (NW_ASSET_DIR under ctest).
inline fs::path AssetDir() {
  if (const char* env = std::getenv("NW_ASSET_DIR"); env && *env) return env;
  return ContentDir();
}

using nwtest::TempDir;

/// What the seams were asked, in order.
using Trace = std::shared_ptr<std::vector<std::string>>;

/// An ad provider that records its calls and never has anything loaded.
class RecordingAds : public nightwick::NoAdsProvider {
 public:
  explicit RecordingAds(Trace trace) : trace_(std::move(trace)) {}
  void Init() override { trace_->push_back("ads.Init"); }
  void RemoveBanner() override { trace_->push_back("ads.RemoveBanner"); }
  void LoadInterstitial() override { trace_->push_back("ads.LoadInterstitial"); }
  void LoadVideoAds() override { trace_->push_back("ads.LoadVideoAds"); }

 private:
  Trace trace_;
};

/// A recorder that records that it was started and supports nothing.
class RecordingReplay : public nightwick::IReplayService {
 public:
  explicit RecordingReplay(Trace trace) : trace_(std::move(trace)) {}
  bool Init() override {
    trace_->push_back("replay.Init");
    return true;
  }
  void StartRecord() override { trace_->push_back("replay.StartRecord"); }
  void StopRecord() override {}
  void PauseRecord() override {}
  void ResumeRecord() override {}
  void Preview() override {}
  void Discard() override {}
  void Share() override {}
  void SetMetadata(const nightwick::ReplayMetadata&) override {}
  void SetMaxLengthSeconds(int32_t) override {}
  bool IsSupported() const override { return false; }
  bool IsReady() const override { return false; }
  bool IsRecording() const override { return false; }
  bool IsPaused() const override { return false; }
  void ShowService() override {}

 private:
  Trace trace_;
};

/// Forgets every process-wide remembered thing the game keeps, so tests do not leak into each other.
inline void ForgetProcessState() {
  nightwick::SingletonComponent<nightwick::GameApplication>::Forget();
  nightwick::SingletonComponent<nightwick::AudioController>::Forget();
  nightwick::SingletonComponent<nightwick::DataConfig>::Forget();
  nightwick::SingletonComponent<nightwick::QualityManager>::Forget();
  nightwick::SingletonComponent<nightwick::ActorFactory>::Forget();
  nightwick::SingletonComponent<nightwick::ObjectPool>::Forget();
  nightwick::SingletonComponent<nightwick::ScreenStack>::Forget();
  nightwick::GameConfigs::Reset();
  nightwick::LumControlCenter::ResetInstance();
  nightwick::AdsManager::SetProvider(nullptr);
  nightwick::AdsMark::ResetCounter();
  nightwick::ReplayService::Instance().SetService(nullptr);
  nightwick::AppleGameCenter::SetService(nullptr);
  nightwick::Singleton<nightwick::ValueEncryptManager>::Destroy();
  nw::Log::SetEnabled(true);
}

/// How the fixture's engine is made.
struct AppSetup {
  std::string locale = "en_US";
  fs::path contentDir = ContentDir();
  bool withAudio = true;
  uint64_t seed = 7;
};

/// The engine of one test; see the top of this file.
class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override { ForgetProcessState(); }
  void TearDown() override {
    ForgetProcessState();
    engine.reset();
    ForgetProcessState();
  }

  /// Builds the engine (without loading a scene).
  void MakeEngine(const AppSetup& setup = {}) {
    nw::EngineConfig cfg;
    cfg.contentDir = setup.contentDir;
    cfg.assetDir = AssetDir();
    cfg.seeded = true;
    cfg.seed = setup.seed;
    engine = std::make_unique<nw::Engine>(cfg);
    engine->Rng().Seed(setup.seed);
    nw::RegisterEngineComponents(engine->Registry());
    nightwick::RegisterGameComponents(engine->Registry());
    nw::PlatformConfig pc;
    pc.locale = setup.locale;
    pc.ignoreSdlLocales = true;
    pc.dataDir = dataDir.path;
    platform = &engine->AddModule(std::make_unique<nw::Platform>(pc));
    store = &engine->AddModule(std::make_unique<nw::PreferenceStore>(StoreFile()));
    input = &engine->AddModule(std::make_unique<nw::Input>());
    engine->AddModule(std::make_unique<nw::Tweens>(*engine));
    if (setup.withAudio) {
      nw::AudioConfig ac;
      ac.backend = nw::AudioBackendKind::Silent;
      ac.startPaused = true;
      audio = &engine->AddModule(std::make_unique<nw::Audio>(*engine, ac));
    }
    nightwick::AdsManager::SetProvider(std::make_unique<RecordingAds>(trace));
    nightwick::ReplayService::Instance().SetService(std::make_unique<RecordingReplay>(trace));
  }

  /// Builds the engine if needed and loads the home scene now; fails the test when it does not load.
  void StartGame(const AppSetup& setup = {}) {
    if (!engine) MakeEngine(setup);
    std::string error;
    ASSERT_TRUE(engine->Scenes().LoadNow("Home", &error)) << error;
  }
  /// Runs `n` frames of 1/60 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
  }

  nightwick::GameApplication* App() const { return nightwick::GameApplication::Instance(engine->GetWorld()); }
  nightwick::AudioController* AudioCtl() const {
    return nightwick::AudioController::Instance(engine->GetWorld());
  }
  nightwick::SceneControl* Scene() const { return App() ? App()->ActiveScene() : nullptr; }
  std::string SceneType() const { return Scene() ? Scene()->SCENE_TYPE() : "<none>"; }
  fs::path StoreFile() const { return dataDir.path / nw::PreferenceStore::kFileName; }
  /// The configured start-up key, as the game reads it.
  static std::string StartupKey() {
    nw::Content content(ContentDir(), ContentDir());
    nightwick::ScrambleKeys keys;
    std::string error;
    EXPECT_TRUE(nightwick::ScrambleKeys::Load(content, keys, &error)) << error;
    return keys.startupKey;
  }

  TempDir dataDir;
  Trace trace = std::make_shared<std::vector<std::string>>();
  std::unique_ptr<nw::Engine> engine;
  nw::Platform* platform = nullptr;
  nw::PreferenceStore* store = nullptr;
  nw::Input* input = nullptr;
  nw::Audio* audio = nullptr;
};

}  // namespace apptest

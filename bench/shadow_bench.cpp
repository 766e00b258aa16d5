// Cost of shadows: one physics step of the whole game (level 0, the hero running to and fro) with 0, 30
// and 1,000 live shadows, and the recorder's memory and allocations at steady state for follow delays of
// 1.5 s and 30 s. Allocations are counted by replacing the global operator new of this program (an atomic
// increment per allocation, for every benchmark in it).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "actors/ActorFactory.h"
#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "actors/ShadowActor.h"
#include "actors/StateRecorder.h"
#include "app/GameApplication.h"
#include "app/LaunchOptions.h"
#include "app/RegisterGameComponents.h"
#include "audio/AudioController.h"
#include "data/DataConfig.h"
#include "data/GameConfigs.h"
#include "data/GameIdentity.h"
#include "data/QualityManager.h"
#include "data/ValueEncryptManager.h"
#include "framework/LumControlCenter.h"
#include "framework/ObjectPool.h"
#include "framework/Singleton.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/input/Input.h"
#include "nw/runner/Runner.h"
#include "runner/EngineModules.h"
#include "services/AdsManager.h"
#include "services/ReplayService.h"
#include "stage/SpriteManager.h"
#include "support/TempDir.h"

// The replaced operators pair malloc with free; GCC cannot see that through the inlined static
// initialisers and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<uint64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using namespace nightwick;

constexpr double kStep = 0.02;  // one frame = exactly one physics step

void ForgetProcessState() {
  SingletonComponent<GameApplication>::Forget();
  SingletonComponent<AudioController>::Forget();
  SingletonComponent<DataConfig>::Forget();
  SingletonComponent<QualityManager>::Forget();
  SingletonComponent<ActorFactory>::Forget();
  SingletonComponent<ObjectPool>::Forget();
  SingletonComponent<SpriteManager>::Forget();
  SingletonComponent<HeroActor>::Forget();
  SingletonComponent<GameCounter>::Forget();
  GameConfigs::Reset();
  LumControlCenter::ResetInstance();
  AdsManager::SetProvider(nullptr);
  ReplayService::Instance().SetService(nullptr);
  Singleton<ValueEncryptManager>::Destroy();
}

/// The game as `nightwick --headless --level 0 --seed 1` runs it, in this process, with the hero running
/// left and right across its platform and jumping now and then.
class BenchGame {
 public:
  BenchGame() {
    ForgetProcessState();
    nw::Log::SetEnabled(false);
    nw::EngineConfig cfg;
    cfg.contentDir = NW_BENCH_CONTENT_DIR;
    cfg.assetDir = NW_BENCH_ASSET_DIR;
    cfg.headless = true;
    cfg.seeded = true;
    cfg.seed = 1;
    engine = std::make_unique<nw::Engine>(cfg);
    nw::RegisterEngineComponents(engine->Registry());
    RegisterGameComponents(engine->Registry());
    nw::RunOptions opts;
    opts.headless = true;
    opts.seed = 1;
    opts.dataDir = (dataDir_.path / "data").string();
    std::string error;
    if (!modules_.Create(*engine, opts, GameIdentity(), error)) return;
    std::string script;
    for (int f = 60, i = 0; f < 400000; f += 45, ++i) {
      const char* key = i % 2 ? "D" : "A";
      script +=
          std::to_string(f) + " key down " + key + "\n" + std::to_string(f + 44) + " key up " + key + "\n";
      if (i % 3 == 0) script += std::to_string(f + 10) + " key tap Space 3\n";
    }
    modules_.input->LoadScriptText(script, &error);
    engine->AddModule(std::make_unique<LaunchOptions>()).startLevel = 0;
    if (!engine->Scenes().LoadNow("Home", &error)) return;
    for (int i = 0; i < 300 && !(hero() && hero()->IsAlive()); ++i) engine->Frame(kStep);
    if (HeroActor* h = hero()) {
      h->SetInvincible(true);  // the shadows are measured, not the hero's death
      ready = h->IsAlive();
    }
  }
  ~BenchGame() {
    if (engine) modules_.Shutdown(*engine);
    ForgetProcessState();
    engine.reset();
    ForgetProcessState();
  }
  HeroActor* hero() const { return HeroActor::ActiveHero(engine->GetWorld()); }
  /// A shadow at the hero, following it `delay` seconds behind.
  ShadowActor* Place(float delay) {
    ActorFactory* factory = ActorFactory::Instance(engine->GetWorld());
    auto* shadow = dynamic_cast<ShadowActor*>(factory ? factory->CreateActor(ActorType::SHADOW) : nullptr);
    if (!shadow) return nullptr;
    shadow->Object().SetPosition(hero()->Object().Position());
    shadow->StartFollowHero(hero(), delay);
    return shadow;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kStep);
  }

  std::unique_ptr<nw::Engine> engine;
  bool ready = false;

 private:
  nwtest::TempDir dataDir_;
  nw::EngineModules modules_;
};

void BM_GameStepWithShadows(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BenchGame game;
  if (!game.ready) {
    state.SkipWithError("the run did not start");
    return;
  }
  // Delays of the first 30 shadows of a run (1.5 s to 30.5 s), repeated: a run's follow delays grow with
  // the number of shadows, which would make a thousand of them wait for up to 1,000 s.
  std::vector<ShadowActor*> shadows;
  for (int i = 0; i < count; ++i) {
    shadows.push_back(game.Place(1.5f + static_cast<float>(i % 30)));
    game.Frames(1);
  }
  game.Frames(1600);  // every delay over, every queue at its length
  int live = 0;
  for (ShadowActor* s : shadows) live += s && s->IsLive();
  if (live != count) {
    state.SkipWithError("not every shadow is live");
    return;
  }
  const uint64_t allocationsBefore = g_allocations.load();
  for (auto _ : state) game.engine->Frame(kStep);
  state.counters["shadows"] = live;
  state.counters["allocs_per_step"] =
      static_cast<double>(g_allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
  state.SetLabel("level 0, hero running; one frame of exactly one physics step");
}
BENCHMARK(BM_GameStepWithShadows)->Arg(0)->Arg(30)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// A recorder at steady state: the shadow takes one record and the recorder adds one every step. The
/// argument is the follow delay in tenths of a second.
void BM_RecorderSteadyState(benchmark::State& state) {
  const float delay = static_cast<float>(state.range(0)) / 10.0f;
  BenchGame game;
  if (!game.ready) {
    state.SkipWithError("the run did not start");
    return;
  }
  ShadowActor* shadow = game.Place(delay);
  game.Frames(static_cast<int>(delay / kStep) + 200);
  StateRecorder* recorder = shadow ? shadow->Recorder() : nullptr;
  if (!recorder || !shadow->IsLive()) {
    state.SkipWithError("the shadow is not live");
    return;
  }
  const size_t length = recorder->RecordCount();
  const uint64_t allocationsBefore = g_allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(recorder->PopRecord());
    recorder->OnFixedUpdate();
  }
  state.counters["allocs_per_step"] =
      static_cast<double>(g_allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
  state.counters["queue_records"] = static_cast<double>(length);
  state.counters["bytes_per_record"] = sizeof(HeroStateRecord);
  state.counters["queue_bytes"] = static_cast<double>(recorder->Capacity() * sizeof(HeroStateRecord));
  state.SetLabel("one record taken and one added, as in every step of a live shadow");
}
BENCHMARK(BM_RecorderSteadyState)->Arg(15)->Arg(300)->Unit(benchmark::kNanosecond);

}  // namespace

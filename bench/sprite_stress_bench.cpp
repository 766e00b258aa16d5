// The sprite stress test of the development overlays as a render benchmark: a frame that makes N copies
// of the stress sprite (as F9 does with --debug-keys) and draws them with the offscreen backend, on the
// game's content and atlases. The copies are cleared outside the timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/RegisterGameComponents.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/World.h"
#include "nw/render/Camera.h"
#include "nw/render/Renderer.h"
#include "ui/DebugOverlays.h"

namespace {

void BM_SpriteStressFrame(benchmark::State& state) {
  nw::EngineConfig cfg;
  cfg.contentDir = NW_BENCH_CONTENT_DIR;
  cfg.assetDir = NW_BENCH_ASSET_DIR;
  cfg.seeded = true;
  nw::Engine engine(cfg);
  nw::RegisterEngineComponents(engine.Registry());
  nightwick::RegisterGameComponents(engine.Registry());
  auto& renderer = engine.AddModule(std::make_unique<nw::Renderer>(engine, nw::RendererConfig{}));
  if (!renderer.IsReady()) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  nw::World& world = engine.GetWorld();
  nw::GameObject* cam = world.CreateObject("Camera");
  cam->SetPosition({0, 0, -10});
  cam->AddComponent<nw::Camera>();
  auto* bug = world.CreateObject("SpriteBug")->AddComponent<nightwick::SpriteBug>();
  bug->_Templates = {{"templates/debug/StressSprite"}};
  const auto count = static_cast<int32_t>(state.range(0));
  std::vector<nw::GameObject*> made;
  for (auto _ : state) {
    if (bug->TestSpriteA(count) != count) {
      state.SkipWithError("the stress sprite did not load");
      return;
    }
    renderer.DrawFrame();
    state.PauseTiming();
    made.clear();
    for (nw::GameObject* root : world.Roots())
      if (root->Name() == "StressSprite") made.push_back(root);
    for (nw::GameObject* o : made) world.Destroy(o);
    engine.Frame(0);  // frees them
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SpriteStressFrame)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

// One frame of 2,000 sprites drawn by the offscreen backend at 1136 × 640.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/render/Camera.h"
#include "nw/render/Renderer.h"
#include "nw/render/SpriteRenderer.h"

namespace {

namespace fs = std::filesystem;

// A 4 × 4 atlas of 32-pixel sprites in different colours, written once.
fs::path BenchAtlasFolder() {
  const fs::path dir = fs::temp_directory_path() / "nw_render_bench";
  fs::create_directories(dir / "atlases");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
  std::string sprites;
  for (int i = 0; i < 16; ++i) {
    const SDL_Rect r{(i % 4) * 32, (i / 4) * 32, 32, 32};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, 40 + i * 13, 255 - i * 11, 90 + i * 7, 200));
    sprites += (i ? "," : "") + std::string("\"s") + std::to_string(i) + "\": {\"rect\": [" +
               std::to_string(r.x) + ", " + std::to_string(r.y) + ", 32, 32], \"pivot\": [0.5, 0.0]}";
  }
  IMG_SavePNG(s, (dir / "atlases" / "bench.png").string().c_str());
  SDL_FreeSurface(s);
  std::ofstream(dir / "atlases" / "bench.json")
      << "{\"texture\": \"bench.png\", \"pixelsPerUnit\": 48, \"sprites\": {" << sprites << "}}";
  return dir;
}

// Fills a scene with 2,000 sprites and draws it through `config`'s backend.
void DrawFrames(benchmark::State& state, nw::RendererConfig config) {
  nw::EngineConfig cfg;
  cfg.assetDir = BenchAtlasFolder();
  cfg.seeded = true;
  nw::Engine engine(cfg);
  auto& renderer = engine.AddModule(std::make_unique<nw::Renderer>(engine, config));
  if (!renderer.IsReady()) {
    state.SkipWithError("no renderer for this backend here (a window needs a display)");
    return;
  }
  auto* cam = engine.GetWorld().CreateObject("Camera");
  cam->SetPosition({0, 0, -10});
  cam->AddComponent<nw::Camera>();
  for (int i = 0; i < 2000; ++i) {
    auto* o = engine.GetWorld().CreateObject("S");
    o->SetPosition({engine.Rng().Range(-3.0f, 3.0f), engine.Rng().Range(-1.7f, 1.7f), 0});
    if (i % 3 == 0) o->SetLocalRotation(engine.Rng().Range(0.0f, 360.0f));
    if (i % 2 == 0) o->SetLocalScale({-1, 1, 1});
    auto* sr = o->AddComponent<nw::SpriteRenderer>();
    sr->SetSpriteByName("s" + std::to_string(i % 16));
    sr->SetSortingOrder(i % 7);
    sr->SetColor({1, 1, 1, 0.9f});
  }
  for (auto _ : state) {
    renderer.DrawFrame();
    if (config.window) renderer.EndFrame(engine);  // present, so the GPU really does the work
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}

void BM_DrawFrame2000Sprites(benchmark::State& state) {
  DrawFrames(state, {});
}
BENCHMARK(BM_DrawFrame2000Sprites)->Unit(benchmark::kMillisecond);

// The same frame through the window backend (SDL's accelerated renderer), without vsync; needs a
// display (run under Xvfb on a machine without one).
void BM_DrawFrame2000SpritesWindow(benchmark::State& state) {
  nw::RendererConfig config;
  config.window = true;
  config.vsync = false;
  DrawFrames(state, config);
}
BENCHMARK(BM_DrawFrame2000SpritesWindow)->Unit(benchmark::kMillisecond);

}  // namespace

#pragma once
#include <unistd.h>
// A headless engine with an offscreen Renderer and a small test atlas made at run time: solid squares
// and a two-coloured square, 16 × 16 texture pixels at 16 pixels per unit (one world unit each).
#include <gtest/gtest.h>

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
#include "support/TempDir.h"

namespace rendertest {

namespace fs = std::filesystem;

inline constexpr nw::Rgb8 kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0};

/// Writes a PNG of `w` × `h` pixels painted by `paint` (x, y) -> RGBA.
template <class F>
void WritePng(const fs::path& file, int w, int h, F paint) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_LockSurface(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const SDL_Color c = paint(x, y);
      auto* px = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = c.a;
    }
  SDL_UnlockSurface(s);
  ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

inline void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

/// The asset folder shared by the render tests (made once per process, removed when it ends).
inline const fs::path& TestAssets() {
  static const nwtest::TempDir temp;
  static const fs::path dir = [] {
    const fs::path d = temp.path;
    fs::create_directories(d / "atlases");
    // Columns of 16 px: red, green, blue, white, then red|blue halves (8 px each).
    WritePng(d / "atlases" / "test.png", 80, 16, [](int x, int) -> SDL_Color {
      switch (x / 16) {
        case 0:
          return {255, 0, 0, 255};
        case 1:
          return {0, 255, 0, 255};
        case 2:
          return {0, 0, 255, 255};
        case 3:
          return {255, 255, 255, 255};
        default:
          return x % 16 < 8 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 255, 255};
      }
    });
    WriteText(d / "atlases" / "test.json", R"({"texture": "test.png", "pixelsPerUnit": 16, "sprites": {
      "red":   {"rect": [0, 0, 16, 16], "pivot": [0.5, 0.5]},
      "green": {"rect": [16, 0, 16, 16], "pivot": [0.5, 0.5]},
      "blue":  {"rect": [32, 0, 16, 16], "pivot": [0.5, 0.5]},
      "white": {"rect": [48, 0, 16, 16], "pivot": [0.5, 0.5]},
      "corner":{"rect": [48, 0, 16, 16], "pivot": [0.0, 0.0]},
      "halves":{"rect": [64, 0, 16, 16], "pivot": [0.5, 0.5]},
      "big":   {"rect": [0, 0, 16, 16], "pivot": [0.5, 0.5], "pixelsPerUnit": 8}}})");
    return d;
  }();
  return dir;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { Make(nw::RendererConfig{}); }

  void Make(nw::RendererConfig config) {
    renderer = nullptr;
    engine.reset();
    nw::EngineConfig cfg;
    cfg.contentDir = TestAssets();
    cfg.assetDir = TestAssets();
    engine = std::make_unique<nw::Engine>(cfg);
    nw::RegisterRenderComponents(engine->Registry());
    renderer = &engine->AddModule(std::make_unique<nw::Renderer>(*engine, config));
    ASSERT_TRUE(renderer->IsReady());
  }

  nw::World& World() { return engine->GetWorld(); }

  nw::Camera* MakeCamera(nw::Vec3 at = {0, 0, -10}, nw::Color bg = nw::Color::Black()) {
    auto* o = World().CreateObject("Camera");
    o->SetPosition(at);
    auto* c = o->AddComponent<nw::Camera>();
    c->SetBackgroundColor(bg);
    return c;
  }

  nw::SpriteRenderer* MakeSprite(const std::string& sprite, nw::Vec3 at, int order = 0, int queue = 3000) {
    auto* o = World().CreateObject(sprite);
    o->SetPosition(at);
    auto* s = o->AddComponent<nw::SpriteRenderer>();
    s->SetSpriteByName(sprite);
    s->SetSortingOrder(order);
    s->SetRenderQueue(queue);
    return s;
  }

  /// The captured colour at a world point seen through the main camera.
  nw::Rgb8 Probe(nw::Vec2 world) {
    const nw::Camera* cam = renderer->MainCamera();
    const nw::Vec2 p = cam->WorldToScreen({world.x, world.y, 0});
    return renderer->CaptureScreen().At(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  std::unique_ptr<nw::Engine> engine;
  nw::Renderer* renderer = nullptr;
};

}  // namespace rendertest

namespace nw {
inline std::ostream& operator<<(std::ostream& os, const Rgb8& c) {
  return os << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}
}  // namespace nw

#pragma once
// A headless engine with Input, an offscreen Renderer and the EventSystem, a tiny atlas made at run time
// (solid red, green and blue 16 × 16 sprites), and helpers that build UI in top-left screen pixels and feed
// synthetic touches, mouse clicks and keys through the Input module.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/input/Input.h"
#include "nw/render/Renderer.h"
#include "nw/ui/Ui.h"
#include "support/TempDir.h"

namespace uitest {

namespace fs = std::filesystem;
using nw::Rect;
using nw::Vec2;

/// The asset folder of the UI tests (made once per process, removed when it ends).
inline const fs::path& Assets() {
  static const nwtest::TempDir temp;
  static const fs::path dir = [] {
    const fs::path d = temp.path;
    fs::create_directories(d / "atlases");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 48, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_LockSurface(s);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 48; ++x) {
        auto* px = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        px[0] = x < 16 ? 255 : 0, px[1] = x >= 16 && x < 32 ? 255 : 0, px[2] = x >= 32 ? 255 : 0, px[3] = 255;
      }
    SDL_UnlockSurface(s);
    IMG_SavePNG(s, (d / "atlases" / "ui.png").string().c_str());
    SDL_FreeSurface(s);
    std::ofstream(d / "atlases" / "ui.json") << R"({"texture": "ui.png", "pixelsPerUnit": 16, "sprites": {
      "red": {"rect": [0, 0, 16, 16]}, "green": {"rect": [16, 0, 16, 16]}, "blue": {"rect": [32, 0, 16, 16]}}})";
    return d;
  }();
  return dir;
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nw::EngineConfig cfg;
    cfg.contentDir = Assets();
    cfg.assetDir = Assets();
    engine = std::make_unique<nw::Engine>(cfg);
    nw::RegisterRenderComponents(engine->Registry());
    nw::RegisterUiComponents(engine->Registry());
    input = &engine->AddModule(std::make_unique<nw::Input>());
    renderer = &engine->AddModule(std::make_unique<nw::Renderer>(*engine));
    ASSERT_TRUE(renderer->IsReady());
    ui = &engine->AddModule(std::make_unique<nw::ui::EventSystem>(*engine));
  }

  nw::World& World() { return engine->GetWorld(); }

  /// A root canvas.
  nw::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    auto* o = World().CreateObject(name);
    o->AddComponent<nw::ui::Canvas>()->SetSortOrder(sortOrder);
    return o;
  }

  /// A child placed at `r` in top-left screen pixels (under a full-screen parent), with a RectTransform.
  nw::GameObject* Place(nw::GameObject* parent, const std::string& name, Rect r) {
    auto* o = World().CreateObject(name, parent);
    auto* rt = o->AddComponent<nw::ui::RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({r.w, r.h});
    rt->SetAnchoredPosition({r.x, -r.y});
    return o;
  }

  /// A widget of type W with an Image as its target graphic, at `r`.
  template <class W>
  W* MakeWidget(nw::GameObject* parent, const std::string& name, Rect r) {
    auto* o = Place(parent, name, r);
    o->AddComponent<nw::ui::Image>();
    return o->AddComponent<W>();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Frame(1.0 / 60);
  }

  // ---- Synthetic input, applied at the start of the next frame ----
  void Finger(uint32_t type, int64_t finger, Vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = p.x / 1136.0f;
    e.tfinger.y = p.y / 640.0f;
    input->Inject(e);
  }
  void TouchDown(int64_t finger, Vec2 p) { Finger(SDL_FINGERDOWN, finger, p); }
  void TouchMove(int64_t finger, Vec2 p) { Finger(SDL_FINGERMOTION, finger, p); }
  void TouchUp(int64_t finger, Vec2 p) { Finger(SDL_FINGERUP, finger, p); }
  void Mouse(uint32_t type, Vec2 p) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<int>(p.x);
      e.motion.y = static_cast<int>(p.y);
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(p.x);
      e.button.y = static_cast<int>(p.y);
    }
    input->Inject(e);
  }
  void Key(uint32_t type, SDL_Scancode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = key;
    input->Inject(e);
  }
  /// Presses and releases a key over two frames.
  void TapKey(SDL_Scancode key) {
    Key(SDL_KEYDOWN, key);
    Step();
    Key(SDL_KEYUP, key);
    Step();
  }
  /// A finger down and up at `p` over two frames.
  void Tap(int64_t finger, Vec2 p) {
    TouchDown(finger, p);
    Step();
    TouchUp(finger, p);
    Step();
  }

  std::unique_ptr<nw::Engine> engine;
  nw::Input* input = nullptr;
  nw::Renderer* renderer = nullptr;
  nw::ui::EventSystem* ui = nullptr;
};

}  // namespace uitest

namespace nw {
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}
inline std::ostream& operator<<(std::ostream& os, const Rgb8& c) {
  return os << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}
}  // namespace nw

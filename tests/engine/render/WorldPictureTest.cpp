// On SDL's software renderer the world pass keeps its last picture and redraws only where the sprites'
// copies changed, and takes the picture back only where the overlays drew over the last frame. That may
// never show: frame after frame, a world drawn that way, with overlays over it, must equal the same drawn
// whole by a fresh renderer. (The rows it skips under opaque ones are held to the old
// renderer's pictures by comparing the game's headless screenshots, see docs/performance.md.)
#include <SDL.h>

#include <memory>
#include <vector>

#include "RenderFixture.h"

namespace rendertest {
namespace {

// 40 x 24 pixels of every hue and alpha; every third row opaque, row 5 clear.
const fs::path& NoisyAssets() {
  static const nwtest::TempDir temp;
  static const fs::path dir = [] {
    fs::create_directories(temp.path / "atlases");
    WritePng(temp.path / "atlases" / "noisy.png", 40, 24, [](int x, int y) -> SDL_Color {
      const int a = y == 5 || (x * 37 + y * 11) % 5 == 0 ? 0 : (x * 13 + y * 29) % 256;
      return {static_cast<Uint8>(x * 6), static_cast<Uint8>(y * 10), static_cast<Uint8>((x * y) % 256),
              static_cast<Uint8>(y % 3 == 0 ? 255 : a)};
    });
    WriteText(temp.path / "atlases" / "noisy.json", R"({"texture": "noisy.png", "pixelsPerUnit": 16,
      "sprites": {"noisy": {"rect": [0, 0, 40, 24], "pivot": [0.5, 0.5]},
                  "strip": {"rect": [2, 3, 30, 13], "pivot": [0.5, 0.5]}}})");
    return temp.path;
  }();
  return dir;
}

/// A world of sprites that stay, move, turn, fade, mirror, come and go, and a camera that moves for a
/// few frames; `Pose(f)` puts it as it stands in frame f. The scaled copies the renderer keeps from
/// frame to frame must make the same pixels as a fresh renderer's.
class PosedWorld {
 public:
  PosedWorld() {
    nw::EngineConfig cfg;
    cfg.contentDir = NoisyAssets();
    cfg.assetDir = NoisyAssets();
    engine = std::make_unique<nw::Engine>(cfg);
    nw::RegisterRenderComponents(engine->Registry());
    renderer = &engine->AddModule(std::make_unique<nw::Renderer>(*engine, nw::RendererConfig{}));
    auto* cam = engine->GetWorld().CreateObject("Camera");
    camera = cam->AddComponent<nw::Camera>();
    camera->SetBackgroundColor({0.2f, 0.4f, 0.6f, 1});
    for (int i = 0; i < 9; ++i) {
      auto* o = engine->GetWorld().CreateObject("S");
      auto* s = o->AddComponent<nw::SpriteRenderer>();
      s->SetSpriteByName(i % 3 == 1 ? "strip" : "noisy");
      s->SetSortingOrder(i);
      sprites.push_back(s);
    }
    renderer->AddOverlayPass([this](nw::Renderer& r) { DrawBefore(r); }, -1);
    renderer->AddOverlayPass(
        [this](nw::Renderer& r) { r.DrawItems(ItemCount(), [&](size_t i) { DrawItem(r, i); }); });
    renderer->AddOverlayPass([this](nw::Renderer& r) { DrawAfter(r); }, 1);
  }

  /// Screen-space drawing before the items and after them, moving, coming and going, over them.
  void DrawBefore(nw::Renderer& r) const {
    const float f = static_cast<float>(frame);
    r.FillRect({10 + 13 * f, 8, 60, 20}, {0, 0, 0, 0.5f});
    if (frame % 6 < 3) r.DrawSprite(*r.FindSprite("noisy"), {700 - 9 * f, 40, 60, 36}, {1, 1, 1, 0.8f});
    r.DrawCircle({560, 320}, 10 + static_cast<float>(frame % 4) * 6, {0, 1, 0, 0.6f}, true);
  }
  void DrawAfter(nw::Renderer& r) const {
    const float f = static_cast<float>(frame);
    r.DrawLine({0, 100 + f}, {300, 160}, {1, 0, 0, 1});
    if (frame % 9 == 4) r.DrawRect({180, 140, 200, 100}, {1, 1, 0, 1}, 3);
  }

  /// Items that stay (over moving sprites and under moving drawing), move, change, are clipped, and one
  /// that comes and goes at the end of the list.
  size_t ItemCount() const { return frame % 8 < 5 ? 9 : 8; }
  void DrawItem(nw::Renderer& r, size_t i) const {
    const float f = static_cast<float>(frame);
    const nw::Sprite& noisy = *r.FindSprite("noisy");
    const nw::Sprite& strip = *r.FindSprite("strip");
    nw::TextStyle style;
    style.size = 20;
    style.color = {1, 1, 0.8f, 0.9f};
    style.shadow = true;
    switch (i) {
      case 0:
        r.FillRect({200, 150, 300, 130}, {1, 1, 1, 0.3f});
        break;
      case 1:
        r.DrawSprite(strip, {20, 200, 30, 13});
        break;
      case 2:
        r.DrawSpriteSliced(noisy, {400, 300 + 2 * f, 90 + f, 50}, {1, 0.5f, 1, 1}, {4, 4, 4, 4});
        break;
      case 3:
        r.DrawSprite(noisy, {230, 170, 80, 48}, {1, 1, 1, 0.6f});
        break;
      case 4:
        r.DrawTextInRect("Shadows 12", {210, 160, 200, 40}, style);
        break;
      case 5:
        r.DrawTextInRect(frame % 5 < 2 ? "Coins 3" : "Coins 14", {600, 100, 160, 40}, style);
        break;
      case 6:
        r.PushClip({620, 200, 40 + static_cast<float>(frame % 3) * 20, 60});
        r.DrawSprite(noisy, {600, 190, 120, 72}, {1, 1, 1, 0.7f});
        r.PopClip();
        break;
      case 7:
        r.FillRect({30, 500 + f, 120, 40}, {0.2f, 0, 0.3f, 0.5f});
        break;
      default:
        r.DrawSprite(noisy, {800, 450, 40, 24}, {1, 1, 1, 0.5f});
        break;
    }
  }

  void Pose(int f) {
    frame = f;
    // Up for a few frames, then sideways, so the copies across the edges show other columns.
    const float cx = f >= 30 && f < 34 ? -0.05f * static_cast<float>(f - 29) : 0.0f;
    camera->Object().SetPosition({cx, f >= 20 && f < 24 ? 0.07f * static_cast<float>(f - 19) : 0.0f, -10});
    auto at = [&](int i, nw::Vec2 p, nw::Vec2 scale, float turn = 0, float alpha = 1) {
      nw::GameObject& o = sprites[static_cast<size_t>(i)]->Object();
      o.SetPosition({p.x, p.y, 0});
      o.SetLocalScale({scale.x, scale.y, 1});
      o.SetLocalRotation(turn);
      sprites[static_cast<size_t>(i)]->SetColor({1, 1, 1, alpha});
    };
    at(0, {0, 0}, {18, 12});                                       // a backdrop past every edge
    at(1, {0, -1 + (f % 10 == 0 ? 0.1f : 0.0f)}, {10, 2});         // a wide band, opaque rows and all
    at(2, {-2, 1}, {1, 1});                                        // stays
    at(3, {-3 + 0.07f * static_cast<float>(f), 0}, {0.8f, 0.8f});  // moves along
    at(4, {2, 1}, {0.7f, 0.7f}, 7.0f * static_cast<float>(f));     // turns
    at(5, {1, -0.5f}, {1, 1}, 0, 0.3f + 0.1f * static_cast<float>(f % 5));  // fades, inside the screen
    at(6, {-0.5f, 0.01f * static_cast<float>(f)}, {-1, 0.7f});              // mirrored, creeping
    at(7, {-4.4f, 1.8f}, {1.5f, 1.5f});                                     // across the left and top edges
    at(8, {0.5f, 0.5f}, {0.6f, 0.6f});
    sprites[7]->Object().SetActive(f % 7 < 4);  // comes and goes
  }

  std::unique_ptr<nw::Engine> engine;
  nw::Renderer* renderer = nullptr;
  nw::Camera* camera = nullptr;
  std::vector<nw::SpriteRenderer*> sprites;
  int frame = 0;
};

TEST(WorldPicture, EveryFrameEqualsTheWholeRedraw) {
  PosedWorld kept;
  for (int f = 0; f < 40; ++f) {
    kept.Pose(f);
    const nw::Image ours = kept.renderer->CaptureScreen();
    PosedWorld fresh;
    fresh.Pose(f);
    const nw::Image whole = fresh.renderer->CaptureScreen();
    ASSERT_EQ(ours.bytes.size(), whole.bytes.size());
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < ours.height; ++y)
      for (int x = 0; x < ours.width; ++x)
        if (!(ours.At(x, y) == whole.At(x, y)) && differing++ == 0) firstX = x, firstY = y;
    ASSERT_EQ(differing, 0) << "frame " << f << ", first at (" << firstX << ", " << firstY << "): kept "
                            << ours.At(firstX, firstY) << ", whole " << whole.At(firstX, firstY);
  }
}

}  // namespace
}  // namespace rendertest

#include <SDL.h>

#include "RenderFixture.h"
#include "nw/render/Letterbox.h"

using namespace rendertest;
using nw::Vec2;
using nw::Vec3;

struct ConversionCase {
  Vec3 camera;
  float orthoSize;
  Vec3 world;
  Vec2 screen;
};

class CameraConversion : public RenderTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(CameraConversion, WorldAndScreenMapBothWays) {
  const auto& c = GetParam();
  auto* cam = MakeCamera(c.camera);
  cam->SetOrthographicSize(c.orthoSize);
  const Vec2 s = cam->WorldToScreen(c.world);
  EXPECT_NEAR(s.x, c.screen.x, 1e-3);
  EXPECT_NEAR(s.y, c.screen.y, 1e-3);
  const Vec3 back = cam->ScreenToWorld(c.screen);
  EXPECT_NEAR(back.x, c.world.x, 1e-4);
  EXPECT_NEAR(back.y, c.world.y, 1e-4);
}

// At half-height 1.75 the 640-pixel screen shows 3.5 units: 640 / 3.5 pixels a unit.
constexpr float kPpu = 640.0f / 3.5f;
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraConversion,
    ::testing::Values(ConversionCase{{0, 0, -10}, 1.75f, {0, 0, 0}, {568, 320}},
                      ConversionCase{{0, 0, -10}, 1.75f, {1, 1, 0}, {568 + kPpu, 320 - kPpu}},
                      ConversionCase{{0, 0, -10}, 1.75f, {-3.10625f, 1.75f, 0}, {0, 0}},
                      ConversionCase{{2, -1, -10}, 1.75f, {2, -1, 5}, {568, 320}},
                      ConversionCase{{2, -1, -10}, 3.5f, {3, -2, 0}, {568 + kPpu / 2, 320 + kPpu / 2}},
                      ConversionCase{{0, 0, -10}, 2.33f, {0, 2.33f, 0}, {568, 0}}));

TEST_F(RenderTest, CameraViewMatchesTheDesignedScreen) {
  auto* cam = MakeCamera({1, 0.5f, -10});
  const nw::Rect v = cam->WorldView();
  EXPECT_FLOAT_EQ(v.h, 3.5f);
  EXPECT_NEAR(v.w, 3.5f * 1136 / 640, 1e-4);
  EXPECT_NEAR(v.x + v.w / 2, 1, 1e-5);
  EXPECT_NEAR(v.y + v.h / 2, 0.5f, 1e-5);
  cam->SetOrthographicSize(-1);  // refused
  EXPECT_FLOAT_EQ(cam->OrthographicSize(), 1.75f);
}

struct LetterboxCase {
  int w, h;
  float scale;
  nw::Rect viewport;
};

class LetterboxFit : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxFit, ScalesUniformlyAndCentres) {
  const auto& c = GetParam();
  const nw::Letterbox lb = nw::Letterbox::Fit(c.w, c.h, 1136, 640);
  EXPECT_NEAR(lb.scale, c.scale, 1e-4);
  EXPECT_EQ(lb.viewport, c.viewport);
  // The screen's corners land on the viewport's corners, and the mapping inverts.
  const Vec2 tl = lb.ScreenToOutput({0, 0});
  EXPECT_NEAR(tl.x, c.viewport.x, 1e-3);
  EXPECT_NEAR(tl.y, c.viewport.y, 1e-3);
  const Vec2 mid = lb.OutputToScreen(lb.ScreenToOutput({300, 200}));
  EXPECT_NEAR(mid.x, 300, 1e-3);
  EXPECT_NEAR(mid.y, 200, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFit,
    ::testing::Values(
        LetterboxCase{1136, 640, 1, {0, 0, 1136, 640}}, LetterboxCase{2272, 1280, 2, {0, 0, 2272, 1280}},
        LetterboxCase{1024, 768, 1024.0f / 1136, {0, 96, 1024, 576}},    // 4:3: bars top and bottom
        LetterboxCase{1920, 1080, 1080.0f / 640, {1, 0, 1917, 1080}},    // 16:9 is a hair wider
        LetterboxCase{2400, 1080, 1080.0f / 640, {241, 0, 1917, 1080}},  // tall phone: side bars
        LetterboxCase{568, 640, 0.5f, {0, 160, 568, 320}}));

// The window backend letterboxes with SDL's logical size, and SDL maps mouse events with it; our own
// Letterbox must agree with both, or clicks would land beside the buttons.
TEST_F(RenderTest, WindowBackendAgreesWithTheLetterboxMath) {
  nw::RendererConfig config;
  config.window = true;
  config.windowWidth = 1024;
  config.windowHeight = 768;
  config.vsync = false;
  renderer = nullptr;
  engine.reset();
  nw::EngineConfig ec;
  ec.assetDir = TestAssets();
  engine = std::make_unique<nw::Engine>(ec);
  nw::RegisterRenderComponents(engine->Registry());
  renderer = &engine->AddModule(std::make_unique<nw::Renderer>(*engine, config));
  if (!renderer->IsReady()) GTEST_SKIP() << "no video driver (run with SDL_VIDEODRIVER=dummy)";
  ASSERT_TRUE(renderer->HasWindow());

  const nw::Letterbox lb = renderer->CurrentLetterbox();
  EXPECT_EQ(lb.viewport, (nw::Rect{0, 96, 1024, 576}));
  const Vec2 centre = renderer->WindowToScreen({512, 384});
  EXPECT_NEAR(centre.x, 568, 1);
  EXPECT_NEAR(centre.y, 320, 1);

  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(renderer->Window());
  e.motion.x = 512;
  e.motion.y = 96 + 144;  // a quarter down the picture
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_PushEvent(&e);
  SDL_Event got{};
  bool seen = false;
  while (SDL_PollEvent(&got))
    if (got.type == SDL_MOUSEMOTION) {
      seen = true;
      break;
    }
  ASSERT_TRUE(seen);
  EXPECT_NEAR(got.motion.x, 568, 1);
  EXPECT_NEAR(got.motion.y, 160, 1);
  const Vec2 ours = renderer->WindowToScreen({512, 96 + 144});
  EXPECT_NEAR(ours.y, 160, 1);

  // Both backends draw the same picture of the same scene.
  MakeCamera();
  MakeSprite("halves", {0, 0, 0});
  MakeSprite("green", {1, 0.5f, 0}, 1);
  const nw::Image windowShot = renderer->CaptureScreen();
  renderer->EndFrame(*engine);  // present, then read again: the screen texture keeps the picture
  Make({});
  MakeCamera();
  MakeSprite("halves", {0, 0, 0});
  MakeSprite("green", {1, 0.5f, 0}, 1);
  const nw::Image offscreenShot = renderer->CaptureScreen();
  ASSERT_EQ(windowShot.width, 1136);
  ASSERT_EQ(windowShot.height, 640);
  // The window may be drawn by a GPU, whose rasterisation can differ from the software one by a pixel
  // along sprite edges; the picture must match everywhere else.
  int differing = 0;
  for (int y = 0; y < 640; ++y)
    for (int x = 0; x < 1136; ++x) differing += windowShot.At(x, y) == offscreenShot.At(x, y) ? 0 : 1;
  EXPECT_LE(differing, 1136 * 4) << SDL_GetCurrentVideoDriver();
  for (const Vec2 p : {Vec2{568 - 40, 320}, Vec2{568 + 40, 320}, Vec2{568 + 183, 320 - 92}, Vec2{20, 20}})
    EXPECT_EQ(windowShot.At(int(p.x), int(p.y)), offscreenShot.At(int(p.x), int(p.y)));
}

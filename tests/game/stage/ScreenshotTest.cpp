// Captures: the screen and a camera into textures of the asked size, "Screenshot.png" in the data folder
// only when asked, a sprite's size, and the scene controller's developer screenshot in its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "app/HomeScene.h"
#include "app/RegisterGameComponents.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/platform/Platform.h"
#include "nw/render/Camera.h"
#include "nw/render/Image.h"
#include "nw/render/Renderer.h"
#include "nw/render/SpriteRenderer.h"
#include "nw/render/Texture.h"
#include "stage/Tools.h"
#include "support/TempDir.h"

namespace nightwick {
namespace {

namespace fs = std::filesystem;
using KetGame::Tools;

// Runs the captures against a real engine, platform and renderer with a single camera in the
// world, so the tests can judge results by the pixels and files they produce.
class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<nw::Engine>(nw::EngineConfig{});
    nw::RegisterEngineComponents(engine->Registry());
    RegisterGameComponents(engine->Registry());
    nw::PlatformConfig pc;
    // The data folder sits one level below the temporary folder, so a path that climbs out with
    // ".." still lands inside the temporary folder, where a test can look for it.
    pc.dataDir = data.path / "data";
    pc.ignoreSdlLocales = true;
    engine->AddModule(std::make_unique<nw::Platform>(pc));
    nw::RendererConfig rc;
    rc.loadAtlases = false;
    renderer = &engine->AddModule(std::make_unique<nw::Renderer>(*engine, rc));
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test draws with
    // a renderer that is not ready.
    ASSERT_TRUE(renderer->IsReady());
    nw::GameObject* cam = engine->GetWorld().CreateObject("Camera");
    camera = cam->AddComponent<nw::Camera>();
    camera->SetBackgroundColor({1, 0, 0, 1});
    engine->Frame(1.0 / 60.0);
  }
  fs::path Saved() const { return data.path / "data" / Tools::SCREENSHOT_FILE; }

  // Declared before the engine, so it is destroyed after it and the folder outlasts everything
  // that may write there.
  nwtest::TempDir data;
  std::unique_ptr<nw::Engine> engine;
  nw::Renderer* renderer = nullptr;
  nw::Camera* camera = nullptr;
};

TEST_F(ScreenshotTest, ScreenCaptureIsTheRectanglesSizeAndSavedOnlyWhenAsked) {
  renderer->DrawFrame();
  // The fractions tell truncation from rounding: 64.9 would round to 65 but is expected as 64.
  auto texture = Tools::CaptureScreenshot2(*engine, {10, 20, 64.9f, 32.5f}, false);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 64);  // sizes round toward zero
  EXPECT_EQ(texture->Height(), 32);
  EXPECT_FALSE(fs::exists(Saved()));

  texture = Tools::CaptureScreenshot2(*engine, {0, 0, 200, 100}, true);
  ASSERT_NE(texture, nullptr);
  const nw::Image saved = nw::LoadImageRgb(Saved());
  ASSERT_EQ(saved.width, 200);
  ASSERT_EQ(saved.height, 100);
  // The world holds nothing but the camera, so the pixel must show its background {1, 0, 0, 1} as
  // 255, 0, 0.
  EXPECT_EQ(saved.At(50, 50), (nw::Rgb8{255, 0, 0}));
  // A second capture overwrites the file.
  Tools::CaptureScreenshot2(*engine, {0, 0, 30, 10}, true);
  // The new capture is narrower than the 200 pixels saved before, so a file left unwritten would
  // show in the width.
  EXPECT_EQ(nw::LoadImageRgb(Saved()).width, 30);
}

TEST_F(ScreenshotTest, CameraCaptureDrawsTheWorldThroughThatCamera) {
  // No frame runs after this change, so blue in the saved picture proves that the capture draws
  // through the camera itself instead of copying the red screen.
  camera->SetBackgroundColor({0, 0, 1, 1});
  auto texture = Tools::CaptureCamera(*engine, *camera, {0, 0, 120, 40}, false);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 120);
  EXPECT_FALSE(fs::exists(Saved()));
  Tools::CaptureCamera(*engine, *camera, {0, 0, 120, 40}, true);
  const nw::Image saved = nw::LoadImageRgb(Saved());
  ASSERT_EQ(saved.width, 120);
  EXPECT_EQ(saved.At(3, 3), (nw::Rgb8{0, 0, 255}));
}

TEST_F(ScreenshotTest, RendererSizeIsTheSpritesWorldSize) {
  nw::Image pixels;
  pixels.width = 20;
  pixels.height = 10;
  // Three bytes per pixel, 600 in all.
  pixels.bytes.assign(20 * 10 * 3, 255);
  const auto texture = renderer->CreateTexture(pixels);
  nw::Sprite sprite;
  sprite.texture = texture.get();
  sprite.rect = {0, 0, 20, 10};
  sprite.pixelsPerUnit = 10;
  nw::GameObject* object = engine->GetWorld().CreateObject("Sprite");
  // Without a SpriteRenderer the size is zero, not an error.
  EXPECT_EQ(Tools::GetRendererSize(*object), (nw::Vec3{0, 0, 0}));
  object->AddComponent<nw::SpriteRenderer>()->SetSprite(&sprite);
  object->SetLocalScale({2, 2, 1});
  const nw::Vec3 size = Tools::GetRendererSize(*object);
  // 20 pixels at 10 per unit are 2 units, doubled by the scale to 4; the height is 10 / 10 * 2 =
  // 2.
  EXPECT_FLOAT_EQ(size.x, 4);
  EXPECT_FLOAT_EQ(size.y, 2);
  EXPECT_FLOAT_EQ(size.z, 0);
  // The sprite and texture are locals while the object lives on in the engine's world, so the
  // pointer is cleared before they go out of scope.
  object->GetComponent<nw::SpriteRenderer>()->SetSprite(nullptr);
}

TEST_F(ScreenshotTest, DeveloperScreenshotGoesToTheScenesFolderUnderTheDataFolder) {
  nw::GameObject* object = engine->GetWorld().CreateObject("Scene");
  object->SetActive(false);
  auto* scene = object->AddComponent<HomeScene>();
  const auto file = scene->TakeScreenshot();
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->parent_path(), data.path / "data" / "screenshots");
  // Only the shape of the time is checked, since the clock differs on each run.
  EXPECT_TRUE(std::regex_match(file->filename().string(),
                               std::regex(R"(screen_1136x640_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.png)")))
      << *file;
  const nw::Image saved = nw::LoadImageRgb(*file);
  EXPECT_EQ(saved.width, 1136);
  EXPECT_EQ(saved.height, 640);

  // The folder is a setting, kept inside the data folder.
  scene->_ScreenshotFolder = "dev/shots";
  ASSERT_TRUE(scene->TakeScreenshot().has_value());
  EXPECT_FALSE(fs::is_empty(data.path / "data" / "dev" / "shots"));
  scene->_ScreenshotFolder = "../outside";
  // The folder would resolve to a sibling of the data folder; the refusal is an empty result, and
  // the folder must not be created either.
  EXPECT_FALSE(scene->TakeScreenshot().has_value());
  EXPECT_FALSE(fs::exists(data.path / "outside"));
}

TEST(ScreenshotName, SizeAndLocalTime) {
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 4;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 7;
  // A negative value lets mktime work out daylight saving; tm_year counts from 1900 and tm_mon
  // from 0, so 2 is March.
  when.tm_isdst = -1;
  EXPECT_EQ(SceneControl::ScreenshotName(800, 600, std::mktime(&when)),
            "screen_800x600_2026-03-04_09-05-07.png");
}

}  // namespace
}  // namespace nightwick

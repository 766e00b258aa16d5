#include <algorithm>
#include <memory>
#include <string>

#include "UiFixture.h"
#include "nw/anim/Animation.h"
#include "nw/anim/Animator.h"
#include "nw/anim/AnimatorController.h"

using namespace uitest;
using nw::Rgb8;

namespace {

// A screen's "Hide" state: the icon fades out through its alpha, the title goes from white to green.
// Half a second in, the icon is at alpha 0.5 and the title at [0.5, 1, 0.5, 1].
const char* kScreen = R"({"states": [
  {"name": "Idle"},
  {"name": "Hide", "clip": {"length": 1.0, "loop": false, "tracks": [
    {"path": "Panel/Icon", "property": "alpha", "keys": [[0, 1], [1, 0]]},
    {"path": "Panel/Title", "property": "color", "keys": [[0, "#ffffff"], [1, [0, 1, 0, 1]]]}
  ]}}]})";

// The brightest value of one channel inside `r` (text ink is fully covered somewhere inside its glyphs).
uint8_t Brightest(const nw::Image& img, Rect r, uint8_t Rgb8::*channel) {
  uint8_t best = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
      best = std::max(best, img.At(x, y).*channel);
  return best;
}

class TintAnim : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    nw::RegisterAnimComponents(engine->Registry());
    engine->AddModule(std::make_unique<nw::Animation>());
    std::string error;
    controller = nw::ParseAnimatorController(
        nw::Json::parse(kScreen), "screen", [](const std::string&, std::string&) { return nullptr; }, error);
    ASSERT_TRUE(controller) << error;
  }

  struct Screen {
    nw::Animator* animator;
    nw::ui::Image* icon;
    nw::ui::Text* title;
  };
  /// A canvas with a panel holding a red icon at (100, 100, 200 × 100) and a white title below it.
  Screen MakeScreen(const std::string& name) {
    auto* canvas = MakeCanvas(name);
    auto* panel = Place(canvas, "Panel", {0, 0, 1136, 640});
    auto* icon = Place(panel, "Icon", {100, 100, 200, 100})->AddComponent<nw::ui::Image>();
    icon->SetColor({1, 0, 0, 1});
    auto* title = Place(panel, "Title", {100, 300, 400, 80})->AddComponent<nw::ui::Text>();
    title->SetText("Paused");
    title->SetFontSize(48);
    auto* animator = canvas->AddComponent<nw::Animator>();
    animator->SetController(controller);
    return {animator, icon, title};
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(0.1);
  }

  std::shared_ptr<const nw::AnimatorController> controller;
};

TEST_F(TintAnim, HideStateFadesImagesAndTextsOnScreen) {
  Screen s = MakeScreen("PauseUI");
  Frames(1);
  nw::Image shot = renderer->CaptureScreen();
  EXPECT_EQ(shot.At(150, 150), (Rgb8{255, 0, 0}));
  EXPECT_EQ(Brightest(shot, {100, 300, 400, 80}, &Rgb8::r), 255);

  s.animator->Play("Hide");
  Frames(5);  // half the clip
  EXPECT_NEAR(s.icon->GetColor().a, 0.5f, 1e-4f);
  EXPECT_EQ(s.icon->GetColor().r, 1);  // an alpha track leaves the colour alone
  const nw::Color title = s.title->GetColor();
  EXPECT_NEAR(title.r, 0.5f, 1e-4f);
  EXPECT_NEAR(title.g, 1, 1e-4f);
  EXPECT_NEAR(title.b, 0.5f, 1e-4f);
  shot = renderer->CaptureScreen();
  EXPECT_NEAR(shot.At(150, 150).r, 128, 3) << "half-transparent red over black";
  EXPECT_NEAR(Brightest(shot, {100, 300, 400, 80}, &Rgb8::r), 128, 3);
  EXPECT_EQ(Brightest(shot, {100, 300, 400, 80}, &Rgb8::g), 255);

  Frames(6);
  shot = renderer->CaptureScreen();
  EXPECT_EQ(shot.At(150, 150), (Rgb8{0, 0, 0}));
  EXPECT_EQ(Brightest(shot, {100, 300, 400, 80}, &Rgb8::r), 0);
  EXPECT_EQ(Brightest(shot, {100, 300, 400, 80}, &Rgb8::g), 255);
}

TEST_F(TintAnim, UnscaledAnimatorFadesUiWhileTheGameIsStopped) {
  Screen menu = MakeScreen("MenuUI");
  Screen hud = MakeScreen("HudUI");
  menu.animator->SetUpdateMode(nw::AnimatorUpdateMode::UnscaledTime);
  Frames(1);
  engine->GetTime().SetTimeScale(0);
  menu.animator->Play("Hide");
  hud.animator->Play("Hide");
  Frames(5);
  EXPECT_NEAR(menu.icon->GetColor().a, 0.5f, 1e-4f);
  EXPECT_NEAR(menu.title->GetColor().r, 0.5f, 1e-4f);
  EXPECT_EQ(hud.icon->GetColor().a, 1) << "game-time animators stand still at time scale 0";
  EXPECT_EQ(hud.title->GetColor().r, 1);
}

}  // namespace

namespace {

// A shop cell's hero: frame lists play on a UI image as they do on a sprite renderer.
TEST_F(TintAnim, FrameListsPlayOnUiImages) {
  std::string error;
  const auto frames = nw::ParseAnimatorController(
      nw::Json::parse(
          R"({"states": [{"name": "Run", "clip": {"frames": ["run_0", "run_1", "run_2"], "fps": 10}}]})"),
      "hero", [](const std::string&, std::string&) { return nullptr; }, error);
  ASSERT_TRUE(frames) << error;
  auto* canvas = MakeCanvas("ShopUI");
  auto* hero = Place(canvas, "Hero", {100, 100, 64, 64})->AddComponent<nw::ui::Image>();
  auto* animator = hero->Object().AddComponent<nw::Animator>();
  animator->SetController(frames);
  std::vector<std::string> seen;  // each frame once, in the order shown
  for (int i = 0; i < 10; ++i) {
    engine->Frame(0.04);
    if (seen.empty() || seen.back() != hero->SpriteName()) seen.push_back(hero->SpriteName());
  }
  ASSERT_GE(seen.size(), 3u);
  const std::vector<std::string> cycle = {"run_0", "run_1", "run_2"};
  const auto first = std::find(cycle.begin(), cycle.end(), seen[0]);
  ASSERT_NE(first, cycle.end()) << seen[0];
  for (size_t i = 0; i < seen.size(); ++i)
    EXPECT_EQ(seen[i], cycle[(static_cast<size_t>(first - cycle.begin()) + i) % cycle.size()])
        << "frame " << i;
}

}  // namespace

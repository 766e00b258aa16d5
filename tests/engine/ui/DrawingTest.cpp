/*
 * Renders small UI trees and checks the captured pixels, mostly by sampling points or counting lit
 * pixels against the black background. Each test builds its own canvas, changes one thing such as
 * scale, activity, group alpha or sort order, and captures again. Where a widget takes input, the
 * same spot is also tapped, so that what is seen and what can be pressed are held to the same
 * order and visibility. Changes that take effect over several frames need steps before the
 * capture.
 */
#include "UiFixture.h"

using namespace uitest;
using nw::Rgb8;

namespace {

// Counts the pixels that are not pure black. Edges are cut to whole pixels and the right and
// bottom ones are excluded, so {300, 200, 150, 60} and {450, 200, 150, 60} share no column. The
// rectangle must lie within the image, as At is called for each pixel in it.
int LitPixels(const nw::Image& img, Rect r) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
      n += img.At(x, y) == Rgb8{} ? 0 : 1;
  return n;
}

TEST_F(UiTest, ChineseTextIsDrawnInsideItsRectangle) {
  auto* canvas = MakeCanvas();
  auto* o = Place(canvas, "RecordingMark", {300, 200, 300, 60});
  auto* text = o->AddComponent<nw::ui::Text>();
  text->SetText("录像中, 请微笑");
  text->SetFontSize(28);
  text->_Alignment = nw::ui::HAlign::Center;
  text->_VerticalAlignment = nw::ui::VAlign::Middle;
  text->_Outline = 1;
  const nw::Image shot = renderer->CaptureScreen();
  EXPECT_GT(LitPixels(shot, {300, 200, 300, 60}), 300);
  // The text's rectangle covers rows 200 to 259; this and the next check leave ten rows of slack
  // on either side.
  EXPECT_EQ(LitPixels(shot, {0, 0, 1136, 190}), 0);
  EXPECT_EQ(LitPixels(shot, {0, 270, 1136, 370}), 0);
  // Centred: about as much ink left of the middle as right of it.
  const int left = LitPixels(shot, {300, 200, 150, 60}), right = LitPixels(shot, {450, 200, 150, 60});
  // The tolerance is half the average of the two counts: 500 against 300 allows 200 and just
  // passes.
  EXPECT_NEAR(left, right, (left + right) / 4);
  EXPECT_GT(text->PreferredSize().x, 100);
}

// A screen popping in scales its labels every frame: they keep one rasterised size while the scale
// moves (drawn scaled) and take the exact size once it holds still.
TEST_F(UiTest, TextWhoseScaleAnimatesKeepsOneRasterisedSize) {
  auto* canvas = MakeCanvas();
  auto* panel = Place(canvas, "Panel", {368, 270, 400, 100});
  auto* text = World().CreateObject("Label", panel)->AddComponent<nw::ui::Text>();
  text->SetText("Score 12345");
  text->SetFontSize(40);
  text->_Alignment = nw::ui::HAlign::Center;
  text->_VerticalAlignment = nw::ui::VAlign::Middle;
  // The size has to settle before the cache is counted, since that count is the baseline for the
  // checks below.
  Step(3);
  const size_t settledLines = renderer->Text().CacheSize();
  ASSERT_GT(LitPixels(renderer->CaptureScreen(), {0, 0, 1136, 640}), 200);

  for (int i = 0; i <= 30; ++i) {
    // Runs from 0.2 through 0.6 at i = 15 to 1 at i = 30, a new scale each frame. It ends on the
    // starting scale, whose size is already cached, so the count must not grow at all.
    const float s = 0.2f + 0.8f * static_cast<float>(i) / 30.0f;
    panel->SetLocalScale({s, s, 1});
    Step();
  }
  EXPECT_EQ(renderer->Text().CacheSize(), settledLines);

  panel->SetLocalScale({0.5f, 0.5f, 1});
  // The scale now holds still, which is what lets the exact size be rasterised.
  Step(3);
  EXPECT_EQ(renderer->Text().CacheSize(), settledLines + 1);  // the exact half size, once
  panel->SetLocalScale({0, 0, 1});
  Step(2);  // nothing to draw at no size
  EXPECT_EQ(LitPixels(renderer->CaptureScreen(), {0, 0, 1136, 640}), 0);
}

TEST_F(UiTest, InactiveParentBlocksDrawingAndInput) {
  auto* canvas = MakeCanvas();
  auto* panel = Place(canvas, "Panel", {0, 0, 1136, 640});
  auto* button = MakeWidget<nw::ui::Button>(panel, "Go", {100, 100, 200, 100});
  button->Object().GetComponent<nw::ui::Image>()->SetColor({1, 0, 0, 1});
  int clicks = 0;
  button->AddClickListener([&] { ++clicks; });
  // The sampled point lies inside the button, which covers x 100 to 300 and y 100 to 200.
  EXPECT_EQ(renderer->CaptureScreen().At(150, 150), (Rgb8{255, 0, 0}));

  panel->SetActive(false);
  EXPECT_EQ(renderer->CaptureScreen().At(150, 150), (Rgb8{0, 0, 0}));
  Tap(1, {150, 150});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(ui->IsPointOverUi({150, 150}));

  // A canvas group that switches interaction off keeps it drawn but inert.
  panel->SetActive(true);
  auto* group = panel->AddComponent<nw::ui::CanvasGroup>();
  group->_Interactable = false;
  Tap(1, {150, 150});
  // Gives the fade to the disabled tint time to finish. The red then reads 255 x 0.78 x 0.5, about
  // 99.5, within the 2 allowed around 100.
  Step(10);
  EXPECT_EQ(clicks, 0);
  // The disabled tint: 78 % grey at half alpha over black.
  EXPECT_NEAR(renderer->CaptureScreen().At(150, 150).r, 100, 2) << "still drawn, with the disabled tint";
  group->_Interactable = true;
  Tap(1, {150, 150});
  EXPECT_EQ(clicks, 1);
  // The group's alpha reaches the button below it: the button's own colour is untouched, yet
  // nothing of it is drawn.
  group->SetAlpha(0);
  EXPECT_EQ(renderer->CaptureScreen().At(150, 150), (Rgb8{0, 0, 0}));
}

TEST_F(UiTest, HigherSortOrderIsDrawnAndHitOnTop) {
  auto* front = MakeCanvas("Front", 5);
  auto* back = MakeCanvas("Back", 0);  // enabled later, but behind
  auto* top = MakeWidget<nw::ui::Button>(front, "Top", {100, 100, 200, 100});
  auto* below = MakeWidget<nw::ui::Button>(back, "Below", {100, 100, 200, 100});
  top->Object().GetComponent<nw::ui::Image>()->SetColor({0, 0, 1, 1});
  below->Object().GetComponent<nw::ui::Image>()->SetColor({0, 1, 0, 1});
  // Collects the names in order, so a tap that reached both buttons would show up as an extra
  // name.
  std::string clicked;
  top->AddClickListener([&] { clicked += "top"; });
  below->AddClickListener([&] { clicked += "below"; });
  EXPECT_EQ(renderer->CaptureScreen().At(150, 150), (Rgb8{0, 0, 255}));
  Tap(1, {150, 150});
  EXPECT_EQ(clicked, "top");
  // Puts the front canvas below the other one, which stays at 0; drawing and hit testing must both
  // follow.
  front->GetComponent<nw::ui::Canvas>()->SetSortOrder(-1);
  EXPECT_EQ(renderer->CaptureScreen().At(150, 150), (Rgb8{0, 255, 0}));
  Tap(1, {150, 150});
  EXPECT_EQ(clicked, "topbelow");
}

TEST_F(UiTest, SpritesAreDrawnStretchedAndTintedInTheirRect) {
  auto* canvas = MakeCanvas();
  auto* o = Place(canvas, "Cover", {200, 100, 64, 32});
  auto* img = o->AddComponent<nw::ui::Image>();
  img->SetSpriteByName("green");
  img->SetColor({0.5f, 0.5f, 0.5f, 1});  // the stage select's locked tint, roughly
  const nw::Image shot = renderer->CaptureScreen();
  // Half of 255 is about 128. This point and (262, 130) sit near opposite corners, so the sprite
  // must fill the whole rectangle.
  EXPECT_NEAR(shot.At(201, 101).g, 128, 2);
  EXPECT_EQ(shot.At(262, 130).r, 0);
  EXPECT_NEAR(shot.At(262, 130).g, 128, 2);
  // The rectangle ends before x = 264 and y = 132, so this point is just right of it and the next
  // just below.
  EXPECT_EQ(shot.At(265, 130), (Rgb8{0, 0, 0}));
  EXPECT_EQ(shot.At(230, 133), (Rgb8{0, 0, 0}));
}

}  // namespace

/*
 * Checks what ends up in captured pictures: a rectangle read back from the screen, one camera's
 * view, a PNG written and read again, and the shapes drawn by overlay passes. Passes are callbacks
 * that draw in screen pixels, with y growing downwards; CaptureScreen runs them over the camera's
 * picture, and the tests then sample single pixels of the returned image. Some callbacks hold
 * references to a test's locals, so those must outlive the captures made while the pass is
 * registered.
 */
#include "RenderFixture.h"

using namespace rendertest;

TEST_F(RenderTest, CaptureOfARectangleIsCutRoundedAndClipped) {
  MakeCamera({0, 0, -10}, {0, 0, 1, 1});
  renderer->AddOverlayPass([](nw::Renderer& r) { r.FillRect({100, 50, 10, 10}, {1, 0, 0, 1}); });
  // Pixel (0, 0) of the result is screen pixel (95, 45), so (4, 4) is screen (99, 49), just before
  // the red square, and (15, 5) is screen (110, 50), the first column after it.
  const nw::Image part = renderer->CaptureScreen(nw::Rect{95.0f, 45.0f, 20.9f, 10.5f});
  EXPECT_EQ(part.width, 20);  // sizes round toward zero
  EXPECT_EQ(part.height, 10);
  ASSERT_EQ(part.bytes.size(), 20u * 10u * 3u);
  EXPECT_EQ(part.At(4, 4), kBlue);
  EXPECT_EQ(part.At(5, 5), kRed);   // screen (100, 50)
  EXPECT_EQ(part.At(14, 9), kRed);  // screen (109, 54)
  EXPECT_EQ(part.At(15, 5), kBlue);

  // Only the part on the screen comes back: 1136 - 1100 = 36 columns and 640 - 600 = 40 rows.
  const nw::Image edge = renderer->CaptureScreen(nw::Rect{1100, 600, 100, 100});
  EXPECT_EQ(edge.width, 36);
  EXPECT_EQ(edge.height, 40);
  EXPECT_TRUE(renderer->CaptureScreen(nw::Rect{2000, 0, 10, 10}).Empty());
  const nw::Image full = renderer->CaptureScreen();
  EXPECT_EQ(full.width, 1136);
  EXPECT_EQ(full.height, 640);
}

TEST_F(RenderTest, CameraCaptureLeavesTheOverlaysOut) {
  auto* cam = MakeCamera({0, 0, -10}, {0, 1, 0, 1});
  renderer->AddOverlayPass([](nw::Renderer& r) { r.FillRect({0, 0, 1136, 640}, {1, 0, 0, 1}); });
  EXPECT_EQ(renderer->CaptureScreen().At(10, 10), kRed);
  EXPECT_EQ(renderer->CaptureCamera(*cam).At(10, 10), kGreen);
}

TEST_F(RenderTest, PngRoundTripKeepsEveryPixel) {
  MakeCamera();
  MakeSprite("halves", {0, 0, 0});
  // Order 1 puts green over part of the blue half, so the cut below holds red, blue, green and
  // black pixels.
  MakeSprite("green", {0.7f, 0.2f, 0}, 1);
  const nw::Image shot = renderer->CaptureScreen(nw::Rect{300, 100, 500, 400});
  const fs::path file = TestAssets() / "shot.png";
  std::string error;
  ASSERT_TRUE(nw::SavePng(shot, file, &error)) << error;
  const nw::Image back = nw::LoadImageRgb(file, &error);
  ASSERT_EQ(back.width, shot.width) << error;
  ASSERT_EQ(back.height, shot.height);
  EXPECT_EQ(back.bytes, shot.bytes);
  // Overwrites; an unwritable place fails with a message instead of pretending.
  EXPECT_TRUE(nw::SavePng(shot, file, &error));
  EXPECT_FALSE(nw::SavePng(shot, TestAssets() / "no" / "such" / "dir" / "x.png", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(nw::SavePng(nw::Image{}, file, &error));
}

TEST_F(RenderTest, OverlayPassesRunInOrderAndCanBeRemoved) {
  MakeCamera();
  std::vector<int> ran;
  const auto top = renderer->AddOverlayPass(
      [&](nw::Renderer& r) {
        ran.push_back(2);
        r.FillRect({0, 0, 20, 20}, {0, 1, 0, 1});
      },
      10);
  // Declared before the callback, which captures it by reference: the id is assigned when
  // AddOverlayPass returns, and the callback reads it later, during the capture.
  nw::OverlayId self = 0;
  self = renderer->AddOverlayPass(
      [&](nw::Renderer& r) {
        ran.push_back(1);
        r.FillRect({0, 0, 40, 40}, {1, 0, 0, 1});
        r.RemoveOverlayPass(self);  // a one-shot pass
      },
      0);
  nw::Image shot = renderer->CaptureScreen();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(shot.At(5, 5), kGreen);  // the higher order draws over the lower
  EXPECT_EQ(shot.At(30, 30), kRed);
  ran.clear();
  shot = renderer->CaptureScreen();
  EXPECT_EQ(ran, (std::vector<int>{2}));
  EXPECT_EQ(shot.At(30, 30), kBlack);
  renderer->RemoveOverlayPass(top);
  renderer->RemoveOverlayPass(12345);  // unknown: nothing happens
  EXPECT_EQ(renderer->CaptureScreen().At(5, 5), kBlack);
}

TEST_F(RenderTest, PrimitivesAndClipping) {
  MakeCamera();
  const nw::Sprite* halves = renderer->FindSprite("halves");
  const nw::Sprite* white = renderer->FindSprite("white");
  renderer->AddOverlayPass([&](nw::Renderer& r) {
    r.DrawRect({100, 100, 50, 50}, {1, 1, 1, 1}, 3);
    r.DrawCircle({300, 300}, 20, {0, 0, 1, 1}, true);
    r.DrawCircle({400, 300}, 20, {0, 1, 0, 1}, false);
    r.DrawLine({500, 100}, {600, 100}, {1, 0, 0, 1});
    r.DrawSprite(*halves, {700, 100, 64, 64}, {1, 1, 1, 1}, true);  // mirrored: blue on the left
    r.PushClip({800, 100, 10, 10});
    r.FillRect({790, 90, 40, 40}, {1, 1, 1, 1});
    // Clips intersect instead of replacing one another, and an empty intersection must not count
    // as no clip: the red fill below covers the whole screen and would then spoil the probes of
    // the earlier shapes.
    r.PushClip({900, 0, 10, 10});  // no overlap with the outer clip: draws nothing
    r.FillRect({0, 0, 1136, 640}, {1, 0, 0, 1});
    r.PopClip();
    r.PopClip();
    // Borders of 4 texture pixels at scale 2 make corners of 8 screen pixels, so the probe at
    // (901, 401) hits a corner piece and (950, 425) the middle one.
    r.DrawSpriteSliced(*white, {900, 400, 100, 50}, {0, 1, 0, 1}, nw::SpriteBorder{4, 4, 4, 4}, 2);
  });
  const nw::Image s = renderer->CaptureScreen();
  EXPECT_EQ(s.At(101, 125), kWhite);  // outline edge
  EXPECT_EQ(s.At(125, 125), kBlack);  // hollow inside
  EXPECT_EQ(s.At(300, 300), kBlue);
  EXPECT_EQ(s.At(400, 300), kBlack);  // an outlined circle is hollow
  EXPECT_EQ(s.At(420, 300).g, 255);
  EXPECT_EQ(s.At(550, 100), kRed);
  EXPECT_EQ(s.At(710, 130), kBlue);
  EXPECT_EQ(s.At(755, 130), kRed);
  EXPECT_EQ(s.At(805, 105), kWhite);
  EXPECT_EQ(s.At(795, 95), kBlack);  // outside the clip
  EXPECT_EQ(s.At(815, 115), kBlack);
  EXPECT_EQ(s.At(905, 5), kBlack);
  EXPECT_EQ(s.At(950, 425), kGreen);
  EXPECT_EQ(s.At(901, 401), kGreen);
}

TEST_F(RenderTest, ASlicedSpriteAtFractionsOfAPixelLeavesNoSeamBetweenItsPieces) {
  MakeCamera();
  const nw::Sprite* white = renderer->FindSprite("white");
  // Scaled borders and a rectangle at fractions, as a panel inside a scaled canvas is drawn.
  const nw::Rect panel{290.4f, 170.6f, 555.3f, 295.7f};
  const auto id = renderer->AddOverlayPass([&](nw::Renderer& r) {
    r.DrawSpriteSliced(*white, panel, {1, 1, 1, 1}, nw::SpriteBorder{5, 5, 5, 5}, 7.3f);
  });
  const nw::Image s = renderer->CaptureScreen();
  renderer->RemoveOverlayPass(id);
  int holes = 0;
  // The panel spans 290.4 to 845.7 by 170.6 to 466.3, and the loop stays more than a pixel inside
  // it. Borders of 5 * 7.3 = 36.5 pixels put the joins at fractions too, such as x = 326.9; a gap
  // there would show the black background.
  for (int y = 172; y < 465; ++y)
    for (int x = 292; x < 844; ++x) holes += s.At(x, y) == kWhite ? 0 : 1;
  EXPECT_EQ(holes, 0);
}

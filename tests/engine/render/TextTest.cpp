#include "RenderFixture.h"
#include "nw/render/Text.h"

using namespace rendertest;

namespace {

// The pixels of `text` drawn white on black at the top-left.
nw::Image Rendered(nw::Renderer& r, const std::string& text, nw::TextStyle style = {}) {
  const auto id = r.AddOverlayPass([&](nw::Renderer& rr) { rr.DrawText(text, {10, 10}, style); });
  nw::Image img = r.CaptureScreen(nw::Rect{0, 0, 200, 100});
  r.RemoveOverlayPass(id);
  return img;
}

int Lit(const nw::Image& img) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) n += img.At(x, y) == kBlack ? 0 : 1;
  return n;
}

}  // namespace

TEST_F(RenderTest, FindsAChineseCapableSystemFont) {
  nw::TextRenderer& text = renderer->Text();
  ASSERT_TRUE(text.HasFont()) << "install fonts-wqy-microhei";
  EXPECT_EQ(text.FontFile().filename(), "wqy-microhei.ttc");
  EXPECT_TRUE(text.HasGlyph(U'中'));
  EXPECT_TRUE(text.HasGlyph(U'A'));
  EXPECT_FALSE(text.HasGlyph(U'\U0010FFFD'));
  // Search order: the preferred file wins over others; nothing found gives an empty path.
  EXPECT_EQ(nw::FindSystemFont({TestAssets() / "nowhere"}), fs::path());
}

TEST_F(RenderTest, ChineseGlyphsRenderAsThemselvesNotAsTheMissingBox) {
  const nw::Image zhong = Rendered(*renderer, "中");
  const nw::Image wen = Rendered(*renderer, "文");
  const nw::Image missing = Rendered(*renderer, "\U0010FFFD");
  EXPECT_GT(Lit(zhong), 20);
  EXPECT_GT(Lit(wen), 20);
  EXPECT_NE(zhong.bytes, missing.bytes);
  EXPECT_NE(wen.bytes, missing.bytes);
  EXPECT_NE(zhong.bytes, wen.bytes);
}

TEST_F(RenderTest, TextIsMeasuredAlignedAndWrapped) {
  nw::TextRenderer& text = renderer->Text();
  nw::TextStyle style;
  style.size = 20;
  const nw::Vec2 one = text.Measure("中", style);
  const nw::Vec2 two = text.Measure("中文", style);
  EXPECT_GT(one.x, 10);
  EXPECT_NEAR(two.x, 2 * one.x, 2);
  EXPECT_EQ(text.Measure("", style), (nw::Vec2{0, 0}));
  const nw::Vec2 lines = text.Measure("A\nB", style);
  EXPECT_GT(lines.y, 1.8f * one.y);

  style.wrapWidth = static_cast<int>(one.x * 3.5f);
  EXPECT_EQ(text.Lines("影子追着英雄跑", style).size(), 3u);  // 7 characters, 3 a line
  nw::TextStyle unwrapped = style;
  unwrapped.wrapWidth = 0;
  style.wrapWidth = static_cast<int>(text.Measure("coins and", unwrapped).x) + 1;
  EXPECT_EQ(text.Lines("coins and shadows", style), (std::vector<std::string>{"coins and", "shadows"}));

  style.wrapWidth = 0;
  style.align = nw::TextAlign::Right;
  style.valign = nw::TextVAlign::Bottom;
  const nw::Rect r = text.Draw("Score", {500, 300}, style);
  EXPECT_NEAR(r.x + r.w, 500, 1);
  EXPECT_NEAR(r.y + r.h, 300, 1);
  style.align = nw::TextAlign::Center;
  style.valign = nw::TextVAlign::Middle;
  const nw::Rect c = text.DrawInRect("Score", {100, 100, 200, 50}, style);
  EXPECT_NEAR(c.x + c.w / 2, 200, 1);
  EXPECT_NEAR(c.y + c.h / 2, 125, 1);
  // Zoomed: the same layout scaled about the box's centre (a box one zoom-th the size, laid out, mapped).
  style.zoom = 0.5f;
  const nw::Rect z = text.DrawInRect("Score", {100, 100, 200, 50}, style);
  EXPECT_NEAR(z.x + z.w / 2, 200, 1);
  EXPECT_NEAR(z.y + z.h / 2, 125, 1);
  EXPECT_NEAR(z.w, c.w / 2, 1);
  EXPECT_NEAR(z.h, c.h / 2, 1);
  style.zoom = 0;
  EXPECT_EQ(text.DrawInRect("Score", {100, 100, 200, 50}, style).w, 0);
}

TEST_F(RenderTest, OutlineShadowAndColourAreDrawn) {
  nw::TextStyle style;
  style.size = 32;
  style.color = {1, 1, 1, 1};
  style.outline = 2;
  style.outlineColor = {1, 0, 0, 1};
  const nw::Image img = Rendered(*renderer, "中", style);
  int red = 0, white = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      red += img.At(x, y) == kRed;
      white += img.At(x, y) == kWhite;
    }
  EXPECT_GT(red, 10);
  EXPECT_GT(white, 10);

  nw::TextStyle shadowed;
  shadowed.size = 32;
  shadowed.color = {0, 1, 0, 1};
  shadowed.shadow = true;
  shadowed.shadowOffset = {3, 3};
  shadowed.shadowColor = {0, 0, 1, 1};
  const nw::Image s = Rendered(*renderer, "中", shadowed);
  int blue = 0, green = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      blue += s.At(x, y) == kBlue;
      green += s.At(x, y) == kGreen;
    }
  EXPECT_GT(blue, 10);
  EXPECT_GT(green, 10);
  // Colour changes reuse the cached white line.
  const size_t cached = renderer->Text().CacheSize();
  shadowed.color = {1, 1, 0, 1};
  Rendered(*renderer, "中", shadowed);
  EXPECT_EQ(renderer->Text().CacheSize(), cached);
}

// A size's plain and outlined lines come from one open font whose outline is switched: whatever was
// rendered before, each looks and measures as it does on a font fresh for it.
TEST_F(RenderTest, PlainAndOutlinedLinesOfOneSizeLookAsTheyDoAlone) {
  nw::TextRenderer& text = renderer->Text();
  nw::TextStyle plain;
  plain.size = 30;
  nw::TextStyle outlined = plain;
  outlined.outline = 3;
  outlined.outlineColor = {1, 0, 0, 1};
  const std::string line = "Wy 影子";
  text.ClearCache();
  const nw::Vec2 measured = text.Measure(line, plain);
  const nw::Image alone = Rendered(*renderer, line, plain);
  text.ClearCache();
  const nw::Image outlinedAlone = Rendered(*renderer, line, outlined);
  ASSERT_NE(outlinedAlone.bytes, alone.bytes);
  for (int round = 0; round < 2; ++round) {
    text.ClearCache();
    EXPECT_EQ(Rendered(*renderer, line, plain).bytes, alone.bytes) << round;
    EXPECT_EQ(text.Measure(line, plain), measured) << round;
    text.ClearCache();
    EXPECT_EQ(Rendered(*renderer, line, outlined).bytes, outlinedAlone.bytes) << round;
  }
}

// A screen that ended leaves its sizes unasked for: they close, the ones still drawn stay, and a closed
// one measures the same when it comes back.
TEST_F(RenderTest, SizesNotAskedForAWhileCloseAndComeBackTheSame) {
  nw::TextRenderer& text = renderer->Text();
  nw::TextStyle gone, kept;
  gone.size = 41;
  kept.size = 23;
  const nw::Vec2 before = text.Measure("Nightfall 影子", gone);
  const size_t open = text.OpenSizes();
  for (uint64_t f = 0; f <= nw::TextRenderer::kIdleFontFrames + 64; ++f) {
    text.Measure("12", kept);
    text.NextFrame();
  }
  EXPECT_LT(text.OpenSizes(), open);
  EXPECT_GE(text.OpenSizes(), 1u);  // the one drawn
  EXPECT_EQ(text.Measure("Nightfall 影子", gone), before);
}

namespace {
int OpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}
}  // namespace

// Animated and rescaled text asks for ever new sizes over a session: they must not each hold the font
// file open, and a size closed to make room measures the same when it comes back.
TEST_F(RenderTest, ManyTextSizesHoldNoFilesAndReopenTheSame) {
  nw::TextRenderer& text = renderer->Text();
  ASSERT_TRUE(text.HasFont());
  nw::TextStyle style;
  style.size = 17;
  const nw::Vec2 before = text.Measure("Nightfall 影子", style);
  const int fds = OpenDescriptors();
  for (int size = 8; size < 208; ++size) {
    style.size = size;
    EXPECT_GT(text.Measure("Aa", style).x, 0) << "size " << size;
  }
  EXPECT_LE(OpenDescriptors(), fds);
  style.size = 17;
  EXPECT_EQ(text.Measure("Nightfall 影子", style), before);
}

TEST_F(RenderTest, LinesNotDrawnForAWhileLeaveTheCache) {
  // Over a long session screens close and counters move on: their lines must not stay until the
  // cache's budget is spent, while the lines on screen stay cached however long they are shown.
  nw::TextRenderer& text = renderer->Text();
  ASSERT_TRUE(text.HasFont());
  nw::TextStyle style;
  style.size = 30;
  for (int i = 0; i < 20; ++i) text.Draw("Coins " + std::to_string(i), {0, 0}, style);
  const auto id = renderer->AddOverlayPass([&](nw::Renderer& r) { r.DrawText("On screen", {0, 0}, style); });
  renderer->DrawFrame();
  const size_t bytesShown = text.CacheBytes();
  ASSERT_EQ(text.CacheSize(), 21u);
  for (uint64_t i = 0; i < nw::TextRenderer::kIdleFrames + 64; ++i) renderer->DrawFrame();
  EXPECT_EQ(text.CacheSize(), 1u) << "only the line still drawn";
  EXPECT_LT(text.CacheBytes(), bytesShown);
  renderer->RemoveOverlayPass(id);
  for (uint64_t i = 0; i < nw::TextRenderer::kIdleFrames + 64; ++i) renderer->DrawFrame();
  EXPECT_EQ(text.CacheSize(), 0u);
  EXPECT_EQ(text.CacheBytes(), 0u);
}

TEST_F(RenderTest, TheLineCacheKeepsToItsPixelBudget) {
  nw::TextRenderer& text = renderer->Text();
  ASSERT_TRUE(text.HasFont());
  nw::TextStyle style;
  style.size = 64;
  for (int i = 0; i < 200; ++i) text.Draw("Score " + std::to_string(100000 + i), {0, 0}, style);
  EXPECT_LE(text.CacheBytes(), size_t{4} << 20);
  EXPECT_LT(text.CacheSize(), 200u);
  // A line bigger than the whole budget still draws with its outline (both kept while drawn).
  style.size = 300;
  style.outline = 4;
  style.color = {1, 0, 0, 1};
  style.outlineColor = {0, 0, 1, 1};
  const auto id = renderer->AddOverlayPass([&](nw::Renderer& r) { r.DrawText("WWWWWWW", {0, 0}, style); });
  const nw::Image shot = renderer->CaptureScreen(nw::Rect{0, 0, 1136, 640});
  renderer->RemoveOverlayPass(id);
  int red = 0, blue = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      red += shot.At(x, y).r > 200 && shot.At(x, y).b < 50;
      blue += shot.At(x, y).b > 200 && shot.At(x, y).r < 50;
    }
  EXPECT_GT(red, 10000);
  EXPECT_GT(blue, 1000);
}

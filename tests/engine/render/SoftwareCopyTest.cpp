// On SDL's software renderer the module copies scaled sprites that cross the screen's edge, and mirrored
// ones, itself (only their visible part). The picture must be the one SDL draws: each case is drawn both
// ways and compared pixel for pixel.
#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "RenderFixture.h"

namespace rendertest {
namespace {

struct CopyCase {
  const char* name;
  SDL_Rect src;
  // In screen pixels; it may be fractional, start at negative positions or lie wholly off the
  // screen.
  SDL_FRect dst;
  // SDL_FLIP_ bits kept as an int, so that both flips can be or-ed together without a cast.
  int flip;
  SDL_Color tint;
  SDL_Rect clip;  ///< w == 0: none
};

// Googletest finds this by argument-dependent lookup and prints the case's name with a failure;
// without it the struct would be shown as raw bytes.
void PrintTo(const CopyCase& c, std::ostream* os) {
  *os << c.name;
}

// 40 x 24 texture pixels of every hue and alpha, so a wrong source pixel or blend shows.
const fs::path& NoisyPicture() {
  // The file is written on the first call and reused by the later cases in the same process.
  static const fs::path file = [] {
    const fs::path f = TestAssets() / "noisy.png";
    WritePng(f, 40, 24, [](int x, int y) -> SDL_Color {
      // Row 5 is clear throughout; every third row is opaque throughout.
      const int a = y == 5 || (x * 37 + y * 11) % 5 == 0 ? 0 : (x * 13 + y * 29) % 256;
      // Red grows by 6 a column and green by 10 a row, so a neighbouring source pixel has another
      // colour. The alpha mixes clear and translucent pixels within a row: in row 1, x = 1 gives
      // 48 % 5 = 3 and so alpha 13 + 29 = 42, while x = 2 gives 85 % 5 = 0 and so alpha 0.
      return {static_cast<Uint8>(x * 6), static_cast<Uint8>(y * 10), static_cast<Uint8>((x * y) % 256),
              static_cast<Uint8>(y % 3 == 0 ? 255 : a)};
    });
    return f;
  }();
  return file;
}

class SoftwareCopy : public RenderTest, public ::testing::WithParamInterface<CopyCase> {};

// Draws the case through overlay passes and captures the screen, then draws it again with plain
// SDL calls on a surface of the same size, and compares the two without any tolerance. Backdrop,
// tint, clip and flip must therefore be set up alike on both sides, or the test would fail for
// reasons unrelated to the copying.
TEST_P(SoftwareCopy, MatchesSdlsOwnCopy) {
  const CopyCase& c = GetParam();
  // The picture loaded by itself, and as an atlas page (whose scaled copies the renderer keeps).
  const nw::Texture* loaded = renderer->LoadTexture(NoisyPicture());
  ASSERT_NE(loaded, nullptr);
  WriteText(
      NoisyPicture().parent_path() / "noisy_atlas.json",
      R"({"texture": "noisy.png", "pixelsPerUnit": 16, "sprites": {"noisy_page": {"rect": [0, 0, 40, 24]}}})");
  // The atlas is loaded only if the renderer does not know the sprite's name yet.
  ASSERT_TRUE(renderer->FindSprite("noisy_page") ||
              renderer->LoadAtlas(NoisyPicture().parent_path() / "noisy_atlas.json"));
  const nw::Texture* page = renderer->FindSprite("noisy_page")->texture;
  const int w = renderer->ScreenWidth(), h = renderer->ScreenHeight();
  const nw::Color tint{c.tint.r / 255.0f, c.tint.g / 255.0f, c.tint.b / 255.0f, c.tint.a / 255.0f};
  // In bytes this is 51, 102, 153, the colour SDL's target is cleared to below; translucent pixels
  // blend over it, so the two must stay equal.
  const nw::Color backdrop{0.2f, 0.4f, 0.6f, 1};

  // The module's copies: each picture twice, the second time from what the first left.
  std::vector<nw::Image> ours;
  // The order matters to the failure message below, which names the pictures by index; the page
  // comes twice so that its third picture can be drawn from the copy kept by the second.
  for (const nw::Texture* texture : {loaded, page, page}) {
    ASSERT_NE(texture->SoftwarePixels(), nullptr) << "the offscreen renderer reads its textures' pixels";
    nw::Sprite sprite;
    sprite.texture = texture;
    sprite.rect = {static_cast<float>(c.src.x), static_cast<float>(c.src.y), static_cast<float>(c.src.w),
                   static_cast<float>(c.src.h)};
    // The callback refers to the sprite of this loop pass, so it has to be removed before the
    // iteration ends.
    const nw::OverlayId pass = renderer->AddOverlayPass([&](nw::Renderer& r) {
      // The backdrop is filled before the clip is pushed, so it covers the whole screen, as
      // SDL_RenderClear does on the other side.
      r.FillRect({0, 0, static_cast<float>(w), static_cast<float>(h)}, backdrop);
      if (c.clip.w > 0)
        r.PushClip({static_cast<float>(c.clip.x), static_cast<float>(c.clip.y), static_cast<float>(c.clip.w),
                    static_cast<float>(c.clip.h)});
      r.DrawSprite(sprite, {c.dst.x, c.dst.y, c.dst.w, c.dst.h}, tint, c.flip & SDL_FLIP_HORIZONTAL,
                   c.flip & SDL_FLIP_VERTICAL);
      if (c.clip.w > 0) r.PopClip();
    });
    ours.push_back(renderer->CaptureScreen());
    renderer->RemoveOverlayPass(pass);
  }

  // SDL's copy on its own software renderer.
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  // This renderer draws straight into the target surface, which is why the surface is freed only
  // after the renderer is destroyed.
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  SDL_Surface* picture = IMG_Load(NoisyPicture().string().c_str());
  ASSERT_TRUE(sdl && picture);
  SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, picture);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // Colour and alpha modulation do in SDL what the tint does in DrawSprite.
  SDL_SetTextureColorMod(t, c.tint.r, c.tint.g, c.tint.b);
  SDL_SetTextureAlphaMod(t, c.tint.a);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl, 51, 102, 153, 255);
  SDL_RenderClear(sdl);
  if (c.clip.w > 0) SDL_RenderSetClipRect(sdl, &c.clip);
  SDL_RenderCopyExF(sdl, t, &c.src, &c.dst, 0, nullptr, static_cast<SDL_RendererFlip>(c.flip));
  SDL_RenderSetClipRect(sdl, nullptr);
  nw::Image theirs;
  theirs.width = w;
  theirs.height = h;
  // Three bytes a pixel and no padding between rows, the layout of a captured image, so that At
  // reads both alike; the row pitch passed below is w * 3 for the same reason.
  theirs.bytes.resize(static_cast<size_t>(w) * h * 3);
  ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGB24, theirs.bytes.data(), w * 3), 0);
  SDL_DestroyTexture(t);
  SDL_FreeSurface(picture);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);

  for (size_t i = 0; i < ours.size(); ++i) {
    ASSERT_EQ(ours[i].bytes.size(), theirs.bytes.size());
    int differing = 0, firstX = -1, firstY = -1;
    // The count rises only where pixels differ, and the first difference in row order leaves its
    // position for the message.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (!(ours[i].At(x, y) == theirs.At(x, y)) && differing++ == 0) firstX = x, firstY = y;
    // Googletest evaluates the streamed message only when the check fails, so At is not called
    // with the initial -1, -1.
    EXPECT_EQ(differing, 0) << (i == 0   ? "loaded"
                                : i == 1 ? "atlas page"
                                         : "atlas page, kept")
                            << ": first at (" << firstX << ", " << firstY << "): ours "
                            << ours[i].At(firstX, firstY) << ", SDL's " << theirs.At(firstX, firstY);
  }
}

constexpr SDL_Color kPlain{255, 255, 255, 255};
// Changes each colour channel except blue and the alpha as well, while kFaded changes the alpha
// alone, to 217 / 255, or about 0.85.
constexpr SDL_Color kTinted{200, 120, 255, 160};
constexpr SDL_Color kFaded{255, 255, 255, 217};

// The cases combine enlarging and shrinking with screen edges, clips, tints and flips.
// LargerThanTheScreen spans -456 to 1592 by -245 to 1035, so all four sides are cut; the last two
// lie wholly off the screen and must leave the backdrop alone. The closing lambda makes each
// case's name part of its test's name, so names must be unique and keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoftwareCopy,
    ::testing::Values(
        CopyCase{
            "EnlargedAcrossTheLeftAndTopEdges", {0, 0, 40, 24}, {-37.6f, -20.2f, 213.3f, 128}, 0, kPlain, {}},
        CopyCase{"EnlargedAcrossTheRightAndBottomEdges",
                 {3, 2, 30, 20},
                 {1010.4f, 590.9f, 160, 107},
                 0,
                 kTinted,
                 {}},
        CopyCase{"LargerThanTheScreen", {0, 0, 40, 24}, {-456, -245, 2048, 1280}, 0, kPlain, {}},
        CopyCase{"EnlargedAcrossTheTopEdgeFaded", {2, 3, 32, 9}, {-51.3f, -30.7f, 243, 68}, 0, kFaded, {}},
        CopyCase{"ShrunkAcrossAnEdge", {0, 0, 40, 24}, {-9.5f, 300, 27, 13}, 0, kTinted, {}},
        CopyCase{"EnlargedAcrossAnEdgeInsideAClip",
                 {0, 0, 40, 24},
                 {-20, 100, 300, 180},
                 0,
                 kTinted,
                 {10, 120, 200, 90}},
        CopyCase{"EnlargedInside", {2, 1, 30, 20}, {100.8f, 50.3f, 160, 107}, 0, kPlain, {}},
        CopyCase{"ShrunkInside", {0, 0, 40, 24}, {400, 300, 27, 13}, 0, kPlain, {}},
        CopyCase{"EnlargedInsideTinted", {0, 0, 40, 24}, {300, 200, 91, 46}, 0, kTinted, {}},
        CopyCase{"EnlargedInsideFaded", {3, 2, 30, 20}, {300.6f, 200.2f, 114, 76}, 0, kFaded, {}},
        CopyCase{"EnlargedInsideTintedInsideAClipThatCutsIt",
                 {0, 0, 40, 24},
                 {300, 200, 91, 46},
                 0,
                 kTinted,
                 {320, 210, 40, 100}},
        CopyCase{"ShrunkInsideTinted", {0, 0, 40, 24}, {400, 300, 27, 13}, 0, kTinted, {}},
        CopyCase{"EnlargedInsideAClipThatCutsIt",
                 {0, 0, 40, 24},
                 {300, 200, 91, 46},
                 0,
                 kPlain,
                 {320, 210, 40, 100}},
        CopyCase{"EnlargedInsideAClipThatHoldsIt",
                 {0, 0, 40, 24},
                 {300, 200, 91, 46},
                 0,
                 kPlain,
                 {290, 190, 200, 100}},
        CopyCase{
            "MirroredInside", {4, 4, 32, 16}, {500.7f, 300.2f, 122, 61}, SDL_FLIP_HORIZONTAL, kPlain, {}},
        CopyCase{"MirroredUnscaled", {4, 4, 32, 16}, {500, 300, 32, 16}, SDL_FLIP_HORIZONTAL, kTinted, {}},
        CopyCase{"MirroredInsideTinted",
                 {4, 4, 32, 16},
                 {500.7f, 300.2f, 122, 61},
                 SDL_FLIP_HORIZONTAL,
                 kTinted,
                 {}},
        CopyCase{"MirroredAcrossTheLeftEdgeFaded",
                 {0, 0, 40, 24},
                 {-60.4f, 200, 152, 91},
                 SDL_FLIP_HORIZONTAL,
                 kFaded,
                 {}},
        CopyCase{"MirroredBothWaysTintedInsideAClip",
                 {0, 0, 40, 24},
                 {50, 50, 400, 240},
                 SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL,
                 kTinted,
                 {60, 70, 100, 30}},
        CopyCase{
            "UpsideDownAcrossAnEdge", {0, 0, 40, 24}, {1100, -30, 122, 91}, SDL_FLIP_VERTICAL, kTinted, {}},
        CopyCase{"MirroredBothWaysInsideAClip",
                 {0, 0, 40, 24},
                 {50, 50, 400, 240},
                 SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL,
                 kPlain,
                 {60, 70, 100, 30}},
        CopyCase{
            "MirroredOffTheScreen", {0, 0, 40, 24}, {2000, 100, 80, 48}, SDL_FLIP_HORIZONTAL, kPlain, {}},
        CopyCase{"NarrowerThanAPixel", {0, 0, 40, 24}, {-3, 10, 0.6f, 30}, SDL_FLIP_HORIZONTAL, kPlain, {}}),
    [](const ::testing::TestParamInfo<CopyCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rendertest

// The software renderer keeps scaled copies of atlas sprites: each source row scaled once, cut into runs
// of opaque (converted to the screen's ARGB order) and translucent pixels, clear ones left out. A kept
// row must hold exactly the pixels SDL's nearest scaling picks, and the budget must let go of the copies
// drawn least lately first.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "nw/render/Texture.h"
#include "render/ScaledCopies.h"

namespace rendertest {
namespace {

// An ABGR8888 picture of 20 × 6 pixels: every alpha class in every row, row 2 clear.
struct Picture {
  static constexpr int kW = 20, kH = 6;
  std::vector<Uint32> pixels;
  nw::Texture texture{nullptr, kW, kH};
  Picture() : pixels(kW * kH) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Uint32 alpha = y == 2 ? 0 : (x % 7 < 3 ? 255 : x % 7 == 3 ? 0 : 40 * (x % 7));
        pixels[y * kW + x] = (alpha << 24) | (static_cast<Uint32>(x * 12) << 16) |
                             (static_cast<Uint32>(y * 40) << 8) | static_cast<Uint32>(x + y);
      }
    texture.SetSoftwarePixels(pixels.data(), kW * 4, SDL_PIXELFORMAT_ABGR8888);
  }
};

TEST(ScaledCopies, KeptRowsHoldTheScaledPixelsInRuns) {
  for (const bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "as it is");
    Picture pic;
    nw::ScaledCopies copies;
    const SDL_Rect src{2, 1, 15, 4};
    const int dstW = 47, first = 5, count = 30;  // enlarged, its first columns off the screen
    nw::ScaledCopy* kept = copies.Make(pic.texture, src, dstW, mirrored, first, count);
    ASSERT_NE(kept, nullptr);
    const nw::NearestStep step(src.w, dstW);
    for (int row = 0; row < src.h; ++row) {
      int n = 0;
      const nw::ScaledCopy::Run* runs = kept->RowRuns(row, n);
      const Uint32* got = kept->RowPixels(row);
      std::vector<int> covered(count, 0);
      int end = -1;
      for (int i = 0; i < n; ++i) {
        EXPECT_GT(runs[i].start, end) << "runs are in order, apart, and never empty (row " << row << ")";
        EXPECT_GT(runs[i].length, 0);
        end = runs[i].start + runs[i].length - 1;
        for (int c = runs[i].start; c < runs[i].start + runs[i].length; ++c) {
          ASSERT_LT(c, count);
          covered[c] = runs[i].opaque ? 1 : 2;
        }
      }
      for (int c = 0; c < count; ++c) {
        const int i = mirrored ? dstW - 1 - (first + c) : first + c;
        const Uint32 p = pic.pixels[(src.y + row) * Picture::kW + src.x + step.At(i)];
        const Uint32 alpha = p >> 24;
        SCOPED_TRACE(testing::Message() << "row " << row << ", column " << c);
        if (alpha == 0) {
          EXPECT_EQ(covered[c], 0) << "a clear pixel is in no run";
        } else if (alpha == 255) {
          EXPECT_EQ(covered[c], 1);
          EXPECT_EQ(got[c], 0xFF000000u | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
        } else {
          EXPECT_EQ(covered[c], 2);
          EXPECT_EQ(got[c], p) << "a translucent pixel stays as the texture has it, for the blend";
        }
      }
    }
    // The same copy serves any part of its columns, and nothing wider, of another scale or the other way.
    EXPECT_EQ(copies.Find(pic.texture, src, dstW, mirrored, first + 3, count - 10), kept);
    EXPECT_EQ(copies.Find(pic.texture, src, dstW, mirrored, first - 1, count), nullptr);
    EXPECT_EQ(copies.Find(pic.texture, src, dstW + 1, mirrored, first, count), nullptr);
    EXPECT_EQ(copies.Find(pic.texture, {2, 1, 15, 5}, dstW, mirrored, first, count), nullptr);
    EXPECT_EQ(copies.Find(pic.texture, src, dstW, !mirrored, first, count), nullptr);
  }
}

TEST(ScaledCopies, TheBudgetLetsGoOfTheCopiesDrawnLeastLatelyAndIdleOnesGo) {
  Picture pic;
  nw::ScaledCopies copies;
  // Four copies of a quarter of the budget each (source rows × kept columns).
  const int count = static_cast<int>(nw::ScaledCopies::kBudget / 4 / Picture::kH);
  auto src = [](int i) { return SDL_Rect{0, 0, Picture::kW - i, Picture::kH}; };
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(copies.Make(pic.texture, src(i), count, false, 0, count), nullptr);
    copies.NextFrame();
  }
  ASSERT_NE(copies.Find(pic.texture, src(0), count, false, 0, count),
            nullptr);  // drawn again: now the latest
  copies.NextFrame();
  ASSERT_NE(copies.Make(pic.texture, src(4), count, false, 0, count), nullptr);
  EXPECT_EQ(copies.Find(pic.texture, src(1), count, false, 0, count), nullptr)
      << "the least lately drawn went";
  for (int i : {0, 2, 3, 4})
    EXPECT_NE(copies.Find(pic.texture, src(i), count, false, 0, count), nullptr) << i;
  // Copies left undrawn for long go by themselves.
  for (uint64_t f = 0; f < nw::ScaledCopies::kIdleFrames + 64; ++f) {
    copies.NextFrame();
    ASSERT_NE(copies.Find(pic.texture, src(4), count, false, 0, count), nullptr);
  }
  for (int i : {0, 2, 3}) EXPECT_EQ(copies.Find(pic.texture, src(i), count, false, 0, count), nullptr) << i;
  EXPECT_EQ(copies.Make(pic.texture, src(5), static_cast<int>(nw::ScaledCopies::kBudget), false, 0,
                        static_cast<int>(nw::ScaledCopies::kBudget)),
            nullptr)
      << "a copy larger than the whole budget is not kept";
}

}  // namespace
}  // namespace rendertest

#pragma once
// Scaled copies the software renderer draws frame after frame (the backdrops, the platforms' tiles, the
// hero's frames): each source row scaled once to the copy's visible columns and cut into runs, opaque
// runs already in the screen's format. A frame then copies the opaque runs, skips the clear pixels and
// blends only the translucent runs, instead of looking up and converting every pixel again. Only
// copies of pictures that never change (atlas pages) are kept, within a budget of pixels.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/DrawCommand.h"

namespace nw {

/// One kept scaled copy: columns [first, first + count) of `src` scaled to `dstW` columns, mirrored or not.
class ScaledCopy {
 public:
  struct Run {
    int start;  ///< column within the copy's kept columns
    int length;
    bool opaque;  ///< of full alpha, in the screen's format; otherwise translucent, the texture's own pixels
  };

  ScaledCopy(const Texture& texture, const SDL_Rect& src, int dstW, bool mirrored, int first, int count);

  bool Holds(const Texture& texture, const SDL_Rect& src, int dstW, bool mirrored, int first,
             int count) const {
    return texture_ == &texture && SDL_RectEquals(&src_, &src) && dstW_ == dstW && mirrored_ == mirrored &&
           first_ <= first && first + count <= first_ + count_;
  }
  int First() const { return first_; }
  size_t Pixels() const { return static_cast<size_t>(src_.h) * static_cast<size_t>(count_); }
  uint64_t lastUse = 0;

  /// Source row `row` (from the top of `src`) scaled: its pixels, and its runs (clear pixels are in none).
  const Uint32* RowPixels(int row) const { return pixels_.get() + static_cast<size_t>(row) * count_; }
  const Run* RowRuns(int row, int& n) {
    Rows& r = rows_[static_cast<size_t>(row)];
    if (r.begin < 0) Prepare(row);
    n = r.begin < 0 ? 0 : r.count;
    return runs_.data() + std::max(r.begin, 0);
  }

  /// Row `row` as a tint of `modulation` (r, g, b, a from the high byte down) makes it before it is mixed
  /// in (SDL's modulated blend: colour and alpha modulated, colour premultiplied by that alpha), in the
  /// screen's order, valid where the row's runs are. Worked out again only when the tint changes.
  const Uint32* TintedRow(int row, Uint32 modulation);

 private:
  struct Rows {
    int begin = -1;  ///< into runs_; -1 until the row is first drawn
    int count = 0;
    bool tinted = false;  ///< tinted_ holds the row for `modulation`
    Uint32 modulation = 0;
  };
  void Prepare(int row);

  const Texture* texture_;
  SDL_Rect src_;
  int dstW_;
  bool mirrored_;
  int first_, count_;
  // Rows are scaled when first drawn; the pages of rows never shown are never touched.
  std::unique_ptr<Uint32[]> pixels_;
  std::unique_ptr<Uint32[]> tinted_;  ///< made when first drawn tinted
  std::vector<Rows> rows_;
  std::vector<Run> runs_;
};

class ScaledCopies {
 public:
  /// Pixels kept at most (about 4 MB): the level's backdrops and the sprites on the screen fit.
  static constexpr size_t kBudget = size_t{1} << 20;
  static constexpr size_t kMostCopies = 256;
  /// Copies not drawn for this many drawn frames are let go (a scene's backdrops once it ended).
  static constexpr uint64_t kIdleFrames = 120;

  /// Counts a drawn frame: copies not drawn for longest go first when the budget is spent, and now and
  /// then those idle for long go.
  void NextFrame();
  /// The kept copy holding columns [first, first + count) of `src` scaled to `dstW` (`mirrored`: from
  /// right to left), or nullptr.
  ScaledCopy* Find(const Texture& texture, const SDL_Rect& src, int dstW, bool mirrored, int first,
                   int count);
  /// A new kept copy of exactly those columns, making room within the budget; nullptr when it
  /// cannot fit.
  ScaledCopy* Make(const Texture& texture, const SDL_Rect& src, int dstW, bool mirrored, int first,
                   int count);

 private:
  std::vector<std::unique_ptr<ScaledCopy>> copies_;
  size_t pixels_ = 0;
  uint64_t frame_ = 1;
};

}  // namespace nw

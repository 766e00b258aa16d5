/*
 * Keeps nearest-scaled copies of texture parts, so that drawing can reuse them row by row. Asking
 * a ScaledCopy for a row's runs makes that row through Prepare the first time, and TintedRow
 * builds a tinted version on top of those runs. ScaledCopies owns the copies and counts their
 * pixels against a budget: Find stamps a copy with the current frame, and Make and NextFrame use
 * these stamps to choose which copies go.
 */
#include "render/ScaledCopies.h"

#include <algorithm>

namespace nw {

// The pixels are allocated but not cleared, and no row is scaled yet. A row's pixels mean nothing
// until Prepare has set its begin to 0 or more. Only the texture's address is kept, so the texture
// must outlive the copy.
ScaledCopy::ScaledCopy(const Texture& texture, const SDL_Rect& src, int dstW, bool mirrored, int first,
                       int count)
    : texture_(&texture),
      src_(src),
      dstW_(dstW),
      mirrored_(mirrored),
      first_(first),
      count_(count),
      pixels_(new Uint32[static_cast<size_t>(src.h) * static_cast<size_t>(count)]),
      rows_(static_cast<size_t>(src.h)) {}

// The runs of all rows share runs_, in the order the rows were first asked for, so a row keeps an
// index and not a pointer. Preparing another row may move runs_, which ends the life of a pointer
// got earlier from RowRuns.
void ScaledCopy::Prepare(int row) {
  Rows& r = rows_[static_cast<size_t>(row)];
  r.begin = static_cast<int>(runs_.size());
  r.count = 0;
  // A page that could not be loaded again draws nothing, and the row is tried again next time.
  const auto* pixels = static_cast<const Uint8*>(texture_->SoftwarePixels());
  if (!pixels) {
    r.begin = -1;
    return;
  }
  // The source pixel of each destination column as SDL's nearest scaling picks it.
  const NearestStep step(src_.w, dstW_);
  const auto* in =
      reinterpret_cast<const Uint32*>(pixels + static_cast<size_t>(src_.y + row) * texture_->SoftwarePitch());
  Uint32* out = pixels_.get() + static_cast<size_t>(row) * count_;
  int start = -1;
  bool opaque = false;
  auto close = [&](int end) {
    if (start >= 0) runs_.push_back({start, end - start, opaque});
    start = -1;
  };
  for (int c = 0; c < count_; ++c) {
    // Mirroring counts the columns from the right edge of the full scaled width: with dstW_ 10 and
    // first_ 2, column 0 takes step.At(7).
    const Uint32 p = in[src_.x + step.At(mirrored_ ? dstW_ - 1 - (first_ + c) : first_ + c)];
    const Uint32 alpha = p >> 24;
    // A clear pixel leaves the screen as it was, whichever blend and tint draw it.
    if (alpha == 0) {
      out[c] = p;
      close(c);
      continue;
    }
    const bool solid = alpha == SDL_ALPHA_OPAQUE;
    // Swaps red and blue for opaque pixels: 0xFF332211 becomes 0xFF112233.
    out[c] = solid ? 0xFF000000u | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF) : p;
    // A run holds one kind of pixel only: alphas 255, 255, 128, 0, 255 give an opaque run of two,
    // a translucent run of one and, past the gap, an opaque run of one.
    if (start >= 0 && solid != opaque) close(c);
    if (start < 0) {
      start = c;
      opaque = solid;
    }
  }
  // A run that reaches the last column has no later pixel to close it.
  close(count_);
  r.count = static_cast<int>(runs_.size()) - r.begin;
}

const Uint32* ScaledCopy::TintedRow(int row, Uint32 modulation) {
  int n = 0;
  const Run* runs = RowRuns(row, n);
  Rows& r = rows_[static_cast<size_t>(row)];
  if (!tinted_) tinted_.reset(new Uint32[Pixels()]);
  Uint32* out = tinted_.get() + static_cast<size_t>(row) * count_;
  if (r.tinted && r.modulation == modulation) return out;
  const Uint32 mr = modulation >> 24, mg = (modulation >> 16) & 0xFF, mb = (modulation >> 8) & 0xFF,
               ma = modulation & 0xFF;
  const Uint32* in = RowPixels(row);
  for (int i = 0; i < n; ++i) {
    // Opaque runs are held in the screen's order, translucent ones in the texture's.
    const int redShift = runs[i].opaque ? 16 : 0, blueShift = runs[i].opaque ? 0 : 16;
    for (int c = runs[i].start; c < runs[i].start + runs[i].length; ++c) {
      const Uint32 p = in[c];
      // With pixel alpha 128 and tint alpha 128, a is 64; a red of 200 under a full red tint then
      // premultiplies to 50.
      const Uint32 a = ((p >> 24) * ma) / 255;
      Uint32 red = (((p >> redShift) & 0xFF) * mr) / 255, green = (((p >> 8) & 0xFF) * mg) / 255,
             blue = (((p >> blueShift) & 0xFF) * mb) / 255;
      if (a < 255) {
        red = (red * a) / 255;
        green = (green * a) / 255;
        blue = (blue * a) / 255;
      }
      out[c] = (a << 24) | (red << 16) | (green << 8) | blue;
    }
  }
  r.tinted = r.begin >= 0;  // a row not made yet is tinted once it is
  r.modulation = modulation;
  return out;
}

void ScaledCopies::NextFrame() {
  // The sweep runs on every 64th frame only, so a copy may stay past kIdleFrames: at frame 128 one
  // last used at 7 goes, while one last used at 8 waits for frame 192.
  if (++frame_ % 64 != 0) return;
  std::erase_if(copies_, [&](const std::unique_ptr<ScaledCopy>& c) {
    if (c->lastUse + kIdleFrames >= frame_) return false;
    pixels_ -= c->Pixels();
    return true;
  });
}

// The copy found may hold more columns than asked for, so its rows start at First() and not
// necessarily at `first`.
ScaledCopy* ScaledCopies::Find(const Texture& texture, const SDL_Rect& src, int dstW, bool mirrored,
                               int first, int count) {
  for (const auto& c : copies_)
    if (c->Holds(texture, src, dstW, mirrored, first, count)) {
      c->lastUse = frame_;
      return c.get();
    }
  return nullptr;
}

ScaledCopy* ScaledCopies::Make(const Texture& texture, const SDL_Rect& src, int dstW, bool mirrored,
                               int first, int count) {
  const size_t pixels = static_cast<size_t>(src.h) * static_cast<size_t>(count);
  // A copy larger than the whole budget is refused before the loop, which would otherwise throw
  // out every other copy in vain.
  if (src.h <= 0 || count <= 0 || pixels > kBudget) return nullptr;
  while (!copies_.empty() && (pixels_ + pixels > kBudget || copies_.size() >= kMostCopies)) {
    // Removing a copy destroys it, so pointers to it from Find or an earlier Make end here.
    // Pointers to the other copies stay good, since only their owners move within the vector.
    auto oldest = std::min_element(copies_.begin(), copies_.end(),
                                   [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
    pixels_ -= (*oldest)->Pixels();
    std::swap(*oldest, copies_.back());
    copies_.pop_back();
  }
  copies_.push_back(std::make_unique<ScaledCopy>(texture, src, dstW, mirrored, first, count));
  pixels_ += pixels;
  copies_.back()->lastUse = frame_;
  return copies_.back().get();
}

}  // namespace nw

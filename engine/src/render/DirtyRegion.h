#pragma once
// The parts of the screen a frame must redraw, in tiles of 16 × 16 pixels, handed out as rectangles
// that do not overlap.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace nw {

class DirtyRegion {
 public:
  static constexpr int kTile = 16;

  /// A clean region over a screen of `width` × `height` pixels.
  void Reset(int width, int height);
  /// Every tile `rect` touches must be redrawn (`rect` may reach past the screen).
  void Mark(const SDL_Rect& rect);
  /// Every tile `other` marks (a region over the same screen).
  void Mark(const DirtyRegion& other);
  /// Every tile.
  void MarkAll();
  /// No tile `other` marks (a region over the same screen).
  void Unmark(const DirtyRegion& other);
  /// Unmarks the marked tiles `rect` touches, handing each run of them along a tile row to `each` as a
  /// rectangle on the screen.
  template <class F>
  void Take(const SDL_Rect& rect, F&& each) {
    int x0, y0, x1, y1;
    if (marked_ == 0 || !Span(rect, x0, y0, x1, y1)) return;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1;) {
        if (!tiles_[static_cast<size_t>(y) * columns_ + x]) {
          ++x;
          continue;
        }
        const int start = x;
        for (; x <= x1 && tiles_[static_cast<size_t>(y) * columns_ + x]; ++x) {
          tiles_[static_cast<size_t>(y) * columns_ + x] = 0;
          --marked_;
        }
        rectsDone_ = false;
        const int left = start * kTile, top = y * kTile;
        each(SDL_Rect{left, top, std::min(x * kTile, width_) - left, std::min(kTile, height_ - top)});
      }
  }
  /// Whether any tile `rect` touches is marked.
  bool AnyMarked(const SDL_Rect& rect) const;
  /// How many tiles are marked, and how many there are.
  int MarkedCount() const { return marked_; }
  int TileCount() const { return static_cast<int>(tiles_.size()); }
  /// The screen's size given to Reset.
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The marked tiles as rectangles on the screen (runs along each tile row, joined with the same run of
  /// the row above), for as long as nothing is marked.
  const std::vector<SDL_Rect>& Rects();

 private:
  /// The tile columns and rows `rect` touches; false when it misses the screen.
  bool Span(const SDL_Rect& rect, int& x0, int& y0, int& x1, int& y1) const;

  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  int marked_ = 0;
  std::vector<uint8_t> tiles_;
  std::vector<SDL_Rect> rects_;
  bool rectsDone_ = false;
};

}  // namespace nw

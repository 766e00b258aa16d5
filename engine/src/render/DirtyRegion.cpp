/*
 * Keeps one byte per screen tile, a running count of the marked ones and a cached rectangle list.
 * Span turns a pixel rectangle into clamped tile ranges for marking and querying. Changing a tile
 * clears rectsDone_, so Rects rebuilds its list only when something changed. Reset must come
 * first, since it sizes the grid.
 */
#include "render/DirtyRegion.h"

#include <algorithm>

namespace nw {

void DirtyRegion::Reset(int width, int height) {
  width_ = width;
  height_ = height;
  // Rounds up so that a partial tile at the edge counts: 100 pixels give (100 + 15) / 16 = 7
  // columns, the last one 4 pixels wide.
  columns_ = (width + kTile - 1) / kTile;
  rows_ = (height + kTile - 1) / kTile;
  tiles_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0);
  marked_ = 0;
  rects_.clear();
  rectsDone_ = true;
}

bool DirtyRegion::Span(const SDL_Rect& rect, int& x0, int& y0, int& x1, int& y1) const {
  if (rect.w <= 0 || rect.h <= 0) return false;
  const int left = std::max(rect.x, 0), top = std::max(rect.y, 0);
  const int right = std::min(rect.x + rect.w, width_), bottom = std::min(rect.y + rect.h, height_);
  if (left >= right || top >= bottom) return false;
  x0 = left / kTile;
  y0 = top / kTile;
  // right is exclusive, so the last pixel covered is right - 1: a rectangle ending at 32 stops in
  // column 1, not 2.
  x1 = (right - 1) / kTile;
  y1 = (bottom - 1) / kTile;
  return true;
}

void DirtyRegion::Mark(const SDL_Rect& rect) {
  int x0, y0, x1, y1;
  if (!Span(rect, x0, y0, x1, y1)) return;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      uint8_t& t = tiles_[static_cast<size_t>(y) * columns_ + x];
      if (!t) {
        t = 1;
        ++marked_;
        rectsDone_ = false;
      }
    }
}

void DirtyRegion::Mark(const DirtyRegion& other) {
  // Grids of different sizes cannot be matched tile by tile, so everything is redrawn; Unmark
  // clears nothing in that case, which likewise errs towards redrawing.
  if (other.tiles_.size() != tiles_.size()) {
    MarkAll();
    return;
  }
  for (size_t i = 0; i < tiles_.size(); ++i)
    if (other.tiles_[i] && !tiles_[i]) {
      tiles_[i] = 1;
      ++marked_;
      rectsDone_ = false;
    }
}

void DirtyRegion::MarkAll() {
  if (marked_ == TileCount()) return;
  std::fill(tiles_.begin(), tiles_.end(), uint8_t{1});
  marked_ = TileCount();
  rectsDone_ = false;
}

void DirtyRegion::Unmark(const DirtyRegion& other) {
  if (other.tiles_.size() != tiles_.size()) return;
  for (size_t i = 0; i < tiles_.size(); ++i)
    if (other.tiles_[i] && tiles_[i]) {
      tiles_[i] = 0;
      --marked_;
      rectsDone_ = false;
    }
}

bool DirtyRegion::AnyMarked(const SDL_Rect& rect) const {
  int x0, y0, x1, y1;
  if (!Span(rect, x0, y0, x1, y1)) return false;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (tiles_[static_cast<size_t>(y) * columns_ + x]) return true;
  return false;
}

const std::vector<SDL_Rect>& DirtyRegion::Rects() {
  if (rectsDone_) return rects_;
  rects_.clear();
  for (int y = 0; y < rows_; ++y) {
    const size_t rowStart = rects_.size();
    const int top = y * kTile, h = std::min(kTile, height_ - top);
    for (int x = 0; x < columns_;) {
      if (!tiles_[static_cast<size_t>(y) * columns_ + x]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < columns_ && tiles_[static_cast<size_t>(y) * columns_ + end]) ++end;
      const int left = x * kTile, w = std::min(end * kTile, width_) - left;
      bool joined = false;
      for (size_t i = 0; i < rowStart; ++i) {
        SDL_Rect& r = rects_[i];
        // Only a rectangle from an earlier row with the same left edge and width, ending exactly
        // at this row's top, may grow. Columns 2 to 4 marked in rows 0 and 1 give {32, 0, 48, 16},
        // whose h then becomes 32.
        if (r.x == left && r.w == w && r.y + r.h == top) {
          r.h += h;
          joined = true;
          break;
        }
      }
      if (!joined) rects_.push_back({left, top, w, h});
      x = end;
    }
  }
  rectsDone_ = true;
  return rects_;
}

}  // namespace nw

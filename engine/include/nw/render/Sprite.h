#pragma once
// A named sprite: a rectangle of an atlas texture with a pivot and a pixel density.
// (Contract shared by rendering, animation and UI; the render module owns and may extend it.)
#include <string>

#include "nw/core/Math.h"

namespace nw {

class Texture;  // render-module GPU texture

/// Nine-slice insets of a sprite, in texture pixels (all 0 when the sprite is not sliced).
struct SpriteBorder {
  float left = 0, top = 0, right = 0, bottom = 0;
  /// Whether any inset is set.
  bool IsEmpty() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
};

struct Sprite {
  std::string name;
  const Texture* texture = nullptr;
  Rect rect;                 ///< in texture pixels, origin top-left
  Vec2 pivot{0.5f, 0.5f};    ///< normalised, (0, 0) = bottom-left of the rect
  float pixelsPerUnit = 48;  ///< texture pixels per world unit
  SpriteBorder border;       ///< nine-slice insets (atlas "border": [left, top, right, bottom])
  /// Size in world units.
  Vec2 WorldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
};

}  // namespace nw

#pragma once
// One copy of a texture the world pass makes: what to draw, where it lands, and whether it looks the
// same as another copy. The world pass gathers a frame's copies first, so on SDL's software renderer it
// can redraw only where they differ from the last frame's.
#include <SDL.h>

#include <cstdint>

#include "nw/render/Texture.h"

namespace nw {

// SDL's nearest scaling, shared by all its software blitters: destination pixel i of n reads source
// pixel (inc / 2 + i * inc) >> 16 of m, with inc = (m << 16) / n.
struct NearestStep {
  uint32_t inc;
  NearestStep(int m, int n) : inc((static_cast<uint32_t>(m) << 16) / static_cast<uint32_t>(n)) {}
  int At(int i) const { return static_cast<int>((inc / 2 + static_cast<uint32_t>(i) * inc) >> 16); }
};

struct DrawCommand {
  const Texture* texture = nullptr;
  SDL_Rect src{};
  SDL_FRect dst{};
  double angle = 0;  ///< degrees clockwise on the screen
  SDL_FPoint center{};
  int flip = 0;                                ///< SDL_RendererFlip bits
  uint8_t r = 255, g = 255, b = 255, a = 255;  ///< the texture's colour and alpha modulation
  // Draw order: the sprite renderer's sort keys, then the copy's place among its own copies.
  int queue = 0;
  int order = 0;
  uint64_t serial = 0;
  int part = 0;
  SDL_Rect bounds{};   ///< the screen pixels the copy may change (empty: none)
  bool kept = false;   ///< its texture's pixels never change (an atlas page or its silhouette)
  bool clips = false;  ///< drawn inside a clip it changes exactly the pixels it would change unclipped

  bool Unrotated() const { return angle == 0; }

  /// Whether `o` comes later in the draw order.
  bool Before(const DrawCommand& o) const {
    if (queue != o.queue) return queue < o.queue;
    if (order != o.order) return order < o.order;
    if (serial != o.serial) return serial < o.serial;
    return part < o.part;
  }
  bool SamePlace(const DrawCommand& o) const {
    return queue == o.queue && order == o.order && serial == o.serial && part == o.part;
  }

  /// Whether drawing `o` instead changes no pixel. An unrotated copy lands on whole pixels (SDL truncates
  /// its rectangle), so only those count; a turned one depends on every figure.
  bool SamePicture(const DrawCommand& o) const {
    if (texture != o.texture || !kept || !o.kept || flip != o.flip || r != o.r || g != o.g || b != o.b ||
        a != o.a || !SDL_RectEquals(&src, &o.src) || Unrotated() != o.Unrotated())
      return false;
    if (Unrotated())
      return static_cast<int>(dst.x) == static_cast<int>(o.dst.x) &&
             static_cast<int>(dst.y) == static_cast<int>(o.dst.y) &&
             static_cast<int>(dst.w) == static_cast<int>(o.dst.w) &&
             static_cast<int>(dst.h) == static_cast<int>(o.dst.h) && SDL_RectEquals(&bounds, &o.bounds);
    return dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w && dst.h == o.dst.h && angle == o.angle &&
           center.x == o.center.x && center.y == o.center.y;
  }
};

}  // namespace nw

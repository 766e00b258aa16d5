// The drawing half of the Renderer: world sprites and the screen-space primitives.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "nw/core/GameObject.h"
#include "nw/render/Camera.h"
#include "nw/render/Renderer.h"
#include "nw/render/SpriteRenderer.h"
#include "render/DrawCommand.h"
#include "render/ScaledCopies.h"
#include "render/SpriteAtlases.h"
#include "render/WorldPass.h"

namespace nw {

namespace {

// SDL's blend of a premultiplied source colour over a target pixel (ARGB8888), integer for integer.
inline Uint32 OverPremultiplied(Uint32 srcR, Uint32 srcG, Uint32 srcB, Uint32 srcA, Uint32 d) {
  const Uint32 dstR = srcR + ((255 - srcA) * ((d >> 16) & 0xFF)) / 255;
  const Uint32 dstG = srcG + ((255 - srcA) * ((d >> 8) & 0xFF)) / 255;
  const Uint32 dstB = srcB + ((255 - srcA) * (d & 0xFF)) / 255;
  const Uint32 dstA = srcA + ((255 - srcA) * (d >> 24)) / 255;
  return (dstA << 24) | (dstR << 16) | (dstG << 8) | dstB;
}

Uint8 Channel(float v) {
  return static_cast<Uint8>(Clamp01(v) * 255 + 0.5f);
}

void SetDrawColor(SDL_Renderer* r, Color c) {
  SDL_SetRenderDrawColor(r, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
}

void Tint(SDL_Texture* t, Color c) {
  SDL_SetTextureColorMod(t, Channel(c.r), Channel(c.g), Channel(c.b));
  SDL_SetTextureAlphaMod(t, Channel(c.a));
}

SDL_Rect SourceRect(const Rect& r) {
  return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
}

SDL_FRect ToFRect(const Rect& r) {
  return {r.x, r.y, r.w, r.h};
}

// A surface of `format` at least w x h, kept: it grows to the largest visible part asked for (at most
// the screen), so after the first frames nothing is allocated.
// The screen pixels a copy may change, clipped to the screen: its whole-pixel rectangle (as SDL truncates
// it), or for a turned copy the square that holds it turned any way about its centre; one pixel more
// on each side.
SDL_Rect CommandBounds(const DrawCommand& c, int screenW, int screenH) {
  const float most =
      std::max({std::fabs(c.dst.x), std::fabs(c.dst.y), std::fabs(c.dst.w), std::fabs(c.dst.h)});
  if (!(most < 1e6f)) return {0, 0, screenW, screenH};  // beyond any screen, or not a number
  SDL_Rect b;
  if (c.Unrotated()) {
    b = {static_cast<int>(c.dst.x) - 1, static_cast<int>(c.dst.y) - 1, static_cast<int>(c.dst.w) + 2,
         static_cast<int>(c.dst.h) + 2};
  } else {
    const float cx = c.dst.x + c.center.x, cy = c.dst.y + c.center.y;
    const float rx = std::max(c.center.x, c.dst.w - c.center.x),
                ry = std::max(c.center.y, c.dst.h - c.center.y);
    const float reach = std::sqrt(rx * rx + ry * ry) + 2;
    b = {static_cast<int>(std::floor(cx - reach)), static_cast<int>(std::floor(cy - reach)),
         static_cast<int>(std::ceil(2 * reach)) + 1, static_cast<int>(std::ceil(2 * reach)) + 1};
  }
  const SDL_Rect screen{0, 0, screenW, screenH};
  SDL_Rect out{};
  if (!SDL_IntersectRect(&b, &screen, &out)) return {};
  return out;
}

SDL_Surface* Scratch(SDL_Surface*& kept, int w, int h, Uint32 format) {
  if (kept && (kept->format->format != format || kept->w < w || kept->h < h)) {
    w = std::max(w, kept->w);
    h = std::max(h, kept->h);
    SDL_FreeSurface(kept);
    kept = nullptr;
  }
  if (!kept) kept = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
  return kept;
}

}  // namespace

void Renderer::Copy(const Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                    const SDL_FPoint* center, int flip) {
  if (angle == 0 && surface_ && texture.SoftwarePixels() && CopyVisiblePart(texture, src, dst, flip)) return;
  if (angle == 0 && flip == 0)
    SDL_RenderCopyF(renderer_, texture.Native(), &src, &dst);
  else
    SDL_RenderCopyExF(renderer_, texture.Native(), &src, &dst, angle, center,
                      static_cast<SDL_RendererFlip>(flip));
}

void Renderer::MapColumns(const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect& vis, bool flipX) {
  const NearestStep step(src.w, dst.w);
  columns_.resize(static_cast<size_t>(surface_->w));  // a screen's width, kept from the first call
  for (int c = 0; c < vis.w; ++c) {
    const int i = vis.x - dst.x + c;
    columns_[static_cast<size_t>(c)] = src.x + step.At(flipX ? dst.w - 1 - i : i);
  }
}

namespace {

// What the scaled blends below share: the visible rows of the copy `dst` of `src` (upside down with
// `flipY`; `columns` mirror it sideways), skipping rows that a later copy covers. An enlarged copy repeats
// source rows, so a scaled row is gathered once; a clear one is skipped and, untinted, an opaque one
// converted once and copied; `blend(row, out, width)` mixes the rest from the texture's own pixels.
template <class Blend>
void BlendScaledRows(SDL_Surface& target, const WorldPass& world, const Texture& texture, const int* columns,
                     Uint32* row, const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect& vis, bool flipY,
                     bool untinted, const Blend& blend) {
  const NearestStep stepY(src.h, dst.h);
  const auto* pixels = static_cast<const Uint8*>(texture.SoftwarePixels());
  const int pitch = texture.SoftwarePitch();
  auto* base = static_cast<Uint8*>(target.pixels);
  int lastRow = -1;
  bool opaque = false, clear = false;
  for (int r = 0; r < vis.h; ++r) {
    if (world.Hidden(vis.y + r)) continue;
    const int j = vis.y - dst.y + r;
    const int sy = src.y + stepY.At(flipY ? dst.h - 1 - j : j);
    auto* out = reinterpret_cast<Uint32*>(base + static_cast<size_t>(vis.y + r) * target.pitch) + vis.x;
    if (sy != lastRow) {
      lastRow = sy;
      const auto* in = reinterpret_cast<const Uint32*>(pixels + static_cast<size_t>(sy) * pitch);
      Uint32 all = 0xFFFFFFFFu, any = 0;
      for (int c = 0; c < vis.w; ++c) {
        const Uint32 p = in[columns[c]];
        row[c] = p;
        all &= p;
        any |= p;
      }
      opaque = untinted && (all >> 24) == SDL_ALPHA_OPAQUE;
      clear = (any >> 24) == 0;
      if (opaque)
        for (int c = 0; c < vis.w; ++c) {
          const Uint32 p = row[c];
          row[c] = 0xFF000000u | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
        }
    }
    if (clear) continue;
    if (opaque) {
      std::memcpy(out, row, static_cast<size_t>(vis.w) * 4);
      continue;
    }
    blend(row, out, vis.w);
  }
}

// The same rows drawn from a kept scaled copy: runs of full alpha through `blend.Opaque` (pixels already
// in the screen's format), translucent ones through `blend` (the texture's own pixels).
template <class Blend>
void BlendKeptRows(SDL_Surface& target, const WorldPass& world, ScaledCopy& kept, const SDL_Rect& src,
                   const SDL_Rect& dst, const SDL_Rect& vis, const Blend& blend) {
  const NearestStep stepY(src.h, dst.h);
  auto* base = static_cast<Uint8*>(target.pixels);
  const int from = vis.x - dst.x - kept.First(), to = from + vis.w;
  for (int r = 0; r < vis.h; ++r) {
    if (world.Hidden(vis.y + r)) continue;
    const int sy = stepY.At(vis.y - dst.y + r);
    auto* out = reinterpret_cast<Uint32*>(base + static_cast<size_t>(vis.y + r) * target.pitch) + vis.x;
    const Uint32* in = kept.RowPixels(sy);
    int n = 0;
    const ScaledCopy::Run* runs = kept.RowRuns(sy, n);
    for (int i = 0; i < n; ++i) {
      const int s = std::max(runs[i].start, from), e = std::min(runs[i].start + runs[i].length, to);
      if (s >= e) continue;
      if (runs[i].opaque)
        blend.Opaque(in + s, out + (s - from), e - s);
      else
        blend(in + s, out + (s - from), e - s);
    }
  }
}

// The same from a kept copy's rows as a tint makes them (ScaledCopy::TintedRow), mixed in as SDL's
// modulated blend does: premultiplied colour plus the screen's weighted by what the alpha leaves.
void BlendKeptTintedRows(SDL_Surface& target, const WorldPass& world, ScaledCopy& kept, const SDL_Rect& src,
                         const SDL_Rect& dst, const SDL_Rect& vis, bool flipY, Uint32 modulation) {
  const NearestStep stepY(src.h, dst.h);
  auto* base = static_cast<Uint8*>(target.pixels);
  const int from = vis.x - dst.x - kept.First(), to = from + vis.w;
  for (int r = 0; r < vis.h; ++r) {
    if (world.Hidden(vis.y + r)) continue;
    const int j = vis.y - dst.y + r;
    const int sy = stepY.At(flipY ? dst.h - 1 - j : j);
    auto* out = reinterpret_cast<Uint32*>(base + static_cast<size_t>(vis.y + r) * target.pitch) + vis.x;
    const Uint32* in = kept.TintedRow(sy, modulation);
    int n = 0;
    const ScaledCopy::Run* runs = kept.RowRuns(sy, n);
    for (int i = 0; i < n; ++i) {
      const int s = std::max(runs[i].start, from), e = std::min(runs[i].start + runs[i].length, to);
      for (int c = s; c < e; ++c) {
        const Uint32 p = in[c];
        const Uint32 srcA = p >> 24;
        Uint32& o = out[c - from];
        if (srcA == 0) continue;  // the target stays, as in SDL's arithmetic
        if (srcA == 255) {
          o = p;
          continue;
        }
        o = OverPremultiplied((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, srcA, o);
      }
    }
  }
}

// An untinted copy's pixels of full alpha replace the screen's.
struct CopiesOpaque {
  static void Opaque(const Uint32* row, Uint32* out, int width) {
    std::memcpy(out, row, static_cast<size_t>(width) * 4);
  }
};

// BlitRGBtoBGRPixelAlpha (SDL_blit_A.c): SDL's blit of an untinted ABGR8888 copy onto the ARGB8888
// target, after it scaled a copy across the edge into a temporary surface.
struct BlendPixelAlpha : CopiesOpaque {
  void operator()(const Uint32* row, Uint32* out, int width) const {
    for (int c = 0; c < width; ++c) {
      Uint32 s = row[c];
      const Uint32 alpha = s >> 24;
      if (!alpha) continue;
      Uint32 s1 = s & 0xff00ff;
      s1 = (s1 >> 16) | (s1 << 16);
      s &= 0xff00;
      if (alpha == SDL_ALPHA_OPAQUE) {
        out[c] = 0xff000000 | s | s1;
        continue;
      }
      Uint32 d = out[c];
      Uint32 dalpha = d >> 24;
      Uint32 d1 = d & 0xff00ff;
      d1 = (d1 + ((s1 - d1) * alpha >> 8)) & 0xff00ff;
      d &= 0xff00;
      d = (d + ((s - d) * alpha >> 8)) & 0xff00;
      dalpha = alpha + (dalpha * (alpha ^ 0xFF) >> 8);
      out[c] = d1 | d | (dalpha << 24);
    }
  }
};

// SDL_Blit_ABGR8888_ARGB8888_Blend_Scale (SDL_blit_auto.c): SDL's scaled blit of an untinted copy inside
// the target.
struct BlendScaledPixels : CopiesOpaque {
  void operator()(const Uint32* row, Uint32* out, int width) const {
    for (int c = 0; c < width; ++c) {
      const Uint32 p = row[c];
      const Uint32 srcA = p >> 24;
      if (srcA == 0) continue;  // premultiplied to nothing: the target stays
      Uint32 srcR = p & 0xFF, srcG = (p >> 8) & 0xFF, srcB = (p >> 16) & 0xFF;
      if (srcA == 255) {
        out[c] = 0xFF000000u | (srcR << 16) | (srcG << 8) | srcB;
        continue;
      }
      srcR = (srcR * srcA) / 255;
      srcG = (srcG * srcA) / 255;
      srcB = (srcB * srcA) / 255;
      out[c] = OverPremultiplied(srcR, srcG, srcB, srcA, out[c]);
    }
  }
};

// SDL_Blit_ABGR8888_ARGB8888_Modulate_Blend_Scale (SDL_blit_auto.c): the same for a tinted copy. (Kept
// copies are tinted once per row instead, BlendKeptTintedRows.)
struct BlendModulatedPixels {
  Uint32 r, g, b, a;
  void operator()(const Uint32* row, Uint32* out, int width) const {
    for (int c = 0; c < width; ++c) {
      const Uint32 p = row[c];
      const Uint32 srcA = ((p >> 24) * a) / 255;
      if (srcA == 0) continue;  // the target stays, as in SDL's arithmetic
      Uint32 srcR = ((p & 0xFF) * r) / 255, srcG = (((p >> 8) & 0xFF) * g) / 255,
             srcB = (((p >> 16) & 0xFF) * b) / 255;
      if (srcA < 255) {
        srcR = (srcR * srcA) / 255;
        srcG = (srcG * srcA) / 255;
        srcB = (srcB * srcA) / 255;
      }
      out[c] = OverPremultiplied(srcR, srcG, srcB, srcA, out[c]);
    }
  }
  Uint32 Modulation() const { return (r << 24) | (g << 16) | (b << 8) | a; }
};

}  // namespace

ScaledCopy* Renderer::KeptScaledCopy(const Texture& texture, const SDL_Rect& src, const SDL_Rect& dst,
                                     const SDL_Rect& vis, bool mirrored) {
  // Only copies of pictures that never change are kept (the atlas pages, in the world and the overlays).
  WorldPass& pass = *world_;
  if (pass.current >= 0 ? !pass.commands[static_cast<size_t>(pass.current)].kept : !atlases_->Owns(&texture))
    return nullptr;
  const int first = vis.x - dst.x;
  if (ScaledCopy* kept = pass.scaled.Find(texture, src, dst.w, mirrored, first, vis.w)) return kept;
  // A new one holds the copy's whole visible width, not the part a partial redraw asks for.
  const SDL_Rect screen{0, 0, surface_->w, surface_->h};
  SDL_Rect visible;
  if (!SDL_IntersectRect(&dst, &screen, &visible) || visible.x != vis.x || visible.w != vis.w) return nullptr;
  return pass.scaled.Make(texture, src, dst.w, mirrored, first, vis.w);
}

template <class Blend>
void Renderer::BlendScaled(const Texture& texture, const SDL_Rect& src, const SDL_Rect& dst,
                           const SDL_Rect& vis, int flip, bool untinted, const Blend& blend) {
  const bool flipX = flip & SDL_FLIP_HORIZONTAL, flipY = flip & SDL_FLIP_VERTICAL;
  if (ScaledCopy* kept = KeptScaledCopy(texture, src, dst, vis, flipX)) {
    if constexpr (std::is_same_v<Blend, BlendModulatedPixels>) {
      BlendKeptTintedRows(*surface_, *world_, *kept, src, dst, vis, flipY, blend.Modulation());
      return;
    } else if (!flipY) {
      BlendKeptRows(*surface_, *world_, *kept, src, dst, vis, blend);
      return;
    }
  }
  MapColumns(src, dst, vis, flipX);
  row_.resize(static_cast<size_t>(surface_->w));  // a screen's width, kept from the first call
  BlendScaledRows(*surface_, *world_, texture, columns_.data(), row_.data(), src, dst, vis, flipY, untinted,
                  blend);
}

// SDL's software renderer scales a copy that crosses the edge of its target into a temporary surface of
// the whole destination size, then blits that; a mirrored copy it scales, converts and mirrors into two
// more. Per frame that is megabytes allocated, cleared and filled for pixels mostly never shown. This
// makes the same picture from only the visible pixels: the same source pixel for each destination
// pixel, then the same blit with the same blending as SDL's last step.
bool Renderer::CopyVisiblePart(const Texture& texture, SDL_Rect src, const SDL_FRect& fdst, int flip) {
  SDL_Texture* t = texture.Native();
  const Uint32 format = texture.SoftwareFormat();
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
  if (!t || SDL_GetTextureBlendMode(t, &blend) != 0 || blend != SDL_BLENDMODE_BLEND ||
      SDL_GetTextureScaleMode(t, &scaleMode) != 0 || scaleMode != SDL_ScaleModeNearest ||
      SDL_GetRenderTarget(renderer_) != nullptr)
    return false;
  const SDL_Rect whole{0, 0, texture.Width(), texture.Height()};
  if (!SDL_IntersectRect(&src, &whole, &src)) return true;  // SDL draws nothing either
  const int sw = surface_->w, sh = surface_->h;
  if (flip == 0) {
    const SDL_FRect screen{0, 0, static_cast<float>(sw), static_cast<float>(sh)};
    if (!SDL_HasIntersectionF(&fdst, &screen)) return true;
  }
  const SDL_Rect dst{static_cast<int>(fdst.x), static_cast<int>(fdst.y), static_cast<int>(fdst.w),
                     static_cast<int>(fdst.h)};
  // Unscaled copies SDL draws without temporary surfaces, and it blits scaled ones inside the target
  // directly (below, the same arithmetic for the untinted ones).
  const bool inside = dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= sw && dst.y + dst.h <= sh;
  if (flip == 0 && src.w == dst.w && src.h == dst.h) return false;
  if (dst.w <= 0 || dst.h <= 0) return true;
  // SDL converts a mirrored copy to ARGB8888 before its last blit; a plain one keeps the texture's format.
  const Uint32 scratchFormat = flip ? static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888) : format;
  const bool swapRB = scratchFormat != format;
  if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) return false;

  SDL_Rect clip{0, 0, sw, sh};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect c;
    SDL_RenderGetClipRect(renderer_, &c);
    const SDL_Rect screen{0, 0, sw, sh};
    if (!SDL_IntersectRect(&c, &screen, &clip)) return true;
  }
  SDL_Rect vis;
  if (!SDL_IntersectRect(&dst, &clip, &vis)) return true;
  Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
  SDL_GetTextureColorMod(t, &cr, &cg, &cb);
  SDL_GetTextureAlphaMod(t, &ca);
  // Draw in order with what SDL still has queued.
  SDL_RenderFlush(renderer_);
  const bool abgrOnArgb =
      !flip && format == SDL_PIXELFORMAT_ABGR8888 && surface_->format->format == SDL_PIXELFORMAT_ARGB8888;
  const bool plain = abgrOnArgb && (cr & cg & cb & ca) == 255;
  if (!flip && inside) {
    // SDL clips a scaled blit with rounding of its own; only an unclipped one is taken over, or the
    // part of one the world pass redraws (which must match the whole copy's pixels).
    if (!abgrOnArgb || (!SDL_RectEquals(&vis, &dst) && !regionClip_)) return false;
    if (plain)
      BlendScaled(texture, src, dst, vis, 0, true, BlendScaledPixels{});
    else
      BlendScaled(texture, src, dst, vis, 0, false, BlendModulatedPixels{cr, cg, cb, ca});
    return true;
  }
  if (plain) {
    BlendScaled(texture, src, dst, vis, 0, true, BlendPixelAlpha{});
    return true;
  }
  if (abgrOnArgb) {
    // SDL blits the tinted temporary surface with SDL_Blit_ABGR8888_ARGB8888_Modulate_Blend, the same
    // arithmetic as its scaled blit inside the target.
    BlendScaled(texture, src, dst, vis, 0, false, BlendModulatedPixels{cr, cg, cb, ca});
    return true;
  }
  if (flip && format == SDL_PIXELFORMAT_ABGR8888 && surface_->format->format == SDL_PIXELFORMAT_ARGB8888 &&
      (cr & cg & cb & ca) != 255) {
    // A tinted mirrored one SDL blits, converted to ARGB8888 and mirrored, with
    // SDL_Blit_ARGB8888_ARGB8888_Modulate_Blend: the same arithmetic again.
    BlendScaled(texture, src, dst, vis, flip, false, BlendModulatedPixels{cr, cg, cb, ca});
    return true;
  }
  SDL_Surface* scratch = Scratch(flip ? scratchArgb_ : scratch_, vis.w, vis.h, scratchFormat);
  if (!scratch) return false;

  const NearestStep stepY(src.h, dst.h);
  const bool flipY = flip & SDL_FLIP_VERTICAL;
  MapColumns(src, dst, vis, flip & SDL_FLIP_HORIZONTAL);
  const auto* pixels = static_cast<const Uint8*>(texture.SoftwarePixels());
  const int pitch = texture.SoftwarePitch();
  auto* scratchPixels = static_cast<Uint8*>(scratch->pixels);
  int lastRow = -1;
  for (int r = 0; r < vis.h; ++r) {
    const int j = vis.y - dst.y + r;
    const int sy = src.y + stepY.At(flipY ? dst.h - 1 - j : j);
    auto* out = reinterpret_cast<Uint32*>(scratchPixels + static_cast<size_t>(r) * scratch->pitch);
    if (sy == lastRow) {  // an enlarged copy repeats source rows
      std::memcpy(out, scratchPixels + static_cast<size_t>(r - 1) * scratch->pitch,
                  static_cast<size_t>(vis.w) * 4);
      continue;
    }
    lastRow = sy;
    const auto* in = reinterpret_cast<const Uint32*>(pixels + static_cast<size_t>(sy) * pitch);
    if (swapRB) {
      for (int c = 0; c < vis.w; ++c) {
        const Uint32 p = in[columns_[static_cast<size_t>(c)]];
        out[c] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
      }
    } else {
      for (int c = 0; c < vis.w; ++c) out[c] = in[columns_[static_cast<size_t>(c)]];
    }
  }
  SDL_SetSurfaceColorMod(scratch, cr, cg, cb);
  SDL_SetSurfaceAlphaMod(scratch, ca);
  SDL_SetSurfaceBlendMode(scratch, blend);
  SDL_SetClipRect(surface_, nullptr);
  SDL_Rect from{0, 0, vis.w, vis.h}, to = vis;
  SDL_BlitSurface(scratch, &from, surface_, &to);
  return true;
}

void Renderer::AddCommands(const SpriteRenderer& sr, const Camera& camera) {
  const Sprite& sp = *sr.sprite_;
  if (!sp.texture || !sp.texture->Native()) return;
  const Color tint = sr._Color;
  if (tint.a <= 0) return;
  const GameObject& o = sr.Object();
  const Vec3 scale = o.LossyScale();
  const float k = camera.PixelsPerUnit() / sp.pixelsPerUnit;  // screen pixels per texture pixel
  const float w = sp.rect.w * k * std::fabs(scale.x), h = sp.rect.h * k * std::fabs(scale.y);
  if (w <= 0 || h <= 0) return;
  const Vec2 at = camera.WorldToScreen(o.Position());
  // Far enough off screen whatever the rotation: skip.
  const float reach = w + h;
  if (at.x + reach < 0 || at.y + reach < 0 || at.x - reach > config_.screenWidth ||
      at.y - reach > config_.screenHeight)
    return;
  const bool flipX = (scale.x < 0) != sr._FlipX;
  const bool flipY = scale.y < 0;
  // The pivot inside the destination rectangle (from its top-left), after mirroring.
  const float px = (flipX ? 1 - sp.pivot.x : sp.pivot.x) * w;
  const float py = (flipY ? sp.pivot.y : 1 - sp.pivot.y) * h;
  const SDL_FRect dst{at.x - px, at.y - py, w, h};
  const SDL_FPoint center{px, py};
  const SDL_Rect src = SourceRect(sp.rect);
  const double angle = -o.Rotation();  // world turns counter-clockwise, the screen's y points down
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);

  DrawCommand c;
  c.src = src;
  c.angle = angle;
  c.center = center;
  c.flip = flip;
  c.queue = sr._RenderQueue;
  c.order = sr._SortingOrder;
  c.serial = sr.drawSerial_;
  auto add = [&](const Texture* texture, const SDL_FRect& where, Color colour) {
    c.texture = texture;
    c.dst = where;
    c.r = Channel(colour.r);
    c.g = Channel(colour.g);
    c.b = Channel(colour.b);
    c.a = Channel(colour.a);
    c.kept = atlases_->Owns(texture);
    c.bounds = CommandBounds(c, config_.screenWidth, config_.screenHeight);
    c.clips = ClipsExactly(c);
    world_->commands.push_back(c);
    ++c.part;
  };
  if (sr.GetFloatProperty("_Outline") > 0) {
    if (const Texture* sil = Silhouette(*sp.texture)) {
      const Color oc = sr.GetColorProperty("_OutlineColor", Color::White());
      const float d = std::max(1.0f, sr.GetFloatProperty("_OutlineSize", 1)) * k;
      const float offsets[4][2] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}};
      for (const auto& off : offsets)
        add(sil, {dst.x + off[0], dst.y + off[1], dst.w, dst.h}, {oc.r, oc.g, oc.b, oc.a * tint.a});
    }
  }
  add(sp.texture, dst, tint);
}

void Renderer::Execute(const DrawCommand& c) {
  SDL_Texture* t = c.texture->Native();
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  Copy(*c.texture, c.src, c.dst, c.angle, &c.center, c.flip);
}

bool Renderer::ClipsExactly(const DrawCommand& c) const {
  if (!c.Unrotated() || !surface_) return false;  // SDL turns a whole copy, then blits it
  const int w = static_cast<int>(c.dst.w), h = static_cast<int>(c.dst.h);
  const bool scaled = w != c.src.w || h != c.src.h;
  if (!scaled && c.flip == 0) return true;  // SDL's unscaled blit clips pixel for pixel
  // Otherwise the module draws it itself (CopyVisiblePart), except a scaled copy inside the screen from
  // a texture of another format, which SDL blits scaled with a clip of its own rounding.
  const Uint32 format = c.texture->SoftwareFormat();
  SDL_Texture* t = c.texture->Native();
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
  if (!c.texture->SoftwarePixels() || !t || SDL_GetTextureBlendMode(t, &blend) != 0 ||
      blend != SDL_BLENDMODE_BLEND || SDL_GetTextureScaleMode(t, &scaleMode) != 0 ||
      scaleMode != SDL_ScaleModeNearest ||
      (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888))
    return false;
  const int x = static_cast<int>(c.dst.x), y = static_cast<int>(c.dst.y);
  const bool inside = x >= 0 && y >= 0 && x + w <= surface_->w && y + h <= surface_->h;
  const bool ours =
      format == SDL_PIXELFORMAT_ABGR8888 && surface_->format->format == SDL_PIXELFORMAT_ARGB8888;
  return c.flip != 0 || !inside || ours;
}

namespace {

// What an overlay item draws, as a 64-bit FNV-1a hash of its primitives' arguments.
inline void MixBytes(uint64_t& h, const void* bytes, size_t n) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < n; ++i) {
    h ^= b[i];
    h *= 1099511628211ull;
  }
}

template <class T>
void Mix(uint64_t& h, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  MixBytes(h, &value, sizeof value);
}

void Mix(uint64_t& h, std::string_view text) {
  const size_t n = text.size();
  MixBytes(h, &n, sizeof n);
  MixBytes(h, text.data(), n);
}

template <class Where>
void MixText(uint64_t& h, std::string_view text, const TextStyle& s, char kind, const Where& where) {
  Mix(h, kind);
  Mix(h, text);
  Mix(h, where);
  Mix(h, s.size);
  Mix(h, s.color);
  Mix(h, s.align);
  Mix(h, s.valign);
  Mix(h, s.outline);
  Mix(h, s.outlineColor);
  Mix(h, s.shadow);
  Mix(h, s.shadowOffset);
  Mix(h, s.shadowColor);
  Mix(h, s.lineSpacing);
  Mix(h, s.wrapWidth);
  Mix(h, s.zoom);
}

// The screen pixels SDL may change drawing `r` (at fractions of a pixel), one more on each side.
SDL_Rect Reach(Rect r, int screenW, int screenH) {
  if (!(r.w > 0) || !(r.h > 0)) return {};
  const float most = std::max({std::fabs(r.x), std::fabs(r.y), std::fabs(r.w), std::fabs(r.h)});
  if (!(most < 1e6f)) return {0, 0, screenW, screenH};  // beyond any screen, or not a number
  const int x0 = static_cast<int>(std::floor(r.x)) - 1, y0 = static_cast<int>(std::floor(r.y)) - 1;
  const int x1 = static_cast<int>(std::ceil(r.x + r.w)) + 1, y1 = static_cast<int>(std::ceil(r.y + r.h)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

template <class... T>
bool Renderer::BeforeDraw(Rect rect, const T&... values) {
  if (!surface_) return true;
  WorldPass& pass = *world_;
  const SDL_Rect reach = Reach(rect, surface_->w, surface_->h);
  if (pass.noting || pass.drawNoting) {
    (Mix(pass.signature, values), ...);
    Mix(pass.signature, reach);
    SDL_Rect in = reach;
    if (!clips_.empty()) {
      const SDL_Rect clip = Reach(clips_.back(), surface_->w, surface_->h);
      if (!SDL_IntersectRect(&reach, &clip, &in)) in = {};
    }
    if (in.w > 0 && in.h > 0) SDL_UnionRect(&pass.bounds, &in, &pass.bounds);
    if (pass.noting) return false;
  }
  if (reach.w <= 0) return true;
  // Drawn over the last frame's overlays before this frame's items: the world comes back first. After
  // them the frame is final below (unchanged items keep their pixels).
  if (pass.lazyRestore && !pass.itemsPlanned && !pass.inItem) TakeBack(reach);
  pass.drawnOver.Mark(reach);
  pass.changed.Mark(reach);
  if (!pass.inItem) {
    pass.unplanned.Mark(reach);
    pass.unplannedFrame.Mark(reach);
  }
  return true;
}

// The text renderer's blits (Renderer.cpp) note only where they draw.
template bool Renderer::BeforeDraw<>(Rect);

void Renderer::FillRect(Rect rect, Color color) {
  if (!renderer_ || rect.w <= 0 || rect.h <= 0) return;
  if (!BeforeDraw(rect, 'F', rect, color)) return;
  SetDrawColor(renderer_, color);
  const SDL_FRect r = ToFRect(rect);
  SDL_RenderFillRectF(renderer_, &r);
}

void Renderer::DrawRect(Rect rect, Color color, float thickness) {
  if (!renderer_ || rect.w <= 0 || rect.h <= 0) return;
  const float t = std::min({std::max(thickness, 1.0f), rect.w / 2, rect.h / 2});
  FillRect({rect.x, rect.y, rect.w, t}, color);
  FillRect({rect.x, rect.y + rect.h - t, rect.w, t}, color);
  FillRect({rect.x, rect.y + t, t, rect.h - 2 * t}, color);
  FillRect({rect.x + rect.w - t, rect.y + t, t, rect.h - 2 * t}, color);
}

void Renderer::DrawLine(Vec2 a, Vec2 b, Color color) {
  if (!renderer_) return;
  if (!BeforeDraw(
          {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x) + 1, std::fabs(b.y - a.y) + 1}, 'L',
          a, b, color))
    return;
  SetDrawColor(renderer_, color);
  SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
}

void Renderer::DrawCircle(Vec2 c, float radius, Color color, bool filled) {
  if (!renderer_ || radius <= 0) return;
  if (!BeforeDraw({c.x - radius, c.y - radius, 2 * radius + 1, 2 * radius + 1}, 'C', c, radius, color,
                  filled))
    return;
  SetDrawColor(renderer_, color);
  if (filled) {
    // One span per pixel row keeps blended edges from overlapping.
    const int top = static_cast<int>(std::floor(c.y - radius)),
              bottom = static_cast<int>(std::ceil(c.y + radius));
    for (int y = top; y < bottom; ++y) {
      const float dy = y + 0.5f - c.y;
      if (std::fabs(dy) > radius) continue;
      const float dx = std::sqrt(radius * radius - dy * dy);
      const SDL_FRect span{c.x - dx, static_cast<float>(y), 2 * dx, 1};
      SDL_RenderFillRectF(renderer_, &span);
    }
    return;
  }
  const int segments = std::clamp(static_cast<int>(radius * 0.75f) * 4, 16, 128);
  std::vector<SDL_FPoint> pts(segments + 1);
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * 3.14159265f * i / segments;
    pts[i] = {c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
  }
  SDL_RenderDrawLinesF(renderer_, pts.data(), static_cast<int>(pts.size()));
}

void Renderer::DrawSprite(const Sprite& sprite, Rect dst, Color tint, bool flipX, bool flipY) {
  if (!renderer_ || !sprite.texture || !sprite.texture->Native() || dst.w <= 0 || dst.h <= 0) return;
  const SDL_Rect src = SourceRect(sprite.rect);
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (!BeforeDraw(dst, 'S', sprite.texture, sprite.texture->Native(), src, dst, tint, flip)) return;
  const SDL_FRect d = ToFRect(dst);
  Tint(sprite.texture->Native(), tint);
  Copy(*sprite.texture, src, d, 0, nullptr, flip);
}

void Renderer::DrawSpriteSliced(const Sprite& sprite, Rect dst, Color tint, SpriteBorder border,
                                float borderScale) {
  if (!renderer_ || !sprite.texture || !sprite.texture->Native() || dst.w <= 0 || dst.h <= 0) return;
  const SpriteBorder b = border.IsEmpty() ? sprite.border : border;
  if (b.IsEmpty()) {
    DrawSprite(sprite, dst, tint);
    return;
  }
  if (!BeforeDraw(dst, '9', sprite.texture, sprite.texture->Native(), sprite.rect, b, borderScale, dst, tint))
    return;
  const Rect& s = sprite.rect;
  // Source columns and rows in texture pixels, destination ones in screen pixels; corners shrink
  // together when the destination is smaller than both borders.
  float dl = b.left * borderScale, dr = b.right * borderScale, dt = b.top * borderScale,
        db = b.bottom * borderScale;
  if (dl + dr > dst.w) {
    const float f = dst.w / (dl + dr);
    dl *= f;
    dr *= f;
  }
  if (dt + db > dst.h) {
    const float f = dst.h / (dt + db);
    dt *= f;
    db *= f;
  }
  const float sx[4] = {s.x, s.x + b.left, s.x + s.w - b.right, s.x + s.w};
  const float sy[4] = {s.y, s.y + b.top, s.y + s.h - b.bottom, s.y + s.h};
  // Whole-pixel edges: pieces placed at fractions would each be truncated on their own and leave a
  // one-pixel seam between them.
  const float dx[4] = {std::round(dst.x), std::round(dst.x + dl), std::round(dst.x + dst.w - dr),
                       std::round(dst.x + dst.w)};
  const float dy[4] = {std::round(dst.y), std::round(dst.y + dt), std::round(dst.y + dst.h - db),
                       std::round(dst.y + dst.h)};
  Tint(sprite.texture->Native(), tint);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const SDL_Rect src{static_cast<int>(sx[col]), static_cast<int>(sy[row]),
                         static_cast<int>(sx[col + 1] - sx[col]), static_cast<int>(sy[row + 1] - sy[row])};
      const SDL_FRect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      if (src.w <= 0 || src.h <= 0 || d.w <= 0 || d.h <= 0) continue;
      Copy(*sprite.texture, src, d, 0, nullptr, 0);
    }
}

void Renderer::DrawTexture(const Texture& texture, Rect src, Rect dst, Color tint) {
  if (!renderer_ || !texture.Native() || dst.w <= 0 || dst.h <= 0) return;
  const SDL_Rect s =
      src.w > 0 && src.h > 0 ? SourceRect(src) : SDL_Rect{0, 0, texture.Width(), texture.Height()};
  if (!BeforeDraw(dst, 'T', &texture, texture.Native(), s, dst, tint)) return;
  const SDL_FRect d = ToFRect(dst);
  Tint(texture.Native(), tint);
  Copy(texture, s, d, 0, nullptr, 0);
}

Rect Renderer::DrawText(std::string_view utf8, Vec2 anchor, const TextStyle& style) {
  if (world_->noting || world_->drawNoting) MixText(world_->signature, utf8, style, 'A', anchor);
  return text_->Draw(utf8, anchor, style);
}

Rect Renderer::DrawTextInRect(std::string_view utf8, Rect box, const TextStyle& style) {
  if (world_->noting || world_->drawNoting) MixText(world_->signature, utf8, style, 'B', box);
  return text_->DrawInRect(utf8, box, style);
}

TextRenderer& Renderer::Text() {
  return *text_;
}

void Renderer::PushClip(Rect rect) {
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    const float x0 = std::max(o.x, rect.x), y0 = std::max(o.y, rect.y);
    const float x1 = std::min(o.x + o.w, rect.x + rect.w), y1 = std::min(o.y + o.h, rect.y + rect.h);
    rect = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(rect);
  if (world_->noting || world_->drawNoting) Mix(world_->signature, rect);
  ApplyClip();
}

void Renderer::PopClip() {
  if (world_->noting || world_->drawNoting) Mix(world_->signature, 'P');
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void Renderer::ApplyClip() {
  if (!renderer_) return;
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& c = clips_.back();
  // An empty clip must still clip everything; SDL treats a zero-sized rectangle as "no clip".
  const SDL_Rect r{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                   std::max(1, static_cast<int>(std::lround(c.w))),
                   std::max(1, static_cast<int>(std::lround(c.h)))};
  const SDL_Rect offscreen{-10, -10, 1, 1};
  SDL_RenderSetClipRect(renderer_, c.w <= 0 || c.h <= 0 ? &offscreen : &r);
}

}  // namespace nw

// The drawing half of the Renderer: world sprites and the screen-space primitives.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "nw/core/GameObject.h"
#include "nw/render/Camera.h"
#include "nw/render/Renderer.h"
#include "nw/render/SpriteRenderer.h"

namespace nw {

namespace {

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

}  // namespace

void Renderer::DrawSpriteRenderer(const SpriteRenderer& sr, const Camera& camera) {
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

  if (sr.GetFloatProperty("_Outline") > 0) {
    if (const Texture* sil = Silhouette(*sp.texture)) {
      const Color oc = sr.GetColorProperty("_OutlineColor", Color::White());
      const float d = std::max(1.0f, sr.GetFloatProperty("_OutlineSize", 1)) * k;
      Tint(sil->Native(), {oc.r, oc.g, oc.b, oc.a * tint.a});
      const float offsets[4][2] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}};
      for (const auto& off : offsets) {
        const SDL_FRect od{dst.x + off[0], dst.y + off[1], dst.w, dst.h};
        SDL_RenderCopyExF(renderer_, sil->Native(), &src, &od, angle, &center,
                          static_cast<SDL_RendererFlip>(flip));
      }
    }
  }
  Tint(sp.texture->Native(), tint);
  // The plain copy is much cheaper on the software backend than the rotating one.
  if (angle == 0 && flip == 0)
    SDL_RenderCopyF(renderer_, sp.texture->Native(), &src, &dst);
  else
    SDL_RenderCopyExF(renderer_, sp.texture->Native(), &src, &dst, angle, &center,
                      static_cast<SDL_RendererFlip>(flip));
}

void Renderer::FillRect(Rect rect, Color color) {
  if (!renderer_ || rect.w <= 0 || rect.h <= 0) return;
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
  SetDrawColor(renderer_, color);
  SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
}

void Renderer::DrawCircle(Vec2 c, float radius, Color color, bool filled) {
  if (!renderer_ || radius <= 0) return;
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
  const SDL_FRect d = ToFRect(dst);
  Tint(sprite.texture->Native(), tint);
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, sprite.texture->Native(), &src, &d, 0, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
}

void Renderer::DrawSpriteSliced(const Sprite& sprite, Rect dst, Color tint, SpriteBorder border,
                                float borderScale) {
  if (!renderer_ || !sprite.texture || !sprite.texture->Native() || dst.w <= 0 || dst.h <= 0) return;
  const SpriteBorder b = border.IsEmpty() ? sprite.border : border;
  if (b.IsEmpty()) {
    DrawSprite(sprite, dst, tint);
    return;
  }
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
  const float dx[4] = {dst.x, dst.x + dl, dst.x + dst.w - dr, dst.x + dst.w};
  const float dy[4] = {dst.y, dst.y + dt, dst.y + dst.h - db, dst.y + dst.h};
  Tint(sprite.texture->Native(), tint);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const SDL_Rect src{static_cast<int>(sx[col]), static_cast<int>(sy[row]),
                         static_cast<int>(sx[col + 1] - sx[col]), static_cast<int>(sy[row + 1] - sy[row])};
      const SDL_FRect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      if (src.w <= 0 || src.h <= 0 || d.w <= 0 || d.h <= 0) continue;
      SDL_RenderCopyF(renderer_, sprite.texture->Native(), &src, &d);
    }
}

void Renderer::DrawTexture(const Texture& texture, Rect src, Rect dst, Color tint) {
  if (!renderer_ || !texture.Native() || dst.w <= 0 || dst.h <= 0) return;
  const SDL_Rect s =
      src.w > 0 && src.h > 0 ? SourceRect(src) : SDL_Rect{0, 0, texture.Width(), texture.Height()};
  const SDL_FRect d = ToFRect(dst);
  Tint(texture.Native(), tint);
  SDL_RenderCopyF(renderer_, texture.Native(), &s, &d);
}

Rect Renderer::DrawText(std::string_view utf8, Vec2 anchor, const TextStyle& style) {
  return text_->Draw(utf8, anchor, style);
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
  ApplyClip();
}

void Renderer::PopClip() {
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

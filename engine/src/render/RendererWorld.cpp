// The world pass of the Renderer: the sprites' copies in draw order, drawn whole, or on SDL's software
// renderer only where they differ from the copies of the kept picture.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "nw/render/Camera.h"
#include "nw/render/Renderer.h"
#include "nw/render/SpriteRenderer.h"
#include "render/WorldPass.h"

namespace nw {

namespace {

// Past this share of the screen's tiles a partial redraw saves too little over a whole one.
constexpr int kMostDirtyPercent = 60;
// While the whole world keeps changing (the camera moves), the picture is kept only every few frames:
// keeping it costs a screen's copy, and a still frame after those finds it soon enough.
constexpr int kKeepEveryBusyFrame = 4;

void CopyPixels(const SDL_Surface* from, SDL_Surface* to, const SDL_Rect& r) {
  for (int y = r.y; y < r.y + r.h; ++y)
    std::memcpy(
        static_cast<Uint8*>(to->pixels) + static_cast<size_t>(y) * to->pitch + static_cast<size_t>(r.x) * 4,
        static_cast<const Uint8*>(from->pixels) + static_cast<size_t>(y) * from->pitch +
            static_cast<size_t>(r.x) * 4,
        static_cast<size_t>(r.w) * 4);
}

}  // namespace

void Renderer::DrawWorld(const Camera& camera) {
  if (!renderer_) return;
  BeginDraw();
  drawList_.clear();
  for (const auto& h : sprites_)
    if (const SpriteRenderer* sr = h.Get(); sr && sr->sprite_ && sr->IsActiveAndEnabled())
      drawList_.push_back(sr);
  std::sort(drawList_.begin(), drawList_.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
    if (a->_RenderQueue != b->_RenderQueue) return a->_RenderQueue < b->_RenderQueue;
    if (a->_SortingOrder != b->_SortingOrder) return a->_SortingOrder < b->_SortingOrder;
    return a->drawSerial_ < b->drawSerial_;
  });
  WorldPass& pass = *world_;
  pass.scaled.NextFrame();
  pass.commands.clear();
  for (const SpriteRenderer* sr : drawList_) AddCommands(*sr, camera);
  if (surface_) CoverRows();

  const Color bg = camera.BackgroundColor();
  const Uint8 r = static_cast<Uint8>(Clamp01(bg.r) * 255 + 0.5f),
              g = static_cast<Uint8>(Clamp01(bg.g) * 255 + 0.5f),
              b = static_cast<Uint8>(Clamp01(bg.b) * 255 + 0.5f);
  SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
  // A picture is kept only of the software renderer's own surface.
  if (surface_ && !screen_ && SDL_GetRenderTarget(renderer_) == nullptr) {
    const Uint32 background = SDL_MapRGBA(surface_->format, r, g, b, 255);
    if (!pass.pictureValid || pass.background != background || !RedrawChanges()) {
      pass.background = background;
      RedrawAll();
    }
  } else {
    pass.pictureValid = false;
    SDL_RenderClear(renderer_);
    for (const DrawCommand& c : pass.commands) Execute(c);
  }
  std::swap(pass.drawn, pass.commands);
}

void Renderer::CoverRows() {
  WorldPass& pass = *world_;
  const int sw = surface_->w, sh = surface_->h;
  pass.rowCover.assign(static_cast<size_t>(sh), -1);
  for (size_t i = 0; i < pass.commands.size(); ++i) {
    const DrawCommand& c = pass.commands[i];
    // A copy hides what lies under a row only where it spans the whole row with pixels of full alpha:
    // every blend then writes its own colour, whatever was there.
    if (!c.kept || !c.Unrotated() || c.flip != 0 || c.a != 255 || !c.texture->SoftwarePixels()) continue;
    const int x = static_cast<int>(c.dst.x), y = static_cast<int>(c.dst.y), w = static_cast<int>(c.dst.w),
              h = static_cast<int>(c.dst.h);
    if (x > 0 || x + w < sw || w <= 0 || h <= 0 || y >= sh || y + h <= 0) continue;
    const Uint32 format = c.texture->SoftwareFormat();
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if ((format != SDL_PIXELFORMAT_ABGR8888 && format != SDL_PIXELFORMAT_ARGB8888) ||
        SDL_GetTextureBlendMode(c.texture->Native(), &blend) != 0 || blend != SDL_BLENDMODE_BLEND)
      continue;
    const std::vector<uint8_t>& opaque = OpaqueRows(*c.texture, c.src);
    const NearestStep stepY(c.src.h, h);
    for (int row = std::max(0, y); row < std::min(sh, y + h); ++row)
      if (opaque[static_cast<size_t>(stepY.At(row - y))])
        pass.rowCover[static_cast<size_t>(row)] = static_cast<int>(i);
  }
  pass.allCovered = std::find(pass.rowCover.begin(), pass.rowCover.end(), -1) == pass.rowCover.end();
}

const std::vector<uint8_t>& Renderer::OpaqueRows(const Texture& texture, const SDL_Rect& src) {
  for (const auto& o : world_->opaqueRows)
    if (o.texture == &texture && SDL_RectEquals(&o.src, &src)) return o.rows;
  WorldPass::OpaqueRows o{&texture, src, std::vector<uint8_t>(static_cast<size_t>(src.h), 0)};
  const auto* pixels = static_cast<const Uint8*>(texture.SoftwarePixels());
  for (int r = 0; r < src.h; ++r) {
    const auto* in =
        reinterpret_cast<const Uint32*>(pixels + static_cast<size_t>(src.y + r) * texture.SoftwarePitch()) +
        src.x;
    Uint32 all = 0xFFFFFFFFu;
    for (int c = 0; c < src.w; ++c) all &= in[c];
    o.rows[static_cast<size_t>(r)] = (all >> 24) == 255;
  }
  world_->opaqueRows.push_back(std::move(o));
  return world_->opaqueRows.back().rows;
}

bool Renderer::RedrawChanges() {
  WorldPass& pass = *world_;
  const std::vector<DrawCommand>& now = pass.commands;
  const std::vector<DrawCommand>& was = pass.drawn;
  DirtyRegion& region = pass.region;
  region.Reset(surface_->w, surface_->h);
  // Both lists are in draw order: walked side by side, a copy only in one of them, or a copy whose
  // picture changed, marks where it was and where it is.
  size_t i = 0, j = 0;
  while (i < now.size() || j < was.size()) {
    if (j == was.size() || (i < now.size() && now[i].Before(was[j]))) {
      region.Mark(now[i++].bounds);
    } else if (i == now.size() || !was[j].SamePlace(now[i])) {
      region.Mark(was[j++].bounds);
    } else {
      if (!now[i].SamePicture(was[j])) {
        region.Mark(now[i].bounds);
        region.Mark(was[j].bounds);
      }
      ++i;
      ++j;
    }
  }
  // A copy that cannot be drawn in part is redrawn whole wherever any of it is redrawn.
  for (int before = -1; before != region.MarkedCount();) {
    before = region.MarkedCount();
    for (const DrawCommand& c : now)
      if (!c.clips && region.AnyMarked(c.bounds)) region.Mark(c.bounds);
  }
  if (region.MarkedCount() * 100 > region.TileCount() * kMostDirtyPercent) {
    ++pass.busyFrames;
    return false;
  }
  pass.busyFrames = 0;

  // Where the overlays drew over the last frame the world picture comes back: inside DrawFrame only where
  // something is drawn over them (BeforeDraw, DrawItems), otherwise now. Elsewhere the frame still holds
  // it; what changed is drawn below.
  SDL_RenderFlush(renderer_);
  pass.pending.Mark(pass.drawnOver);
  pass.drawnOver.Reset(surface_->w, surface_->h);
  pass.pending.Unmark(region);
  if (!pass.lazyRestore) {
    TakeBack({0, 0, surface_->w, surface_->h});
    pass.itemsKnown = false;
  }
  pass.changed.Mark(region);
  if (region.MarkedCount() == 0) return true;
  const std::vector<SDL_Rect>& rects = region.Rects();
  SDL_SetClipRect(surface_, nullptr);
  for (const SDL_Rect& rect : rects) SDL_FillRect(surface_, &rect, pass.background);
  regionClip_ = true;
  for (pass.current = 0; pass.current < static_cast<int>(now.size()); ++pass.current) {
    const DrawCommand& c = now[static_cast<size_t>(pass.current)];
    if (c.bounds.w <= 0) continue;
    if (!c.clips) {
      if (region.AnyMarked(c.bounds)) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        Execute(c);
      }
      continue;
    }
    for (const SDL_Rect& rect : rects)
      if (SDL_HasIntersection(&c.bounds, &rect)) {
        SDL_RenderSetClipRect(renderer_, &rect);
        Execute(c);
      }
  }
  pass.current = -1;
  regionClip_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderFlush(renderer_);
  for (const SDL_Rect& rect : rects) CopyPixels(surface_, pass.picture, rect);
  return true;
}

void Renderer::RedrawAll() {
  WorldPass& pass = *world_;
  pass.drawnOver.Reset(surface_->w, surface_->h);
  pass.pending.Reset(surface_->w, surface_->h);
  pass.changed.MarkAll();
  pass.wholeFrame = true;
  // A screen whose every row some copy covers opaque shows nothing of the background.
  if (!pass.allCovered) SDL_RenderClear(renderer_);
  for (pass.current = 0; pass.current < static_cast<int>(pass.commands.size()); ++pass.current)
    Execute(pass.commands[static_cast<size_t>(pass.current)]);
  pass.current = -1;
  SDL_RenderFlush(renderer_);
  pass.pictureValid = false;
  if (pass.busyFrames > 0 && pass.busyFrames++ % kKeepEveryBusyFrame != 0) return;
  if (pass.picture && (pass.picture->w != surface_->w || pass.picture->h != surface_->h ||
                       pass.picture->format->format != surface_->format->format)) {
    SDL_FreeSurface(pass.picture);
    pass.picture = nullptr;
  }
  if (!pass.picture)
    pass.picture = SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, surface_->format->format);
  pass.pictureValid = pass.picture != nullptr;
  if (pass.pictureValid) CopyPixels(surface_, pass.picture, {0, 0, surface_->w, surface_->h});
}

void Renderer::TakeBack(const SDL_Rect& rect) {
  WorldPass& pass = *world_;
  if (pass.pending.MarkedCount() == 0 || !pass.picture) return;
  SDL_RenderFlush(renderer_);  // what SDL has queued lies under what comes back
  pass.pending.Take(rect, [&](const SDL_Rect& tiles) {
    CopyPixels(pass.picture, surface_, tiles);
    pass.changed.Mark(tiles);
    pass.unplanned.Mark(tiles);  // items lost their pixels here: this frame's are drawn again
  });
}

}  // namespace nw

// Overlay items of the Renderer: the UI's elements, drawn again only where they or what lies under or
// over them changed since the last frame.
#include <SDL.h>

#include <algorithm>

#include "nw/render/Renderer.h"
#include "render/WorldPass.h"

namespace nw {

bool Renderer::NotingItem() const {
  return world_->noting;
}

void Renderer::DrawItems(size_t count, const std::function<void(size_t)>& draw) {
  WorldPass& pass = *world_;
  // Outside a frame of the software renderer, or a second time in one, every item is simply drawn.
  if (!surface_ || !pass.lazyRestore || pass.itemsPlanned || pass.noting) {
    for (size_t i = 0; i < count; ++i) draw(i);
    return;
  }
  pass.items.resize(count);
  auto note = [&](size_t i) {
    pass.signature = 14695981039346656037ull;
    pass.bounds = {};
    draw(i);
    pass.items[i] = {pass.signature, pass.bounds};
  };
  if (pass.wholeFrame || !pass.itemsKnown) {
    // Every item is drawn: what each draws is noted as it draws.
    TakeBack({0, 0, surface_->w, surface_->h});
    pass.inItem = pass.drawNoting = true;
    for (size_t i = 0; i < count; ++i) note(i);
    pass.inItem = pass.drawNoting = false;
    FinishItems();
    return;
  }
  // What each item draws, and where.
  pass.noting = true;
  for (size_t i = 0; i < count; ++i) note(i);
  pass.noting = false;

  // Where the items must be drawn: where the world changed, where anything else drew since the last
  // items (its pixels go), and where an item draws other than before, or was and is no more.
  DirtyRegion& dirty = pass.itemsDirty;
  dirty.Reset(surface_->w, surface_->h);
  dirty.Mark(pass.region);
  dirty.Mark(pass.unplanned);
  const size_t n = std::max(count, pass.lastItems.size());
  for (size_t i = 0; i < n; ++i) {
    const WorldPass::Item* now = i < count ? &pass.items[i] : nullptr;
    const WorldPass::Item* was = i < pass.lastItems.size() ? &pass.lastItems[i] : nullptr;
    if (now && was && now->signature == was->signature && SDL_RectEquals(&now->bounds, &was->bounds))
      continue;
    if (now) dirty.Mark(now->bounds);
    if (was) dirty.Mark(was->bounds);
  }
  // An item touching that is drawn whole, so all of it is taken back first, and so is every other item
  // there drawn again.
  pass.itemDrawn.assign(count, 0);
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < count; ++i)
      if (!pass.itemDrawn[i] && dirty.AnyMarked(pass.items[i].bounds)) {
        pass.itemDrawn[i] = 1;
        const int before = dirty.MarkedCount();
        dirty.Mark(pass.items[i].bounds);
        grew = grew || dirty.MarkedCount() != before;
      }
  }
  for (const SDL_Rect& r : dirty.Rects()) TakeBack(r);

  pass.inItem = true;
  for (size_t i = 0; i < count; ++i)
    if (pass.itemDrawn[i]) draw(i);
  pass.inItem = false;
  FinishItems();
}

void Renderer::FinishItems() {
  WorldPass& pass = *world_;
  pass.itemsPlanned = true;
  pass.itemsKnown = true;
  std::swap(pass.items, pass.lastItems);
  // What else drew this frame before the items is gone from the next one's: its tiles are drawn again.
  pass.unplanned = pass.unplannedFrame;
}

}  // namespace nw

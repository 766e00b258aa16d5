#pragma once
// The world pass of a frame: the copies that draw the world's sprites, gathered before they are drawn,
// and on SDL's software renderer the last picture of the world with the copies that made it. A frame
// whose copies differ from those only in places redraws those places and takes the rest from the
// picture: every pixel still comes from the same copies, in the same order, as a whole redraw.
#include <SDL.h>

#include <vector>

#include "render/DirtyRegion.h"
#include "render/DrawCommand.h"
#include "render/ScaledCopies.h"

namespace nw {

struct WorldPass {
  WorldPass() = default;
  ~WorldPass() {
    if (picture) SDL_FreeSurface(picture);
  }
  WorldPass(const WorldPass&) = delete;
  WorldPass& operator=(const WorldPass&) = delete;

  std::vector<DrawCommand> commands;  ///< this frame's, in draw order
  std::vector<DrawCommand> drawn;     ///< those that made `picture`
  SDL_Surface* picture = nullptr;     ///< the world as last drawn, without the overlays
  bool pictureValid = false;
  Uint32 background = 0;  ///< the cleared colour under `picture`, as a pixel
  int busyFrames = 0;     ///< whole redraws in a row because too much changed
  DirtyRegion region;
  // What else changed the frame: the tiles anything drawn after the world (the overlays) drew on since
  // the world was last drawn, which the next world pass takes back from `picture`, and the tiles changed
  // since the window last showed the frame, which it shows next.
  DirtyRegion drawnOver;
  DirtyRegion changed;

  // Overlay items (Renderer::DrawItems): inside a frame the overlays' pixels of the last one are taken
  // back from `picture` only where something is drawn over them, so an item that draws the same as last
  // time, where nothing else changed, keeps its pixels and is not drawn again.
  struct Item {
    uint64_t signature = 0;  ///< of what it draws (primitives, their arguments, clips, text)
    SDL_Rect bounds{};       ///< the screen pixels it may change
  };
  DirtyRegion pending;          ///< tiles still holding an earlier frame's overlay pixels
  DirtyRegion unplanned;        ///< tiles drawn on by other than items since the last items were drawn
  DirtyRegion unplannedFrame;   ///< the same since this frame began
  DirtyRegion itemsDirty;       ///< where this frame's items must be drawn
  std::vector<Item> items;      ///< this frame's, in draw order
  std::vector<Item> lastItems;  ///< the last frame's, whose pixels `pending` may hold
  std::vector<uint8_t> itemDrawn;
  bool itemsKnown = false;    ///< lastItems tell what the frame's pixels hold
  bool lazyRestore = false;   ///< inside DrawFrame (above)
  bool wholeFrame = false;    ///< this frame's world was drawn whole: every item is drawn
  bool itemsPlanned = false;  ///< this frame's items were drawn: what comes after lies over the final frame
  bool noting = false;        ///< DrawItems is noting what an item draws: nothing is drawn
  bool drawNoting = false;    ///< DrawItems is noting what an item draws as it draws it
  bool inItem = false;        ///< an item is being drawn
  uint64_t signature = 0;     ///< of the item being noted
  SDL_Rect bounds{};          ///< of the item being noted
  ScaledCopies scaled;        ///< the scaled copies drawn lately, ready to draw again

  // Rows hidden under a copy that covers them whole with opaque pixels: nothing drawn before it can
  // show there, so earlier copies the module draws itself skip those rows.
  std::vector<int> rowCover;  ///< per screen row, the last copy (index) covering it opaque, or -1
  bool allCovered = false;    ///< no row is -1: the cleared background never shows
  int current = -1;           ///< the index of the copy being drawn, -1 outside the world pass
  /// Which rows of a source rectangle are opaque across its whole width, worked out once.
  struct OpaqueRows {
    const Texture* texture;
    SDL_Rect src;
    std::vector<uint8_t> rows;
  };
  std::vector<OpaqueRows> opaqueRows;

  /// Whether screen row `y` need not be drawn by the copy being drawn.
  bool Hidden(int y) const { return current >= 0 && rowCover[static_cast<size_t>(y)] > current; }
};

}  // namespace nw

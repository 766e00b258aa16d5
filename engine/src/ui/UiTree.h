#pragma once
// One depth-first walk over the root canvases that both drawing and pointer hit tests use, so what is hit is
// exactly what is drawn: graphics in drawing order with their rectangles, masks and group settings, and the
// widgets that key and pad navigation can reach.
#include <vector>

#include "nw/ui/EventSystem.h"

namespace nw::ui {

/// A widget and its screen rectangle, with the index of its root canvas in drawing order.
struct UiWidget {
  Selectable* widget = nullptr;
  Rect rect;
  size_t canvas = 0;
};

/// Walks `canvases` (back to front), appending drawn elements to `nodes` and widgets to `widgets` (either
/// may be null).
void CollectUi(const std::vector<Canvas*>& canvases, std::vector<UiNode>* nodes,
               std::vector<UiWidget>* widgets);

}  // namespace nw::ui

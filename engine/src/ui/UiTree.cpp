/*
 * Flattens the object trees of the given canvases into lists of graphics and widgets. Walker goes
 * parent before children, handing down frame, clip, alpha and raycast blocking by value or const
 * reference, so siblings do not affect each other.
 */
#include "UiTree.h"

#include <algorithm>

#include "nw/core/GameObject.h"
#include "nw/ui/Canvas.h"
#include "nw/ui/CanvasGroup.h"
#include "nw/ui/Graphic.h"
#include "nw/ui/RectMask.h"
#include "nw/ui/Selectable.h"

namespace nw::ui {

namespace {

struct Walker {
  std::vector<UiNode>* nodes;
  std::vector<UiWidget>* widgets;
  size_t canvas = 0;
  float canvasScale = 1;

  void Visit(const GameObject& o, const RectFrame& frame, std::optional<Rect> clip, float alpha,
             bool blocks) {
    // Groups get a pass of their own, because they must apply to graphics that come earlier in the
    // same object's component list.
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
      const auto* g = dynamic_cast<const CanvasGroup*>(&o.ComponentAt(i));
      if (!g || !g->IsActiveAndEnabled()) continue;
      alpha = g->_IgnoreParentGroups ? g->_Alpha : alpha * g->_Alpha;
      blocks = g->_IgnoreParentGroups ? g->_BlocksRaycasts : blocks && g->_BlocksRaycasts;
    }
    const Rect rect = frame.ScreenRect();
    bool masked = false;
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
      Component& c = o.ComponentAt(i);
      if (!c.IsActiveAndEnabled()) continue;
      if (auto* g = dynamic_cast<Graphic*>(&c); g && nodes)
        nodes->push_back({g, rect, frame.scale, canvasScale, clip, alpha, blocks && g->IsRaycastTarget()});
      else if (auto* s = dynamic_cast<Selectable*>(&c); s && widgets)
        widgets->push_back({s, rect, canvas});
      else if (dynamic_cast<RectMask*>(&c))
        masked = true;
    }
    // Applied after the object's own graphics were added, so a mask clips only its descendants.
    // Nested masks intersect: a clip from 0 to 100 and a mask from 60 to 140 leave 60 to 100.
    // Without overlap the size becomes 0, not negative.
    if (masked) {
      if (clip) {
        const float x0 = std::max(clip->x, rect.x), y0 = std::max(clip->y, rect.y);
        const float x1 = std::min(clip->x + clip->w, rect.x + rect.w),
                    y1 = std::min(clip->y + clip->h, rect.y + rect.h);
        clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
      } else {
        clip = rect;
      }
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) {
      const GameObject& child = o.Child(i);
      if (!child.ActiveInHierarchy()) continue;
      Visit(child, RectTransform::ChildFrame(child, frame), clip, alpha, blocks);
    }
  }
};

}  // namespace

void CollectUi(const std::vector<Canvas*>& canvases, std::vector<UiNode>* nodes,
               std::vector<UiWidget>* widgets) {
  Walker w{nodes, widgets};
  for (size_t i = 0; i < canvases.size(); ++i) {
    w.canvas = i;
    const RectFrame root = canvases[i]->RootFrame();
    w.canvasScale = root.scale.y;
    w.Visit(canvases[i]->Object(), root, std::nullopt, 1, true);
  }
}

}  // namespace nw::ui

/*
 * Turns anchors, pivots and size deltas into frames of origin, scale and local rect. FrameOf
 * climbs to the outermost canvas, then applies ChildFrame once per object on the way back down; it
 * stores nothing, so each call costs the depth of the tree. Layout is y up, and ScreenRect and
 * ScreenToLocal convert with the screen height that the frames carry along.
 */
#include "nw/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "nw/core/GameObject.h"
#include "nw/ui/Canvas.h"

namespace nw::ui {

Rect RectFrame::UpRect() const {
  const float x0 = origin.x + scale.x * rect.x, x1 = origin.x + scale.x * (rect.x + rect.w);
  const float y0 = origin.y + scale.y * rect.y, y1 = origin.y + scale.y * (rect.y + rect.h);
  // A negative scale swaps the corners: origin 50, scale -1 and a rect from 0 to 10 still give x
  // 40, width 10.
  return {std::fmin(x0, x1), std::fmin(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

Rect RectFrame::ScreenRect() const {
  const Rect up = UpRect();
  // The upper edge becomes the y: on a 640 high screen, y 100 and height 50 give 490.
  return {up.x, screenHeight - (up.y + up.h), up.w, up.h};
}

Vec2 RectFrame::ScreenToLocal(Vec2 screen) const {
  const Vec2 up{screen.x, screenHeight - screen.y};
  return {scale.x != 0 ? (up.x - origin.x) / scale.x : 0, scale.y != 0 ? (up.y - origin.y) / scale.y : 0};
}

void RectTransform::DescribeFields(FieldTable<RectTransform>& t) {
  t.Field("_AnchorMin", &RectTransform::_AnchorMin)
      .Field("_AnchorMax", &RectTransform::_AnchorMax)
      .Field("_Pivot", &RectTransform::_Pivot)
      .Field("_SizeDelta", &RectTransform::_SizeDelta);
}

Vec2 RectTransform::AnchoredPosition() const {
  return Object().LocalPosition().xy();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  const Vec3 p = Object().LocalPosition();
  Object().SetLocalPosition({position.x, position.y, p.z});
}

Vec2 RectTransform::SizeIn(Vec2 parentSize) const {
  return {parentSize.x * (_AnchorMax.x - _AnchorMin.x) + _SizeDelta.x,
          parentSize.y * (_AnchorMax.y - _AnchorMin.y) + _SizeDelta.y};
}

RectFrame RectTransform::ChildFrame(const GameObject& object, const RectFrame& parent) {
  // Without a RectTransform an object stretches over its parent.
  Vec2 amin{0, 0}, amax{1, 1}, pivot{0.5f, 0.5f}, delta{0, 0};
  if (const RectTransform* r = object.GetComponent<RectTransform>()) {
    amin = r->_AnchorMin;
    amax = r->_AnchorMax;
    pivot = r->_Pivot;
    delta = r->_SizeDelta;
  }
  const Rect& p = parent.rect;
  // Anchors 0 and 1 with a delta of -20 in a 400 wide parent give 380; equal anchors leave just
  // the delta.
  const Vec2 size{p.w * (amax.x - amin.x) + delta.x, p.h * (amax.y - amin.y) + delta.y};
  // The pivot sits at the anchors' reference point (the anchor span at the pivot's fraction) plus the
  // anchored position.
  const Vec2 ref{p.x + p.w * Lerp(amin.x, amax.x, pivot.x), p.y + p.h * Lerp(amin.y, amax.y, pivot.y)};
  const Vec3 local = object.LocalPosition();
  const Vec3 s = object.LocalScale();
  RectFrame f;
  f.origin = {parent.origin.x + parent.scale.x * (ref.x + local.x),
              parent.origin.y + parent.scale.y * (ref.y + local.y)};
  f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
  // Local zero is the pivot: a width of 100 with pivot 0.5 runs from -50 to 50.
  f.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  f.screenHeight = parent.screenHeight;
  return f;
}

std::optional<RectFrame> RectTransform::FrameOf(const GameObject& object) {
  // The chain from the outermost canvas down to the object.
  std::vector<const GameObject*> chain;
  const Canvas* root = nullptr;
  size_t rootAt = 0;
  for (const GameObject* o = &object; o; o = o->Parent()) {
    chain.push_back(o);
    if (const Canvas* c = o->GetComponent<Canvas>()) {
      // The walk goes on, so a canvas further out replaces this one and a nested canvas is laid
      // out like any other object.
      root = c;
      rootAt = chain.size() - 1;
    }
  }
  if (!root) return std::nullopt;
  RectFrame f = root->RootFrame();
  // The canvas at rootAt is already covered by its root frame: with rootAt 2 this applies entry 1,
  // then 0.
  for (size_t i = rootAt; i-- > 0;) f = ChildFrame(*chain[i], f);
  return f;
}

std::optional<RectFrame> RectTransform::Frame() const {
  return FrameOf(Object());
}

Rect RectTransform::ScreenRect() const {
  const auto f = Frame();
  return f ? f->ScreenRect() : Rect{};
}

}  // namespace nw::ui

/*
 * Gives a UI tree its root frame, fitted to the screen, and keeps the canvas known to the event
 * system while it is enabled. The frame's rect is in reference units and its scale turns them into
 * pixels.
 */
#include "nw/ui/Canvas.h"

#include <algorithm>

#include "nw/core/GameObject.h"
#include "nw/render/Renderer.h"
#include "nw/ui/EventSystem.h"

namespace nw::ui {

void Canvas::DescribeFields(FieldTable<Canvas>& t) {
  t.Field("_SortOrder", &Canvas::_SortOrder).Field("_ReferenceResolution", &Canvas::_ReferenceResolution);
}

Vec2 Canvas::ScreenSize() const {
  if (const Renderer* r = GetEngine().Get<Renderer>())
    return {static_cast<float>(r->ScreenWidth()), static_cast<float>(r->ScreenHeight())};
  return {1136, 640};
}

float Canvas::ScaleFactor() const {
  const Vec2 screen = ScreenSize();
  // Without a usable reference one unit is one pixel, and the divisions below never see a zero.
  if (_ReferenceResolution.x <= 0 || _ReferenceResolution.y <= 0) return 1;
  // The smaller ratio keeps the whole reference area visible: 1136x640 over 568x400 gives min(2,
  // 1.6) = 1.6.
  return std::min(screen.x / _ReferenceResolution.x, screen.y / _ReferenceResolution.y);
}

RectFrame Canvas::RootFrame() const {
  const Vec2 screen = ScreenSize();
  const float k = ScaleFactor();
  RectFrame f;
  f.scale = {k, k};
  f.rect = {0, 0, screen.x / k, screen.y / k};
  f.screenHeight = screen.y;
  return f;
}

bool Canvas::IsNested() const {
  for (const GameObject* o = Object().Parent(); o; o = o->Parent())
    if (o->GetComponent<Canvas>()) return true;
  return false;
}

void Canvas::OnEnable() {
  if (auto* es = EventSystem::Of(GetEngine())) es->Register(*this);
}

void Canvas::OnDisable() {
  if (auto* es = EventSystem::Of(GetEngine())) es->Unregister(*this);
}

}  // namespace nw::ui

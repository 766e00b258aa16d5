/*
 * Turns anchor, offset and size into a rectangle in designed-screen pixels: the screen size places
 * the centre, and the object's scale sets the extent around it. Nothing is cached, so each call
 * follows the current renderer and scale.
 */
#include "actors/GamePadRect.h"

#include <cmath>

#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/render/Renderer.h"

namespace nightwick {

void GamePadRect::DescribeFields(nw::FieldTable<GamePadRect>& t) {
  t.Field("_Anchor", &GamePadRect::_Anchor)
      .Field("_Offset", &GamePadRect::_Offset)
      .Field("_Size", &GamePadRect::_Size);
}

nw::Vec2 GamePadRect::ScreenSize() const {
  if (const nw::Renderer* r = GetEngine().Get<nw::Renderer>())
    return {static_cast<float>(r->ScreenWidth()), static_cast<float>(r->ScreenHeight())};
  return {1136, 640};
}

nw::Vec2 GamePadRect::ScreenCenter() const {
  const nw::Vec2 screen = ScreenSize();
  // Anchor {0.5, 0.5} with offset {10, -20} on a 1136 x 640 screen gives {578, 300}.
  return {_Anchor.x * screen.x + _Offset.x, _Anchor.y * screen.y + _Offset.y};
}

nw::Rect GamePadRect::ScreenRect() const {
  // Both corners scaled like points of the object, so a mirrored scale still gives a positive size.
  const nw::Vec3 scale = Object().LossyScale();
  const float w = std::fabs(_Size.x * scale.x), h = std::fabs(_Size.y * scale.y);
  const nw::Vec2 c = ScreenCenter();
  return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace nightwick

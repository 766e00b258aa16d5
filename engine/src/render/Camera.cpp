/*
 * Maps between world units and screen pixels around the camera object's position. World y grows
 * upward and screen y downward, so both conversions flip its sign. They rely on the screen size
 * that OnEnable copies from the renderer.
 */
#include "nw/render/Camera.h"

#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/render/Renderer.h"

namespace nw {

Vec2 Camera::WorldToScreen(Vec3 world) const {
  const Vec3 eye = Object().Position();
  const float ppu = PixelsPerUnit();
  // On an 800-pixel-wide screen at 50 pixels per unit, a point 2 units right of the eye lands at x
  // = 400 + 100 = 500.
  return {screen_.x * 0.5f + (world.x - eye.x) * ppu, screen_.y * 0.5f - (world.y - eye.y) * ppu};
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
  const Vec3 eye = Object().Position();
  const float ppu = PixelsPerUnit();
  return {eye.x + (screen.x - screen_.x * 0.5f) / ppu, eye.y - (screen.y - screen_.y * 0.5f) / ppu, 0};
}

Rect Camera::WorldView() const {
  const Vec3 eye = Object().Position();
  // _OrthographicSize is half the view's height: 5 gives a view 10 units high.
  const float h = 2 * _OrthographicSize, w = h * Aspect();
  return {eye.x - w / 2, eye.y - h / 2, w, h};
}

void Camera::OnEnable() {
  if (Renderer* r = GetEngine().Get<Renderer>()) {
    screen_ = {static_cast<float>(r->ScreenWidth()), static_cast<float>(r->ScreenHeight())};
    r->Register(*this);
  }
}

void Camera::OnDisable() {
  if (Renderer* r = GetEngine().Get<Renderer>()) r->Unregister(*this);
}

void Camera::DescribeFields(FieldTable<Camera>& t) {
  t.Field("_OrthographicSize", &Camera::_OrthographicSize)
      .Field("_BackgroundColor", &Camera::_BackgroundColor);
}

}  // namespace nw

#pragma once
// An orthographic camera looking down the z axis from its object's position. The first enabled camera
// draws the world; screen coordinates are designed-screen pixels from the top-left, y down.
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Math.h"

namespace nw {

class Camera : public Component {
 public:
  /// Half the visible height, in world units.
  float OrthographicSize() const { return _OrthographicSize; }
  /// Sets half the visible height (world units; values <= 0 are ignored).
  void SetOrthographicSize(float size) {
    if (size > 0) _OrthographicSize = size;
  }
  /// Colour the screen is cleared to before the world is drawn.
  Color BackgroundColor() const { return _BackgroundColor; }
  void SetBackgroundColor(Color c) { _BackgroundColor = c; }

  /// The screen this camera draws into, in designed-screen pixels (1136 × 640 unless the renderer says).
  Vec2 ScreenSize() const { return screen_; }
  /// Width / height of the screen.
  float Aspect() const { return screen_.x / screen_.y; }
  /// Screen pixels per world unit.
  float PixelsPerUnit() const { return screen_.y / (2 * _OrthographicSize); }
  /// A world point to screen pixels (origin top-left, y down).
  Vec2 WorldToScreen(Vec3 world) const;
  /// A screen point to the world (z = 0).
  Vec3 ScreenToWorld(Vec2 screen) const;
  /// The visible part of the world: lower-left corner and size, world units.
  Rect WorldView() const;

  void OnEnable() override;
  void OnDisable() override;

  static void DescribeFields(FieldTable<Camera>& t);

  // serialized fields
  float _OrthographicSize = 1.75f;
  Color _BackgroundColor{0.05f, 0.05f, 0.12f, 1};

 private:
  friend class Renderer;
  Vec2 screen_{1136, 640};
};

}  // namespace nw

#pragma once
// Development aids a scene may carry (the Debug scene, or --debug-keys in a run): a frame-rate display
// that also sets the target frame rate, a touch inspector, an accelerometer inspector, a text that picks
// a random line, and a sprite stress test that doubles as a render benchmark. None is referenced by the
// game's code; each works on its own where it is placed.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"

namespace nw {
class Renderer;
namespace ui {
class Text;
}
}  // namespace nw

namespace nightwick {

/// The frame rate, measured over half-second intervals of real time, in green, yellow or red against
/// the target. One for the whole process: a second one removes itself.
class FPSUI : public nw::Component {
 public:
  /// Serialized fields: "FPSText", "updateInterval", "_TargetFrameRate".
  static void DescribeFields(nw::FieldTable<FPSUI>& t);
  /// "FPS:{0:F1}".
  static std::string Format(float rate);
  /// Green from 0.8 of the target, yellow from 0.6, red below.
  static nw::Color RateColor(float rate, int32_t target);

  nw::Handle<nw::ui::Text> FPSText;
  float updateInterval = 0.5f;  ///< real seconds per measurement
  int32_t _TargetFrameRate = 50;

  /// The last rate shown (nothing before the first interval ends).
  std::optional<float> Rate() const { return _rate; }

 protected:
  /// Removes itself when another one exists; otherwise sets the target frame rate.
  void OnCreate() override;
  /// Without a text it says so and switches itself off.
  void OnStart() override;
  /// Counts frames; shows the rate at the end of each interval.
  void OnUpdate() override;

 private:
  int32_t frames = 0;
  double frameStartTime = 0;
  bool _intervalStarted = false;
  std::optional<float> _rate;
};

/// A boxed line per current touch, stacked down from an origin: finger, position, time since it last
/// changed.
class TouchView : public nw::Component {
 public:
  /// Serialized fields: "_Origin", "_Height", "_Width".
  static void DescribeFields(nw::FieldTable<TouchView>& t);
  /// The box of touch `index`.
  nw::Rect Box(size_t index) const;

  nw::Vec2 _Origin;    ///< designed-screen pixels, top-left of the first box
  float _Height = 25;  ///< of each box; boxes are 2 apart
  float _Width = 200;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void draw(nw::Renderer& renderer) const;
  uint64_t _pass = 0;
};

/// The accelerometer's three components (in g) and the Euler angles (degrees) of the rotation that turns
/// straight down onto them, in six boxes down the left edge. Devices without an accelerometer read 0.
class AccelerationView : public nw::Component {
 public:
  /// Degrees about x, y and z of the rotation from (0, -1, 0) onto `acceleration`, applied z first, then
  /// x, then y, each in [0, 360).
  static nw::Vec3 DownToEuler(nw::Vec3 acceleration);
  /// The six lines for a reading.
  static std::array<std::string, 6> Lines(nw::Vec3 acceleration);
  /// The latest reading (0 without an accelerometer).
  nw::Vec3 Acceleration() const { return _acceleration; }

 protected:
  /// Opens the device's accelerometer, if it has one, and starts drawing.
  void OnEnable() override;
  /// Stops drawing and closes the accelerometer.
  void OnDisable() override;
  /// Reads the accelerometer.
  void OnUpdate() override;

 private:
  void draw(nw::Renderer& renderer) const;
  uint64_t _pass = 0;
  void* _sensor = nullptr;  ///< the SDL accelerometer, when the device has one
  nw::Vec3 _acceleration;
};

/// On its first frame the text on its object becomes one of its lines, drawn at random.
class RandomText : public nw::Component {
 public:
  /// Serialized fields: "_Texts".
  static void DescribeFields(nw::FieldTable<RandomText>& t);
  std::vector<std::string> _Texts;

 protected:
  void OnStart() override;
};

/// A stress test for sprite drawing: copies of a template in a row, each gone after a second.
class SpriteBug : public nw::Component {
 public:
  /// Copies made by one call at most.
  static constexpr int32_t MAX_COUNT = 20000;
  /// Seconds each copy lives.
  static constexpr float LIFETIME = 1.0f;

  /// Serialized fields: "_Templates".
  static void DescribeFields(nw::FieldTable<SpriteBug>& t);
  std::vector<nw::TemplateRef> _Templates;

  /// TestSprites(0, count).
  int32_t TestSpriteA(int32_t count) { return TestSprites(0, count); }
  /// TestSprites(1, count).
  int32_t TestSpriteB(int32_t count) { return TestSprites(1, count); }
  /// Copies of template `index` (nothing for an index outside the list); returns how many were made.
  int32_t TestSprites(int32_t index, int32_t count);
  /// `count` copies (at most MAX_COUNT) of `sprite` at (i, 1, 0), each destroyed after LIFETIME seconds.
  int32_t CreateSprites(const nw::TemplateRef& sprite, int32_t count);
};

/// The development keys of the overlays (with --debug-keys): F8 shows or hides the overlay (frame
/// rate, touches, accelerometer), F9 runs the sprite stress test.
class DebugOverlayKeys : public nw::Component {
 public:
  /// Serialized fields: "_Overlay", "_SpriteBug", "_StressCount".
  static void DescribeFields(nw::FieldTable<DebugOverlayKeys>& t);

  nw::Handle<nw::GameObject> _Overlay;  ///< shown and hidden by F8
  nw::Handle<SpriteBug> _SpriteBug;     ///< F9 makes _StressCount copies of its first template
  int32_t _StressCount = 500;

 protected:
  void OnUpdate() override;
};

}  // namespace nightwick

#pragma once
// The play camera: fitted to the screen's aspect ratio so the designed width always shows, following
// the hero's height softly (almost fully upwards, hardly downwards), and shaking on hard landings.
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/GameObject.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"
#include "nw/tween/Tween.h"

namespace nw {
class Camera;
class Tweens;
}  // namespace nw

namespace nightwick {

/// Fits, follows and shakes the camera on its object; see the file comment.
class CameraControl : public nw::Component {
 public:
  /// Seconds of each follow tween and of a shake.
  static constexpr float FOLLOW_TIME = 0.1f;
  /// How much of the target's rise the camera follows.
  static constexpr float FOLLOW_UP = 0.85f;
  /// How much of the target's drop below its start the camera follows.
  static constexpr float FOLLOW_DOWN = 0.1f;
  /// The camera sits this far below the target's height relative to its start, world units.
  static constexpr float FOLLOW_OFFSET = 0.7f;

  /// The world y the camera heads for when the target is `dy` above its start (negative: below).
  static float FollowY(float dy) { return dy * (dy >= 0 ? FOLLOW_UP : FOLLOW_DOWN) - FOLLOW_OFFSET; }

  /// Shakes the camera along y for 0.1 s with amplitude `_shakeStrength` × `strength` (the hero's
  /// landing calls it with fall time × 0.25). Following pauses for the shake so the two never fight.
  /// Nothing while the screen-shake setting is off.
  void ShakeCamera(float strength);
  /// The followed object, or nullptr.
  nw::GameObject* FocusTarget() const { return _focusTarget.Get(); }

  /// Takes the active hero as target when none is set, remembers its start and fits the camera.
  void OnStart() override;
  /// Starts a follow tween towards the target's relative height (or picks up a hero that came later).
  void OnUpdate() override;

  /// Serialized fields: "_designedScreenSize", "_designedZ", "_designedSize", "_shakeStrength",
  /// "_focusTarget".
  static void DescribeFields(nw::FieldTable<CameraControl>& t);

  nw::Vec2 _designedScreenSize{1136, 640};  ///< only the ratio is used
  float _designedZ = -10;                   ///< local z at the designed ratio
  float _designedSize = 1.75f;              ///< orthographic size at the designed ratio
  float _shakeStrength = 1;                 ///< multiplier of every shake
  nw::Handle<nw::GameObject> _focusTarget;  ///< followed object; the active hero when empty
  nw::Vec3 _targetOriginPosition;           ///< the target's world position when it was taken

 private:
  void adjustToScreen();
  /// The engine's tween module, looked up once it is there (it lives as long as the engine).
  nw::Tweens* tweens();
  void focusOnTarget2(nw::GameObject& target);
  bool takeTarget();

  bool _hasTarget = false;
  nw::Tweens* _tweens = nullptr;
  nw::Tween _follow;
  nw::Tween _shake;
};

}  // namespace nightwick

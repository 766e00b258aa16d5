#include "stage/CameraControl.h"

#include "actors/HeroActor.h"
#include "data/GameConfigs.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/render/Camera.h"
#include "nw/tween/Tweens.h"

namespace nightwick {

bool CameraControl::takeTarget() {
  if (!_focusTarget)
    if (HeroActor* hero = HeroActor::ActiveHero(GetWorld())) _focusTarget = &hero->Object();
  nw::GameObject* target = _focusTarget.Get();
  if (!target) return false;
  _targetOriginPosition = target->Position();
  _hasTarget = true;
  return true;
}

void CameraControl::OnStart() {
  takeTarget();
  adjustToScreen();
}

void CameraControl::adjustToScreen() {
  nw::Camera* camera = Object().GetComponent<nw::Camera>();
  if (!camera) {
    nw::Log::Warning("CameraControl: {0} has no camera", Object().Path());
    return;
  }
  const nw::Vec2 screen = camera->ScreenSize();
  const float aspect = camera->Aspect();
  const float designed = _designedScreenSize.y > 0 ? _designedScreenSize.x / _designedScreenSize.y : 0;
  nw::Log::Info("Screen: {0} x {1}", screen.x, screen.y);
  nw::Log::Info("Camera Aspect: {0}", aspect);
  nw::Log::Info("Design Aspect: {0}", designed);
  if (!(aspect > 0) || !(designed > 0)) return;
  const float k = designed / aspect;
  camera->SetOrthographicSize(_designedSize * k);
  nw::Vec3 p = Object().LocalPosition();
  p.z = _designedZ * k;
  Object().SetLocalPosition(p);
}

void CameraControl::OnUpdate() {
  nw::GameObject* target = _focusTarget.Get();
  if (!target || !_hasTarget) {
    // The run makes its hero after the scene's camera has started; a revived or new hero is picked
    // up the same way.
    _hasTarget = false;
    if (!takeTarget()) return;
    target = _focusTarget.Get();
  }
  focusOnTarget2(*target);
}

inline nw::Tweens* CameraControl::tweens() {
  if (!_tweens) _tweens = nw::Tweens::Of(GetEngine());
  return _tweens;
}

void CameraControl::focusOnTarget2(nw::GameObject& target) {
  nw::Tweens* tweens = this->tweens();
  if (!tweens || _shake.IsActive()) return;
  // Over: an empty handle answers the next frames without looking the tween up.
  _shake = {};
  const float dy = target.Position().y - _targetOriginPosition.y;
  const float y = FollowY(dy);
  // Every frame heads afresh for where the target is now; the running follow starts over in place
  // instead of giving up its slot for a new tween (MoveY already makes the camera its target).
  if (_follow.Restart(y)) return;
  _follow.Kill();
  _follow = tweens->MoveY(Object(), y, FOLLOW_TIME);
}

void CameraControl::ShakeCamera(float strength) {
  nw::Tweens* tweens = this->tweens();
  // Players who get queasy switch it off in the settings.
  if (!tweens || !GameConfigs::ScreenShake()) return;
  _follow.Kill();
  _shake.Kill(true);
  _shake = tweens->ShakePosition(Object(), FOLLOW_TIME, {0, _shakeStrength * strength, 0}, 10, 90, false)
               .SetTarget(&Object());
}

void CameraControl::DescribeFields(nw::FieldTable<CameraControl>& t) {
  t.Field("_designedScreenSize", &CameraControl::_designedScreenSize)
      .Field("_designedZ", &CameraControl::_designedZ)
      .Field("_designedSize", &CameraControl::_designedSize)
      .Field("_shakeStrength", &CameraControl::_shakeStrength)
      .Field("_focusTarget", &CameraControl::_focusTarget);
}

}  // namespace nightwick

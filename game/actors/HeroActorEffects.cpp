// The hero's ties to the services around it: its sounds and the camera shake of a landing.
#include "actors/HeroActor.h"
#include "audio/AudioController.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/render/Camera.h"
#include "nw/render/Renderer.h"
#include "nw/tween/Tweens.h"
#include "stage/CameraControl.h"

namespace nightwick {

void HeroActor::playSound(SoundEnum sound) {
  if (AudioController* audio = AudioController::Instance(GetWorld())) audio->PlaySound(sound);
}

void HeroActor::shakeCamera(float strength) {
  if (strength <= 0) return;
  nw::Renderer* renderer = GetEngine().Get<nw::Renderer>();
  nw::Tweens* tweens = nw::Tweens::Of(GetEngine());
  nw::Camera* camera = renderer ? renderer->MainCamera() : nullptr;
  if (!camera) return;
  // The stage camera follows the hero; its own shake pauses the follow so the shake shows.
  if (auto* control = camera->Object().GetComponent<CameraControl>()) {
    control->ShakeCamera(strength);
    return;
  }
  if (tweens) tweens->ShakePosition(camera->Object(), 0.1f, nw::Vec3{0, strength, 0}, 10, 90, false);
}

}  // namespace nightwick

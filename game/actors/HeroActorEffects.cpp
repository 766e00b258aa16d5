// The hero's ties to the application's services: the hero in battle from the saved inventory, its
// sounds and the camera shake of a landing.
#include "actors/HeroActor.h"
#include "app/GameApplication.h"
#include "audio/AudioController.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/render/Camera.h"
#include "nw/render/Renderer.h"
#include "nw/tween/Tweens.h"
#include "stage/CameraControl.h"

namespace nightwick {

int32_t HeroActor::heroInBattle() const {
  if (_heroInBattle) return *_heroInBattle;
  if (GameApplication* app = GameApplication::Instance(GetWorld()))
    return app->CurrentAccount().Inventory().HeroInBattle;
  return 0;
}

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

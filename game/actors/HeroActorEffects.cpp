// The hero's effects that go through other services: its sounds and the camera shake of a landing.
#include "actors/HeroActor.h"
#include "nw/audio/Audio.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/render/Camera.h"
#include "nw/render/Renderer.h"
#include "nw/tween/Tweens.h"

namespace nightwick {

void HeroActor::playSound(const char* clipName) {
  nw::Audio* audio = GetEngine().Get<nw::Audio>();
  if (!audio) return;
  audio->Play(std::string("audio/sfx/") + clipName + ".wav", nw::PlaySettings{});
}

void HeroActor::shakeCamera(float strength) {
  if (strength <= 0) return;
  nw::Renderer* renderer = GetEngine().Get<nw::Renderer>();
  nw::Tweens* tweens = nw::Tweens::Of(GetEngine());
  nw::Camera* camera = renderer ? renderer->MainCamera() : nullptr;
  if (!tweens || !camera) return;
  tweens->ShakePosition(camera->Object(), 0.1f, nw::Vec3{0, strength, 0}, 10, 90, false);
}

}  // namespace nightwick

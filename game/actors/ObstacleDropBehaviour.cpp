#include "actors/ObstacleDropBehaviour.h"

#include "actors/MobActor.h"
#include "audio/AudioController.h"
#include "nw/anim/Animator.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/physics/Rigidbody2D.h"
#include "nw/tween/Tweens.h"

namespace nightwick {

void ObstacleDropBehaviour::MoveToTargetPosition(nw::Vec3 t) {
  nw::Log::Info("ObstacleDropBehaviour: Drop");
  nw::Tweens* tweens = nw::Tweens::Of(GetEngine());
  if (!tweens) {
    Object().SetPosition(t);
    landed();
    return;
  }
  // Falling things speed up: the slide accelerates into its landing.
  tweens->Move(Object(), t, DROP_DURATION).SetEase(nw::Ease::InQuad).SetTarget(&Object()).OnComplete([this] {
    landed();
  });
}

void ObstacleDropBehaviour::landed() {
  // The minion's body animator, or the first one on the object's tree.
  nw::Animator* animator = nullptr;
  if (auto* mob = Object().GetComponent<MobActor>()) animator = mob->_bodyAnimator.Get();
  if (!animator) animator = Object().GetComponentInChildren<nw::Animator>();
  if (animator) animator->Play(ANIMATION_STATE_DROP_READY);
  if (auto* body = Object().GetComponent<nw::Rigidbody2D>()) body->SetBodyType(nw::BodyType::Dynamic);
  if (AudioController* audio = AudioController::Instance(GetWorld()))
    audio->PlaySound(SoundEnum::GAMEPLAY_OBSTACLE_DROP_29);
}

}  // namespace nightwick

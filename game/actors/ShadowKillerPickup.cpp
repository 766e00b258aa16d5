/*
 * Runs the lantern's life on one tween: Born() starts the hop, whose completion calls Dead(), and
 * a pick cuts it short.
 */
#include "actors/ShadowKillerPickup.h"

#include "actors/GameCounter.h"
#include "audio/AudioController.h"
#include "nw/anim/Animator.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/tween/Tweens.h"

namespace nightwick {

void ShadowKillerPickup::Born() {
  BasePickupActor::Born();
  const nw::Vec3 from = Object().Position();
  // A start right of zero means travel to the left, hence the flip.
  if (from.x > 0) flip(true);
  nw::Tweens* tweens = nw::Tweens::Of(GetEngine());
  if (!tweens) return;
  // Only x is mirrored: from x = 3 it lands at x = -3, at 13.5 / 4 = 3.375 s a hop.
  _moveAction = tweens->Jump(Object(), {-from.x, from.y, from.z}, HOP_HEIGHT, HOPS, HOP_DURATION);
  _moveAction.SetLink(this).OnComplete([this] { Dead(); });
}

void ShadowKillerPickup::OnEnterBornState() {
  BasePickupActor::OnEnterBornState();
  if (AudioController* audio = AudioController::Instance(GetWorld()))
    audio->PlaySound(SoundEnum::GAMEPLAY_PICKUP_SHADOW_KILLER_BORN_13);
}

void ShadowKillerPickup::killedByHero(HeroActor*) {
  playPickSound();
  // A hop left running would keep moving the object while rise() lifts it.
  _moveAction.Kill(false);
  if (!_isKilledByHero) return;
  if (GameCounter* c = counter()) {
    c->AddShadowKiller(this);
    c->RemoveLastShadow();
  }
}

void ShadowKillerPickup::OnEnterDeadState() {
  BasePickupActor::OnEnterDeadState();
  if (_bodyAnimator && _isKilledByHero) rise(DEAD_RISE, DEAD_RISE_DURATION);
}

}  // namespace nightwick

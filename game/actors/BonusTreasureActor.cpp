/*
 * Turns the end of the opened chest's death animation into a timed burst. The dead-done step
 * queues all the effects and gold pieces up front as separate delayed calls on this actor, then
 * sets the chest's own removal, timed from the same moment. The queued calls look up the spawn
 * point, audio and factory again when they run, so each one copes by itself with whatever is gone
 * by then.
 */
#include "actors/BonusTreasureActor.h"

#include <algorithm>

#include "actors/ActorFactory.h"
#include "actors/GameCounter.h"
#include "audio/AudioController.h"
#include "framework/ComponentExtension.h"
#include "nw/anim/Animator.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Random.h"
#include "nw/core/World.h"
#include "nw/physics/Rigidbody2D.h"
#include "nw/tween/Tweens.h"

namespace nightwick {

void BonusTreasureActor::DescribeFields(nw::FieldTable<BonusTreasureActor>& t) {
  t.Field("_SpawnPosition", &BonusTreasureActor::_SpawnPosition)
      .Field("_BonusGoldBornEffect", &BonusTreasureActor::_BonusGoldBornEffect)
      .Field("_EffectUnitCount", &BonusTreasureActor::_EffectUnitCount)
      .Field("_BonusCount", &BonusTreasureActor::_BonusCount)
      .Field("_spawnInterval", &BonusTreasureActor::_spawnInterval);
}

void BonusTreasureActor::OnEnterBornState() {
  BasePickupActor::OnEnterBornState();
  if (AudioController* audio = AudioController::Instance(GetWorld()))
    audio->PlaySound(SoundEnum::GAMEPLAY_TREASURE_BORN_16);
}

void BonusTreasureActor::OnEnterDeadState() {
  BasePickupActor::OnEnterDeadState();
  if (_bodyAnimator && _isKilledByHero) rise(DEAD_RISE, DEAD_RISE_DURATION);
}

void BonusTreasureActor::onEnterAnimationDeadDoneState() {
  // The gold is the reward a rewarded video would have paid: the run's retry by video is used up.
  if (GameCounter* c = counter()) c->SetRewardedAdsPlayed(true);
  // Template values are held to a sane size: every unit is a routine and an object.
  const float interval = std::max(_spawnInterval, 0.0f);
  // A negative count becomes 0 and plays no effects.
  const int32_t effects = std::clamp(_EffectUnitCount, 0, MAX_UNITS);
  // The first effect has no delay; ten at 0.1 s start from 0 to 0.9 s.
  for (int32_t i = 0; i < effects; ++i)
    ComponentExtension::RunDelayed(
        this, [this] { playSpawnEffect(); }, interval * static_cast<float>(i));
  const int32_t extra = GetEngine().Rng().Range(0, EXTRA_BONUS_RANGE);
  // The upper limit leaves room for the extra pieces: at most 95 + 4 = 99, within MAX_UNITS.
  _effectiveBonusCount = std::clamp(_BonusCount, 0, MAX_UNITS - EXTRA_BONUS_RANGE) + extra;
  for (int32_t i = 0; i < _effectiveBonusCount; ++i)
    ComponentExtension::RunDelayed(
        this, [this] { spawnBonusGold(); }, GOLD_START + interval * static_cast<float>(i));
  // Counted from the start of the burst, not from the first gold. With 14 pieces at 0.1 s the last
  // appears at 1 + 1.3 = 2.3 s and the chest goes at 1.4 + 2 = 3.4 s. LINGER must stay above
  // GOLD_START, or a zero interval would remove the chest before its gold.
  GetWorld().DestroyAfter(&Object(), interval * static_cast<float>(_effectiveBonusCount) + LINGER);
}

void BonusTreasureActor::playSpawnEffect() {
  if (AudioController* audio = AudioController::Instance(GetWorld()))
    audio->PlaySound(SoundEnum::GAMEPLAY_PICKUP_COIN_06);
  const nw::GameObject* point = _SpawnPosition.Get();
  if (!point || _BonusGoldBornEffect.IsEmpty()) return;
  nw::GameObject* effect = GetEngine().Instantiate(_BonusGoldBornEffect);  // logs a broken template
  if (!effect) return;
  nw::Random& rng = GetEngine().Rng();
  // The effect becomes a sibling of the spawn point, so the point's local position can serve as
  // the effect's own starting place.
  effect->SetParent(point->Parent());
  const nw::Vec3 at = point->LocalPosition() + nw::Vec3{rng.Range(-EFFECT_SPREAD_X, EFFECT_SPREAD_X),
                                                        rng.Range(0.0f, EFFECT_SPREAD_Y), 0};
  effect->SetLocalPosition(at);
  effect->SetActive(true);
  nw::Tweens* tweens = nw::Tweens::Of(GetEngine());
  if (!tweens) {
    GetWorld().DestroyAfter(effect, EFFECT_DURATION);
    return;
  }
  // The tween finishes a second later, when the effect may already be gone; the handle then gives
  // nullptr where a raw pointer would dangle.
  const nw::Handle<nw::GameObject> done(effect);
  tweens->MoveY(*effect, at.y + EFFECT_RISE, EFFECT_DURATION, nw::TweenSpace::Local).OnComplete([done] {
    if (nw::GameObject* e = done.Get()) e->GetWorld().Destroy(e);
  });
}

void BonusTreasureActor::spawnBonusGold() {
  const nw::GameObject* point = _SpawnPosition.Get();
  ActorFactory* factory = ActorFactory::Instance(GetWorld());
  if (!point || !factory) return;
  Actor* gold = factory->CreateActor(ActorType::PICKUP_BONUS_GOLD);  // the factory logs a missing kind
  if (!gold) return;
  nw::Random& rng = GetEngine().Rng();
  // Placed before it is activated, so the piece does not come alive somewhere else.
  gold->Object().SetPosition(point->Position() +
                             nw::Vec3{0, GOLD_HEIGHT + rng.Range(0.0f, GOLD_HEIGHT_RANGE), 0});
  gold->Object().SetActive(true);
  const float r = rng.Range(-1.0f, 1.0f);
  if (auto* body = gold->Object().GetComponent<nw::Rigidbody2D>())
    body->AddForce({-r, 0}, nw::ForceMode::Force, nw::Space::Self);
}

}  // namespace nightwick

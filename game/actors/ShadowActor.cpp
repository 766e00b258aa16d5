#include "actors/ShadowActor.h"

#include "actors/HeroActor.h"
#include "actors/StateRecorder.h"
#include "audio/AudioController.h"
#include "framework/ComponentExtension.h"
#include "nw/anim/Animator.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/render/SpriteRenderer.h"
#include "nw/tween/Tweens.h"
#include "stage/SpriteManager.h"

namespace nightwick {

void ShadowActor::DescribeFields(nw::FieldTable<ShadowActor>& t) {
  t.Field("_bodyRenderer", &ShadowActor::_bodyRenderer)
      .Field("_shadowKilledEffect", &ShadowActor::_shadowKilledEffect);
}

std::string ShadowActor::getShadowSpriteName(std::string_view heroSpriteName) {
  return SpriteManager::ShadowSpriteName(heroSpriteName);
}

namespace {

// Kept out of line so that the read of a known recorder, which every live shadow does each step, stays
// a handle read.
[[gnu::noinline]] StateRecorder* FindRecorder(nw::Handle<StateRecorder>& recorder, nw::GameObject& object) {
  recorder = nw::Handle<StateRecorder>(object.GetComponent<StateRecorder>());
  return recorder.Get();
}

}  // namespace

StateRecorder* ShadowActor::Recorder() {
  if (StateRecorder* recorder = _recorder.Get()) return recorder;
  return FindRecorder(_recorder, Object());
}

void ShadowActor::setRecording(bool on) {
  if (StateRecorder* recorder = Recorder()) recorder->StartRecord(on);
}

void ShadowActor::InitActor() {
  MobActor::InitActor();
  Recorder();
}

void ShadowActor::OnEnterBornState() {
  MobActor::OnEnterBornState();
  if (AudioController* audio = AudioController::Instance(GetWorld()))
    audio->PlaySound(SoundEnum::GAMEPLAY_SHADOW_BORN_07);
}

void ShadowActor::StartFollowHero(HeroActor* hero, float delay) {
  MobActor::StartFollowHero(hero, delay);
  if (!hero) return;
  copyHeroState(hero->CurrentState());
  changeAplha(IDLE_ALPHA, delay - FADE_DURATION, 1, FADE_DURATION);
  StopRoutine(_followRoutine);
  _followRoutine = ComponentExtension::RunDelayed(
      this, [this] { GoAlive(); }, delay);
  if (StateRecorder* recorder = Recorder()) {
    // The queue will hold the delay's worth of steps; room for them now keeps the steps from allocating.
    const float step = GetTime().FixedDeltaTime();
    if (delay > 0 && step > 0) recorder->Reserve(static_cast<size_t>(delay / step) + 2);
    recorder->SetTargetHero(hero);
    recorder->StartRecord(true);
  }
}

void ShadowActor::move(float) {
  StateRecorder* recorder = Recorder();
  if (!recorder) return;
  if (const auto record = recorder->PopRecord()) copyHeroState(record->State);
}

void ShadowActor::copyHeroState(const HeroState& state) {
  nw::GameObject& self = Object();
  self.SetLocalScale({state.Scale.x, state.Scale.y, 0});
  self.SetPosition({state.Position.x, state.Position.y, 0});
  if (state.BodySprite == NO_SPRITE || state.BodySprite == _shownHeroSprite) return;
  nw::SpriteRenderer* body = _bodyRenderer.Get();
  const SpriteManager* sprites = SpriteManager::Instance(GetWorld());
  if (!body || !sprites) return;
  // The double was looked up once per sprite when the catalogue was built; a sprite without one shows
  // nothing.
  _shownHeroSprite = state.BodySprite;
  body->SetSprite(sprites->ShadowSprite(state.BodySprite));
}

void ShadowActor::setAlpha(float alpha) {
  if (nw::SpriteRenderer* body = _bodyRenderer.Get()) {
    nw::Color c = body->GetColor();
    c.a = alpha;
    body->SetColor(c);
  }
}

void ShadowActor::changeAplha(float beginAlpah, float stayDuration, float finalAlpha, float duration) {
  setAlpha(beginAlpah);
  nw::SpriteRenderer* body = _bodyRenderer.Get();
  nw::Tweens* tweens = nw::Tweens::Of(GetEngine());
  if (!body || !tweens) return;
  nw::Tween fade = tweens->Fade(*body, finalAlpha, duration);
  tweens->Sequence().SetTarget(&Object()).AppendInterval(stayDuration > 0 ? stayDuration : 0).Append(fade);
}

void ShadowActor::OnEnterHeroDeadState() {
  setRecording(false);
}

void ShadowActor::OnEnterHeroReviveState() {
  setAlpha(IDLE_ALPHA);
}

void ShadowActor::OnExitHeroReviveState() {
  setRecording(true);
  changeAplha(IDLE_ALPHA, REVIVE_IDLE_DURATION, 1, FADE_DURATION);
}

void ShadowActor::OnEnterHeroTransformState() {
  setRecording(false);
}

void ShadowActor::OnExitHeroTransformState() {
  setRecording(true);
}

void ShadowActor::Dead() {
  // A shadow removed while still "BORN" has its change to "ALIVE" pending; it must not come back to life.
  StopRoutine(_followRoutine);
  _followRoutine = {};
  switchState(createPrepareToDeadState());
}

void ShadowActor::OnEnterPrepareToDeadState() {
  MobActor::OnEnterPrepareToDeadState();
  setRecording(false);
  nw::Tweens* tweens = nw::Tweens::Of(GetEngine());
  if (!tweens) {
    ReadyToDead();
    return;
  }
  tweens
      ->ShakePosition(Object(), DEATH_SHAKE_DURATION, nw::Vec3{DEATH_SHAKE_AMPLITUDE, 0, 0},
                      DEATH_SHAKE_VIBRATO, DEATH_SHAKE_RANDOMNESS, false)
      .OnComplete([this] { ReadyToDead(); });
}

void ShadowActor::ReadyToDead() {
  switchState(createDeadState());
}

void ShadowActor::OnEnterDeadState() {
  // The body's animator has nothing to play before the death (the replay sets the sprite), so the
  // template leaves it off until now.
  if (nw::Animator* body = _bodyAnimator.Get()) body->SetEnabled(true);
  MobActor::OnEnterDeadState();
  setRecording(false);
  if (AudioController* audio = AudioController::Instance(GetWorld()))
    audio->PlaySound(SoundEnum::GAMEPLAY_SHADOW_DIE_10);
  if (nw::SpriteRenderer* body = _bodyRenderer.Get()) body->SetColor(nw::Color{0, 0, 0, 0});
  if (!_shadowKilledEffect.IsEmpty()) {
    nw::GameObject* effect = GetEngine().Instantiate(_shadowKilledEffect);  // logs a broken template
    if (effect) {
      effect->SetPosition(Object().Position());
      effect->SetActive(true);
    }
    _effectObj = nw::Handle<nw::GameObject>(effect);
  }
}

void ShadowActor::onEnterAnimationDeadDoneState() {
  MobActor::onEnterAnimationDeadDoneState();
  const HeroActor* hero = _targetHero.Get();
  const ActorType bonus = BonusOfRoll(GetEngine().Rng().Range(0, 100), hero ? hero->Life() : 0);
  spawnBonusAtPosition(bonus, Object().Position(), 0, 1, true);
  if (nw::GameObject* effect = _effectObj.Get()) {
    effect->SetActive(false);
    GetWorld().DestroyAfter(effect, EFFECT_LINGER);
  }
}

ActorType ShadowActor::BonusOfRoll(int roll, int32_t heroLife) {
  if (roll < DIAMOND_ROLL) return ActorType::PICKUP_BONUS_GOLD;
  if (roll < POWERUP_ROLL) return ActorType::DIAMOND;
  // A hero with both lives gains nothing from a power-up.
  if (heroLife >= HeroActor::MAX_LIFE) {
    nw::Log::Info("Powerup > 1, change to diamond");
    return ActorType::DIAMOND;
  }
  return ActorType::POWERUP;
}

}  // namespace nightwick

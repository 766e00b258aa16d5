#include "actors/CurseActor.h"

#include "actors/HeroActor.h"
#include "audio/AudioController.h"

namespace nightwick {

HeroActor* CurseActor::TargetHero() const {
  return _hero.Get();
}

void CurseActor::SetTargetHero(HeroActor* hero) {
  _hero = nw::Handle<HeroActor>(hero);
}

void CurseActor::onEnterAliveStateFirstTime() {
  MinionActor::onEnterAliveStateFirstTime();
  beginCurse();
}

void CurseActor::beginCurse() {
  if (HeroActor* hero = _hero.Get()) hero->SetSpeedScale(_curseValue);
}

void CurseActor::endCurse() {
  HeroActor* hero = _hero.Get();
  if (!hero) return;
  hero->SetSpeedScale(1);
  if (AudioController* audio = AudioController::Instance(GetWorld()))
    audio->PlaySound(SoundEnum::GAMEPLAY_CURSE_END_30);
}

void CurseActor::Dead() {
  // The boss's death and the curse's own time-out may both end it; the second changes nothing.
  const ActorState* state = CurrentState();
  if (state && state->IsState(STATE_DEAD)) return;
  endCurse();
  MinionActor::Dead();
}

}  // namespace nightwick

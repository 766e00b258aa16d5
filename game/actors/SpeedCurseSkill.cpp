/*
 * Builds a curse object from a template, sets it up while checking each step, and hands it to the
 * hero last.
 */
#include "actors/SpeedCurseSkill.h"

#include "actors/CurseActor.h"
#include "actors/HeroActor.h"
#include "audio/AudioController.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"

namespace nightwick {

void SpeedCurseSkill::DescribeFields(nw::FieldTable<SpeedCurseSkill>& t) {
  t.Field("CurseEffect", &SpeedCurseSkill::CurseEffect).Field("EffectValue", &SpeedCurseSkill::EffectValue);
}

void SpeedCurseSkill::Cast(Actor* castor, Actor* target, nw::Vec3 position) {
  // Runs before the early returns, so the skill object is scheduled for removal even when no curse
  // is made.
  Skill::Cast(castor, target, position);
  auto* hero = dynamic_cast<HeroActor*>(target);
  if (!hero) return;
  nw::GameObject* made = GetEngine().Instantiate(CurseEffect);  // logs a broken template
  if (!made) return;
  auto* curse = made->GetComponent<CurseActor>();
  if (!curse) {
    nw::Log::Warning("SpeedCurseSkill {0}: the curse effect has no CurseActor", Object().Name());
    // The hero has not received the object yet, so it is destroyed here rather than left behind.
    GetWorld().Destroy(made);
    return;
  }
  if (AudioController* audio = AudioController::Instance(GetWorld()))
    audio->PlaySound(SoundEnum::GAMEPLAY_BOSS_CURSE_23);
  // Hero and value go in before SetActive(true), so the curse has both once activated.
  curse->SetTargetHero(hero);
  curse->SetCurseValue(EffectValue);
  made->SetActive(true);
  hero->OnSpeedCurse(made);
}

}  // namespace nightwick

/*
 * Turns one cast into a drawn number of minions. Cast draws the count, lets the strategy prepare
 * its positions once, then runs each index through summon, either at once or from a tween callback
 * after the marker time. The strategy is asked for start and target only inside summon, so an
 * announced minion uses what the strategy answers when the markers go, not at the cast.
 */
#include "actors/SummonSkill.h"

#include <algorithm>

#include "actors/MinionActor.h"
#include "actors/SummonSkillBehaviour.h"
#include "audio/AudioController.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/tween/Tweens.h"

namespace nightwick {

void SummonSkill::DescribeFields(nw::FieldTable<SummonSkill>& t) {
  t.Field("MinionTemplate", &SummonSkill::MinionTemplate)
      .Field("MinCount", &SummonSkill::MinCount)
      .Field("MaxCount", &SummonSkill::MaxCount);
}

float SummonSkill::Lifetime() const {
  // The summons wait for their markers on this object's tweens, so it must outlast them.
  return std::max(Skill::Lifetime(), std::max(AlertDuration, 0.0f) + LINGER);
}

// Looks the component up on first use and keeps a handle to it; the result is null when the object
// has no strategy, so callers check it.
SummonSkillBehaviour* SummonSkill::strategy() {
  if (!_skillBehaviour)
    _skillBehaviour = nw::Handle<SummonSkillBehaviour>(Object().GetComponent<SummonSkillBehaviour>());
  return _skillBehaviour.Get();
}

void SummonSkill::Cast(Actor* castor, Actor* target, nw::Vec3 position) {
  Skill::Cast(castor, target, position);
  nw::Log::Info("SummonSkill: Cast");
  // The upper bound of the draw is exclusive, hence high + 1. A MaxCount below MinCount is raised
  // to it: 5 and 3 give exactly 5 minions.
  const int32_t low = std::clamp(MinCount, 0, MAX_SUMMONS);
  const int32_t high = std::clamp(MaxCount, low, MAX_SUMMONS);
  _lastCount = GetEngine().Rng().Range(low, high + 1);
  SummonSkillBehaviour* where = strategy();
  if (!where) {
    nw::Log::Warning("SummonSkill {0}: no position strategy, nothing summoned", Object().Name());
    _lastCount = 0;
    return;
  }
  where->PreparePositions(_lastCount, target, position);
  // Without a marker time or a marker template there is nothing to wait for, so the minions come
  // at once.
  const bool announced = AlertDuration > 0 && !AlertTemplate.IsEmpty();
  if (AudioController* audio = AudioController::Instance(GetWorld()); audio && _lastCount > 0) {
    audio->PlaySound(SoundEnum::GAMEPLAY_BOSS_SUMMON_24);
    // One warning for the whole cast: its markers show together.
    if (announced) audio->PlaySound(SoundEnum::GAMEPLAY_SUMMON_WARNING_25);
  }
  for (int32_t idx = 0; idx < _lastCount; ++idx) {
    if (announced)
      summonWithAlert(idx);
    else
      summon(idx);
  }
}

void SummonSkill::summonWithAlert(int32_t idx) {
  SummonSkillBehaviour* where = strategy();
  if (!where) return;
  alertAtPosition(where->GetAlertPosition(idx));
  nw::Tweens* tweens = nw::Tweens::Of(GetEngine());
  // With no tweens to wait on, the minion comes right away rather than not at all.
  if (!tweens) {
    summon(idx);
    return;
  }
  // Linked to this skill: a scene that ends first takes the pending summons with it.
  tweens->Sequence().SetLink(this).AppendInterval(AlertDuration).AppendCallback([this, idx] { summon(idx); });
}

void SummonSkill::summon(int32_t idx) {
  SummonSkillBehaviour* where = strategy();
  if (!where) return;
  // A separate statement keeps the start asked before the target; the order of two call arguments
  // would not be guaranteed.
  const nw::Vec3 start = where->GetStartPosition(idx);
  summonAtPosition(start, where->GetTargetPosition(idx));
}

void SummonSkill::alertAtPosition(nw::Vec3 alertPosition) {
  nw::GameObject* marker = GetEngine().Instantiate(AlertTemplate);  // logs a broken template
  if (!marker) return;
  marker->SetActive(true);
  marker->SetPosition(alertPosition);
  // The same time the summon sequence waits, so the marker goes as its minion comes.
  GetWorld().DestroyAfter(marker, AlertDuration);
}

void SummonSkill::summonAtPosition(nw::Vec3 startPosition, nw::Vec3 targetPosition) {
  nw::GameObject* made = GetEngine().Instantiate(MinionTemplate);  // logs a broken template
  if (!made) return;
  made->SetActive(true);
  made->SetPosition(startPosition);
  // An object without a MinionActor still appears at the start point, but gets no heading.
  if (auto* minion = made->GetComponent<MinionActor>()) minion->SetTargetPosition(targetPosition);
}

}  // namespace nightwick

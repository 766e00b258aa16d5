/*
 * Drives the boss from its birth to its bonus drop. The first alive entry draws a skill and queues
 * its casts; a cast plays an animation, and leaving that animation is what makes the skill object
 * and sends it at the hero. _skillToCast carries the choice across that gap, and _castRoutines
 * keeps the pending casts so that death can stop them. Birth must save the current music before it
 * starts the boss music, because death plays the saved piece again.
 */
#include "actors/FlyMob.h"

#include <algorithm>
#include <cmath>

#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "actors/Skill.h"
#include "audio/AudioController.h"
#include "framework/ComponentExtension.h"
#include "framework/LumControlCenter.h"
#include "framework/SceneMusic.h"
#include "nw/anim/Animator.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"

namespace nightwick {

void FlyMob::DescribeFields(nw::FieldTable<FlyMob>& t) {
  t.Field("_MovingSpeed", &FlyMob::_MovingSpeed)
      .Field("_Skills", &FlyMob::_Skills)
      .Field("_CastPosition", &FlyMob::_CastPosition);
}

// An actor that has no state yet counts as not dead.
bool FlyMob::isDead() const {
  const ActorState* state = CurrentState();
  return state && state->IsState(STATE_DEAD);
}

void FlyMob::OnEnterBornState() {
  MobActor::OnEnterBornState();
  AudioController* audio = AudioController::Instance(GetWorld());
  if (audio) {
    audio->PlaySound(SoundEnum::GAMEPLAY_GHOST_BORN_03);
    _saveBGM = audio->CurrentBGM();
  }
  if (SceneMusic* scene = GetWorld().FindFirst<SceneMusic>()) scene->PlaySpecialBGM();
  if (GameCounter* counter = GameCounter::CurrentGame(GetWorld())) counter->AddBoss(this);
}

void FlyMob::StartFollowHero(HeroActor* hero, float delay) {
  MobActor::StartFollowHero(hero, delay);
}

void FlyMob::onEnterAliveStateFirstTime() {
  const size_t skills = std::min(_Skills.size(), MAX_SKILLS);
  // One more outcome than there are skills: casting nothing is as likely as any one skill.
  const int32_t choice = GetEngine().Rng().Range(0, static_cast<int>(skills) + 1);
  // The hero is recorded before castSkill because, without an animator, the first cast goes off
  // inside that call and already needs its target.
  StartFollowHero(HeroActor::ActiveHero(GetWorld()), DelayMove());
  // With three skills the draw is 0 to 3: 0, 1 and 2 pick a skill and 3 means none, each one time
  // in four.
  if (choice < static_cast<int32_t>(skills)) {
    const BossSkillConfig& skill = _Skills[static_cast<size_t>(choice)];
    _moveRate = skill.MoveRate;
    nw::Log::Info("Boss skill: {0}", skill.name);
    castSkill(choice, skill.CastCount, skill.Interval);
  } else {
    _moveRate = 1;
    nw::Log::Info("Boss skill: none");
  }
}

void FlyMob::castSkill(int32_t skillIndex, int32_t times, float interval) {
  // Stored before any cast, since the first one may read it during this very call.
  _skillToCast = skillIndex;
  times = std::clamp(times, 0, MAX_CASTS);
  interval = std::max(interval, 0.0f);
  _castRoutines.clear();
  _castRoutines.reserve(static_cast<size_t>(times));
  for (int32_t k = 0; k < times; ++k) {
    if (k == 0) {
      castSkillOnce();
      continue;
    }
    // Delays count from this call, not from the previous cast: three casts at 5 s start at 0, 5
    // and 10 s.
    _castRoutines.push_back(ComponentExtension::RunDelayed(
        this, [this] { castSkillOnce(); }, interval * static_cast<float>(k)));
  }
}

void FlyMob::castSkillOnce() {
  if (isDead()) return;
  if (nw::Animator* body = _bodyAnimator.Get())
    body->Play(ANIMATION_STATE_CAST_KILL);
  else
    onCastSkill();
}

void FlyMob::OnExitAnimationState(nw::Animator* animator, const std::string& stateName) {
  // Handled here alone; the base does not see the end of this animation.
  if (stateName == ANIMATION_STATE_CAST_KILL) {
    onCastSkill();
    return;
  }
  MobActor::OnExitAnimationState(animator, stateName);
}

void FlyMob::onCastSkill() {
  // A cast cut short by the death animation releases nothing.
  if (isDead()) return;
  nw::Log::Info("Cast Skill");
  // Covers the -1 that stands for no skill as well as an index past the end of the list.
  if (_skillToCast < 0 || static_cast<size_t>(_skillToCast) >= _Skills.size()) return;
  nw::GameObject* made = GetEngine().Instantiate(_Skills[static_cast<size_t>(_skillToCast)].SkillTemplate);
  if (!made) return;  // the engine has logged the broken template
  Skill* skill = made->GetComponent<Skill>();
  if (!skill) {
    nw::Log::Warning("Boss skill {0} has no Skill", _Skills[static_cast<size_t>(_skillToCast)].name);
    GetWorld().Destroy(made);  // nothing would ever remove it
    return;
  }
  made->SetActive(true);
  const nw::GameObject* at = _CastPosition.Get();
  skill->Cast(this, _targetHero.Get(), at ? at->Position() : Object().Position());
}

void FlyMob::move(float deltaTime) {
  const HeroActor* hero = _targetHero.Get();
  if (!hero) return;
  const nw::Vec3 from = Object().Position();
  const nw::Vec3 to = hero->Object().Position();
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Dividing by the length makes the speed independent of the distance, and the test avoids a
  // division by zero when the boss is exactly on the hero. For dx 3, dy 4, speed 1, rate 0.8 and
  // 0.5 s, step is 0.08 and the boss moves (0.24, 0.32), which is 0.4 units.
  if (length > 0) {
    const float step = _MovingSpeed * deltaTime * _moveRate / length;
    Object().SetPosition({from.x + dx * step, from.y + dy * step, from.z});
  }
  flip(dx < 0);
}

void FlyMob::OnLateUpdate() {
  const HeroActor* hero = _targetHero.Get();
  if (!hero) return;
  // Uses the positions left by this frame's updates, so it corrects the facing set in move() if
  // the hero has since crossed to the other side.
  flip(hero->Object().Position().x < Object().Position().x);
}

void FlyMob::OnEnterDeadState() {
  // Casts still pending would play "CastSkill" over the death.
  for (const nw::RoutineId id : _castRoutines) StopRoutine(id);
  _castRoutines.clear();
  MobActor::OnEnterDeadState();
  GameCounter* counter = GameCounter::CurrentGame(GetWorld());
  if (counter) counter->AddBossKills(1);
  if (AudioController* audio = AudioController::Instance(GetWorld())) {
    audio->PlaySound(SoundEnum::GAMEPLAY_GHOST_DIE_04);
    // NONE means no music was remembered at birth, so whatever is playing now is left alone.
    if (_saveBGM != MusicEnum::NONE) audio->PlayMusic(_saveBGM, true, RESTORED_MUSIC_VOLUME);
  }
  // Gives 0 to 9, so four rolls in ten take a second shadow. It is drawn before the counter check,
  // so the random sequence advances equally with or without a counter.
  const int roll = GetEngine().Rng().Range(0, 10);
  if (!counter) return;
  counter->RemoveLastShadow();
  if (roll < TWO_SHADOWS_ROLL) counter->RemoveLastShadow();
}

void FlyMob::onEnterAnimationDeadDoneState() {
  // The drop comes before the base call, which removes the mob, because the pieces start from its
  // position. The upper bound is excluded, giving 5 or 6 pieces.
  spawnBonus(GetEngine().Rng().Range(BONUS_COUNT_MIN, BONUS_COUNT_END));
  LumControlCenter::Instance().FireEvent(EVENT_DEAD_DONE, LumBox(this));
  MobActor::onEnterAnimationDeadDoneState();
}

ActorType FlyMob::BonusOfRoll(float roll, int32_t& powerupRolls, int32_t heroLife) {
  if (roll < DIAMOND_ROLL) return ActorType::PICKUP_BONUS_GOLD;
  if (roll < POWERUP_ROLL) return ActorType::DIAMOND;
  // Counts the roll even when it ends as a diamond. For a hero with one life, rolls of 95 and then
  // 97 give a power-up and then a diamond.
  ++powerupRolls;
  if (powerupRolls == 1 && heroLife < HeroActor::MAX_LIFE) return ActorType::POWERUP;
  nw::Log::Info("Powerup > 1, change to diamond");
  return ActorType::DIAMOND;
}

float FlyMob::BonusAngle(int32_t j) {
  // Pieces 0 to 5 get 0, 7.5, -15, 22.5, -30 and 37.5 degrees, so the fan widens on alternating
  // sides.
  const float angle = static_cast<float>(j) * BONUS_FAN_STEP;
  return j % 2 == 1 ? angle : -angle;
}

void FlyMob::spawnBonus(int32_t count) {
  const HeroActor* hero = HeroActor::ActiveHero(GetWorld());
  // Without an active hero the life counts as 0, so the first power-up roll still gives a
  // power-up. The value is read once and holds for the whole drop.
  const int32_t life = hero ? hero->Life() : 0;
  int32_t powerupRolls = 0;
  nw::Random& rng = GetEngine().Rng();
  for (int32_t j = 0; j < count; ++j) {
    const float roll = rng.Range(0.0f, 100.0f);
    const ActorType kind = BonusOfRoll(roll, powerupRolls, life);
    nw::Log::Info("Rate: {0:F2}", roll);
    spawnBonusAtPosition(kind, Object().Position(), BonusAngle(j),
                         rng.Range(BONUS_FORCE_MIN, BONUS_FORCE_MAX), false);
  }
}

}  // namespace nightwick

#pragma once
// The flying boss (a lantern ghost) that a picked treasure releases. It flies straight at the hero,
// through platforms, under the scene's boss music; the first time it is ALIVE it picks one of its
// configured skills (or none, as likely as any one skill) and casts it a set number of times, each cast
// going off at the end of its "CastSkill" animation. A time-to-live on its template ends it: it takes one
// or two of the newest shadows with it, counts a boss kill, brings back the music that was playing and,
// when its death animation is over, scatters a fan of bonuses. Its born and dead events hold back the
// next treasure and kill the minions it summoned. Like every mob it freezes while the hero is dead.
#include <cstdint>
#include <string>
#include <vector>

#include "actors/BossSkillConfig.h"
#include "actors/MobActor.h"
#include "audio/SoundEnum.h"
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class GameObject;
}

namespace nightwick {

/// The flying boss; see the file comment.
class FlyMob : public MobActor {
 public:
  static constexpr const char* EVENT_BORN = "Event.FlyMob.Born";           ///< the boss entered "BORN"
  static constexpr const char* EVENT_DEAD = "Event.FlyMob.Dead";           ///< the boss entered "DEAD"
  static constexpr const char* EVENT_DEAD_DONE = "Event.FlyMob.DeadDone";  ///< its death animation ended
  /// Most skills of the list a boss chooses among, and most casts of one skill, whatever the template says.
  static constexpr size_t MAX_SKILLS = 16;
  static constexpr int32_t MAX_CASTS = 32;
  /// Bonus roll out of 100: below this a bonus gold, below POWERUP_ROLL a diamond, else a power-up.
  static constexpr float DIAMOND_ROLL = 80;
  static constexpr float POWERUP_ROLL = 90;
  /// The fan of a bonus drop: degrees between pieces, and the range of their push.
  static constexpr float BONUS_FAN_STEP = 7.5f;
  static constexpr float BONUS_FORCE_MIN = 1.5f;
  static constexpr float BONUS_FORCE_MAX = 2.0f;
  /// Pieces in a drop: from BONUS_COUNT_MIN to BONUS_COUNT_END - 1.
  static constexpr int BONUS_COUNT_MIN = 5;
  static constexpr int BONUS_COUNT_END = 7;
  /// Out of 10 rolls, how many take two shadows instead of one.
  static constexpr int TWO_SHADOWS_ROLL = 4;
  /// Volume of the music brought back at the boss's death.
  static constexpr float RESTORED_MUSIC_VOLUME = 1.0f;

  /// The bonus of drop piece `roll` (0 to 100), given how many power-up rolls came before it in this drop
  /// (`powerupRolls`, counted up here) and the hero's lives: one power-up at most, and none for a hero
  /// with both lives (a diamond instead, with a log line).
  static ActorType BonusOfRoll(float roll, int32_t& powerupRolls, int32_t heroLife);
  /// The push angle of drop piece `j`: j x 7.5 degrees, positive for odd j and negative for even j.
  static float BonusAngle(int32_t j);

  /// "Event.FlyMob.Born".
  std::string BornEvent() const override { return EVENT_BORN; }
  /// "Event.FlyMob.Dead".
  std::string DeadEvent() const override { return EVENT_DEAD; }

  /// Base born (event), its sound, the music now playing remembered, the scene's boss music, and the run
  /// counts a boss.
  void OnEnterBornState() override;
  /// Pending casts cancelled, base dead (event, "Dead" animation), a boss kill counted, its sound, the
  /// remembered music back, and one or two of the newest shadows removed.
  void OnEnterDeadState() override;
  /// Only records the hero (the delay is not used).
  void StartFollowHero(HeroActor* hero, float delay) override;
  /// The end of "CastSkill" releases a skill; every other state goes to the base.
  void OnExitAnimationState(nw::Animator* animator, const std::string& stateName) override;

  /// The index into `_Skills` being cast; -1 before a skill was chosen (or when none was).
  int32_t SkillToCast() const { return _skillToCast; }
  /// The factor on the flying speed set by the chosen skill.
  float MoveRate() const { return _moveRate; }
  /// The music that was playing when the boss was born.
  MusicEnum SavedBGM() const { return _saveBGM; }

  /// Serialized fields (after the mob's): "_MovingSpeed", "_Skills", "_CastPosition".
  static void DescribeFields(nw::FieldTable<FlyMob>& t);

  float _MovingSpeed = 1;                    ///< units per second
  std::vector<BossSkillConfig> _Skills;      ///< the skills it chooses among
  nw::Handle<nw::GameObject> _CastPosition;  ///< where skills are cast from; the boss itself when empty

 protected:
  /// Chooses the skill (or none), follows the active hero and starts casting.
  void onEnterAliveStateFirstTime() override;
  /// Flies at the hero by `deltaTime` seconds' worth, facing the way it flies.
  void move(float deltaTime) override;
  /// The drop fan, "Event.FlyMob.DeadDone", then the mob's removal.
  void onEnterAnimationDeadDoneState() override;
  /// After every frame update, in every state: faces the hero.
  void OnLateUpdate() override;

  /// Casts skill `skillIndex` `times` times, `interval` seconds apart, the first at once.
  void castSkill(int32_t skillIndex, int32_t times, float interval);
  /// Plays "CastSkill" (a boss without an animator casts at once).
  void castSkillOnce();
  /// Makes the chosen skill's object and casts it at the hero from the cast point.
  void onCastSkill();
  /// Scatters `count` bonuses upwards in a widening fan.
  void spawnBonus(int32_t count);

 private:
  bool isDead() const;

  float _moveRate = 1;
  MusicEnum _saveBGM = MusicEnum::NONE;
  int32_t _skillToCast = -1;
  std::vector<nw::RoutineId> _castRoutines;
};

}  // namespace nightwick

#pragma once
// The game's central hazard: a dark double of the hero, placed where the hero picked up a coin, that
// after its follow delay walks exactly the hero's path that many seconds behind. Its StateRecorder
// records the hero from the moment it is placed; once "ALIVE" it replays one record per physics step and
// shows the shadow double of the hero's sprite. It fades in from 35 % opacity, freezes while the hero is
// dead or transforming, and when the game counter removes it, it shakes for a second, dies and drops a
// bonus. Its template gives it a trigger without a physics body (moved by the replay, not by physics) on
// a layer that only the hero's layer touches, so a crowd of shadows costs the physics no pairs among
// themselves or with the platforms.
#include <string>
#include <string_view>

#include "actors/HeroState.h"
#include "actors/MobActor.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class GameObject;
class SpriteRenderer;
}  // namespace nw

namespace nightwick {

class StateRecorder;

/// A shadow; see the file comment.
class ShadowActor : public MobActor {
 public:
  /// Opacity of a shadow that is not yet, or not again, dangerous.
  static constexpr float IDLE_ALPHA = 0.35f;
  /// Seconds of the fade to full opacity at the end of the follow delay and after a revive.
  static constexpr float FADE_DURATION = 0.5f;
  /// Seconds at 35 % after a revive before the fade starts.
  static constexpr float REVIVE_IDLE_DURATION = 0.5f;
  /// The dying shake: seconds, x amplitude in world units, vibrato and randomness.
  static constexpr float DEATH_SHAKE_DURATION = 1.0f;
  static constexpr float DEATH_SHAKE_AMPLITUDE = 0.5f;
  static constexpr int DEATH_SHAKE_VIBRATO = 10;
  static constexpr float DEATH_SHAKE_RANDOMNESS = 90.0f;
  /// Delay before a dead shadow's effect object goes, seconds.
  static constexpr float EFFECT_LINGER = 0.02f;
  /// Bonus roll out of 100: below this a bonus gold, below POWERUP_ROLL a diamond, else a power-up.
  static constexpr int DIAMOND_ROLL = 80;
  static constexpr int POWERUP_ROLL = 95;

  /// The shadow double's sprite name of a hero sprite name (see SpriteManager::ShadowSpriteName).
  static std::string getShadowSpriteName(std::string_view heroSpriteName);
  /// The bonus a dead shadow drops for a roll of 0 to 99: gold below 80, a diamond below 95, else a
  /// power-up, which becomes a diamond (with a log line) for a hero with both lives.
  static ActorType BonusOfRoll(int roll, int32_t heroLife);

  /// Tag, and the recorder on the own object if none is set.
  void InitActor() override;
  /// Base born, then the born sound.
  void OnEnterBornState() override;
  /// Starts following: shows the hero's pose now at 35 %, fades in over the last 0.5 s of `delay`, goes
  /// "ALIVE" after `delay` seconds of game time and records the hero from now on.
  void StartFollowHero(HeroActor* hero, float delay) override;
  /// "PREPARE_TO_DEAD" (the counter removed it): the pending change to "ALIVE" of a shadow still "BORN"
  /// is cancelled, so a removed shadow stays dead.
  void Dead() override;
  /// The body animator on, base dead (event, "Dead" animation), recording off, sound, invisible body, the
  /// death effect.
  void OnEnterDeadState() override;
  /// The shake is over: "DEAD".
  void ReadyToDead();

  /// The shadow's recorder (looked up on first need).
  StateRecorder* Recorder();
  /// Copies a recorded pose: position, facing and the shadow double of its sprite.
  void copyHeroState(const HeroState& state);
  /// Sets the body's alpha to `beginAlpah` now, then after `stayDuration` seconds tweens it to
  /// `finalAlpha` over `duration` seconds of game time. A running fade is not stopped.
  void changeAplha(float beginAlpah, float stayDuration, float finalAlpha, float duration);

  /// Serialized fields (after the mob's): "_bodyRenderer", "_shadowKilledEffect".
  static void DescribeFields(nw::FieldTable<ShadowActor>& t);

  nw::Handle<nw::SpriteRenderer> _bodyRenderer;  ///< the body's sprite
  nw::TemplateRef _shadowKilledEffect;           ///< shown where the shadow dies (may be empty)

 protected:
  /// One record per physics step; an empty queue keeps the pose.
  void move(float deltaTime) override;
  /// Recording off, then a one-second shake along x, then ReadyToDead().
  void OnEnterPrepareToDeadState() override;
  /// Recording off: the hero's moves while it is dead are not replayed.
  void OnEnterHeroDeadState() override;
  /// Back to 35 % at once.
  void OnEnterHeroReviveState() override;
  /// Recording on; half a second at 35 %, then half a second fading in.
  void OnExitHeroReviveState() override;
  /// Recording off while the hero changes.
  void OnEnterHeroTransformState() override;
  /// Recording on again.
  void OnExitHeroTransformState() override;
  /// Removal at the end of the frame (the mob's), the bonus roll and drop, the effect goes.
  void onEnterAnimationDeadDoneState() override;

 private:
  void setRecording(bool on);
  void setAlpha(float alpha);

  nw::Handle<StateRecorder> _recorder;
  nw::Handle<nw::GameObject> _effectObj;
  nw::RoutineId _followRoutine;
  SpriteId _shownHeroSprite = NO_SPRITE;  // the hero sprite whose double the body shows
};

}  // namespace nightwick

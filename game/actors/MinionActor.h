#pragma once
// A small enemy of the stage: the bats, fire traps, lasers and obstacles the boss summons, the speed
// curse, and the patrolling mobs of the hard stages. On top of the mob it carries a target position
// given by its summoner and a movement behaviour that starts once, the first time it is alive; all its
// motion comes from that behaviour. Unless told otherwise it dies with the flying boss.
#include <string>
#include <vector>

#include "actors/MobActor.h"
#include "audio/SoundEnum.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"

namespace nightwick {

class MinionMoveBehaviour;

/// A mob with a target position and a movement behaviour; see the file comment.
class MinionActor : public MobActor {
 public:
  /// Remembers where the minion is to go; a target left of the screen's middle turns it to face left,
  /// any other leaves its facing alone.
  virtual void SetTargetPosition(nw::Vec3 position);
  /// The position given by the summoner (world units).
  nw::Vec3 TargetPosition() const { return _targetPosition; }

  /// The mob's hero events plus the boss's death.
  std::vector<std::string> InterestedEvents() const override;
  /// The boss's death kills the minion when `_killedOnBossDeath`; then the mob's own handling. Always
  /// true.
  bool OnEvent(ILumEvent& event) override;

  /// Serialized fields (after the mob's): "_moveBehaviour", "_killedOnBossDeath", "_targetPosition",
  /// "_AliveSound".
  static void DescribeFields(nw::FieldTable<MinionActor>& t);

  /// The behaviour started on the first entry into "ALIVE" (may be empty: the minion stays put).
  nw::Handle<MinionMoveBehaviour> _moveBehaviour;
  /// Dies when the flying boss dies.
  bool _killedOnBossDeath = true;
  /// Where the summoner wants the minion to go (world units).
  nw::Vec3 _targetPosition;
  /// Played when the minion first comes alive (a bat's swoop, a trap's flame, a beam firing); NONE is
  /// silent.
  SoundEnum _AliveSound = SoundEnum::NONE;

 protected:
  /// Plays the alive sound and starts the movement behaviour towards the target position.
  void onEnterAliveStateFirstTime() override;
};

}  // namespace nightwick

/*
 * Gives a mob a one-time start and a shared fate: the first entry into the alive state plays its
 * sound and sends it towards its target, and the boss's death event can kill it.
 */
#include "actors/MinionActor.h"

#include "actors/FlyMob.h"
#include "actors/MinionMoveBehaviour.h"
#include "audio/AudioController.h"

namespace nightwick {

void MinionActor::DescribeFields(nw::FieldTable<MinionActor>& t) {
  t.Field("_moveBehaviour", &MinionActor::_moveBehaviour)
      .Field("_killedOnBossDeath", &MinionActor::_killedOnBossDeath)
      .Field("_targetPosition", &MinionActor::_targetPosition)
      .Field("_AliveSound", &MinionActor::_AliveSound);
}

void MinionActor::SetTargetPosition(nw::Vec3 position) {
  _targetPosition = position;
  if (position.x < 0) flip(true);
}

void MinionActor::onEnterAliveStateFirstTime() {
  if (_AliveSound != SoundEnum::NONE)
    if (AudioController* audio = AudioController::Instance(GetWorld())) audio->PlaySound(_AliveSound);
  // The target is handed over once, here, so it must be set before the minion first comes alive.
  if (MinionMoveBehaviour* behaviour = _moveBehaviour.Get()) behaviour->MoveToTargetPosition(_targetPosition);
}

std::vector<std::string> MinionActor::InterestedEvents() const {
  std::vector<std::string> events = MobActor::InterestedEvents();
  // Added to the mob's own list, since OnEvent has to serve both.
  events.emplace_back(FlyMob::EVENT_DEAD);
  return events;
}

bool MinionActor::OnEvent(ILumEvent& event) {
  // A minion already on its way out does not die a second time.
  if (event.Name() == FlyMob::EVENT_DEAD && _killedOnBossDeath) {
    const ActorState* state = CurrentState();
    if (!state || !state->IsState(STATE_DEAD)) Dead();
  }
  // The mob's handling runs even after Dead, and its result is ignored.
  MobActor::OnEvent(event);
  return true;
}

}  // namespace nightwick

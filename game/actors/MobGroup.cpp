/*
 * Gives a group of patrols shared random settings, so that its members move alike. Creation
 * gathers the patrols if none are listed, draws the values and passes them to Apply(), which only
 * edits the fields a patrol reads when it builds its path. A path that is already running keeps
 * its old settings.
 */
#include "actors/MobGroup.h"

#include "actors/PatrolBehaviour.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/core/Random.h"

namespace nightwick {

void MobGroup::DescribeFields(nw::FieldTable<MobGroup>& t) {
  t.Field("_MinionMoveBehaviours", &MobGroup::_MinionMoveBehaviours)
      .Field("_RandomPingpong", &MobGroup::_RandomPingpong)
      .Field("_RandomDirection", &MobGroup::_RandomDirection)
      .Field("_SpeedRateMax", &MobGroup::_SpeedRateMax)
      .Field("_SpeedRateMin", &MobGroup::_SpeedRateMin)
      .Field("_DelayMax", &MobGroup::_DelayMax)
      .Field("_DelayMin", &MobGroup::_DelayMin);
}

void MobGroup::OnCreate() {
  if (_MinionMoveBehaviours.empty()) {
    std::vector<PatrolBehaviour*> found;
    Object().GetComponentsInChildren<PatrolBehaviour>(found, true);
    for (PatrolBehaviour* p : found) _MinionMoveBehaviours.emplace_back(p);
  }
  nw::Random& rng = GetEngine().Rng();
  // Drawn before the empty check, so even an empty group takes one number from the engine's
  // generator.
  const float r = rng.Range(0.0f, 1.0f);
  if (_MinionMoveBehaviours.empty()) return;
  const float speedFactor = rng.Range(_SpeedRateMin, _SpeedRateMax);
  const float delay = rng.Range(_DelayMin, _DelayMax);
  nw::Log::Info("MobGroup [{0}]: r {1:F2}, speed x{2:F2}, wait {3:F2} s", Object().Name(), r, speedFactor,
                delay);
  Apply(r, speedFactor, delay);
}

void MobGroup::Apply(float r, float speedFactor, float delay) {
  for (const nw::Handle<PatrolBehaviour>& handle : _MinionMoveBehaviours) {
    PatrolBehaviour* patrol = handle.Get();
    if (!patrol) continue;
    // Overwrites the patrol's own setting: 0.5 turns ping-pong on, 0.2 or 0.8 turns it off.
    if (_RandomPingpong) patrol->_Pingpong = r > FORWARD_UNTIL && r <= PINGPONG_UNTIL;
    // Multiplies in place, so repeated calls add up: speed 1 with factor 1.2 applied twice becomes
    // 1.44.
    patrol->_Speed *= speedFactor;
    patrol->_DelayOnArrive = delay;
    if (_RandomDirection && patrol->_IsLoopPath) patrol->_RevertPath = r > PINGPONG_UNTIL;
  }
}

}  // namespace nightwick

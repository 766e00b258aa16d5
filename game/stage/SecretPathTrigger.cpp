/*
 * Counts hero entries against a drawn threshold and opens the linked path when it is reached. Once
 * the path is open, further entries leave the count alone until ResetCounter.
 */
#include "stage/SecretPathTrigger.h"

#include "nw/core/Engine.h"
#include "nw/core/Random.h"
#include "stage/SecretPath.h"
#include "stage/StageActors.h"

namespace nightwick {

void SecretPathTrigger::ResetCounter() {
  _counter = 0;
  // The upper end is excluded: with `_MinOpenCount` 5 the hero needs 6 or 7 entries.
  _openCondition = _MinOpenCount + GetEngine().Rng().Range(1, 3);
}

void SecretPathTrigger::OnCreate() {
  // Keeps a threshold that a path reset has already drawn.
  if (_openCondition <= 0) ResetCounter();
}

void SecretPathTrigger::OnTriggerBegin(nw::Collider& other) {
  SecretPath* path = _SecretPath.Get();
  if (!path || path->IsOpen() || !path->HasOpenPath()) return;
  if (!IsActorOfKind(other, ActorType::HERO)) return;
  ++_counter;
  if (_counter >= _openCondition) path->Open(true);
}

void SecretPathTrigger::DescribeFields(nw::FieldTable<SecretPathTrigger>& t) {
  t.Field("_SecretPath", &SecretPathTrigger::_SecretPath)
      .Field("_MinOpenCount", &SecretPathTrigger::_MinOpenCount);
}

}  // namespace nightwick

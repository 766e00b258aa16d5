/*
 * Forwards a component's requests to the world and engine of the object that holds it; the
 * component itself keeps no routines.
 */
#include "nw/core/Component.h"

#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/World.h"

namespace nw {

World& Component::GetWorld() const {
  return object_->GetWorld();
}
// Asked many times a frame: straight through the object to its world's engine, without a call per hop.
Engine& Component::GetEngine() const {
  return object_->world_->GetEngine();
}
const Time& Component::GetTime() const {
  return object_->world_->GetEngine().GetTime();
}

// Once destroyed_ is set the call is ignored; otherwise the world makes the change, not this
// method.
void Component::SetEnabled(bool enabled) {
  if (destroyed_) return;
  GetWorld().SetComponentEnabled(*this, enabled);
}

// Passes this component along as the routine's owner, as RunWhen and RunRepeating do, so
// StopAllRoutines can name them all by owner.
RoutineId Component::RunDelayed(float delay, bool realtime, std::function<void()> fn) {
  return GetEngine().Routines().After(*this, delay, realtime, std::move(fn));
}
RoutineId Component::RunWhen(std::function<bool()> condition, std::function<void()> fn) {
  return GetEngine().Routines().When(*this, std::move(condition), std::move(fn));
}
RoutineId Component::RunRepeating(float interval, bool realtime, std::function<bool()> fn) {
  return GetEngine().Routines().Repeating(*this, interval, realtime, std::move(fn));
}
// The id alone picks the routine; the owner is not passed.
void Component::StopRoutine(RoutineId id) {
  GetEngine().Routines().Stop(id);
}
void Component::StopAllRoutines() {
  GetEngine().Routines().StopAll(*this);
}

}  // namespace nw

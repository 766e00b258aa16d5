#include "actors/ActorState.h"

#include "actors/Actor.h"

namespace nightwick {

ActorState::ActorState(Actor* owner, std::string stateName)
    : _actor(owner), _stateName(std::move(stateName)) {}

void ActorState::SetOwner(Actor* owner) {
  _actor = owner;
}

// Enter and Exit copy their callback before running it: a callback may switch the owner's state,
// which drops this state's callbacks while the copy is still running. The ticks run straight from the
// state: their caller holds the state (and so its callbacks) until they return.
void ActorState::Enter() {
  if (auto fn = OnEnter) fn();
}

void ActorState::Exit() {
  if (auto fn = OnExit) fn();
}

void ActorState::CollideWithAnotherActor(Actor* anotherActor, const nw::Contact& collision) {
  if (!_isReady) return;
  if (auto fn = OnCollideWithAnotherActor) fn(anotherActor, collision);
}

void ActorState::InteractWithAnotherActor(Actor* anotherActor) {
  if (!_isReady) return;
  if (auto fn = OnInteractWithAnotherActor) fn(anotherActor);
}

}  // namespace nightwick

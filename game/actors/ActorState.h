#pragma once
// One state of an actor's state machine: a name, a ready flag and the callbacks the owner binds to
// its own operations. States are rebuilt on every switch, so a state object never carries history.
#include <functional>
#include <string>
#include <string_view>

#include "nw/core/Handle.h"

namespace nw {
struct Contact;
}

namespace nightwick {

class Actor;

/// A named state of an actor. Until it is marked ready it ignores physics steps and contacts.
class ActorState {
 public:
  /// A state of `owner` named `stateName`, not ready, without callbacks.
  ActorState(Actor* owner, std::string stateName);
  virtual ~ActorState() = default;
  ActorState(const ActorState&) = delete;
  ActorState& operator=(const ActorState&) = delete;

  /// The actor this state belongs to (nullptr once that actor is destroyed).
  Actor* Owner() const { return _actor.Get(); }
  /// Moves the state to another owner.
  void SetOwner(Actor* owner);
  /// The state's name; states are told apart by name only.
  const std::string& StateName() const { return _stateName; }
  /// Renames the state.
  void SetStateName(std::string stateName) { _stateName = std::move(stateName); }
  /// True when the names are equal (case-sensitive).
  bool IsState(std::string_view stateName) const { return _stateName == stateName; }
  /// Whether the state takes physics steps and contacts.
  bool IsReady() const { return _isReady; }
  /// Marks the state ready (or not).
  void SetReady(bool ready) { _isReady = ready; }

  /// Runs OnEnter if set, ready or not.
  void Enter();
  /// Runs OnExit if set, ready or not.
  void Exit();

  // ---- Callbacks, bound by the owner; each may be empty ----
  /// Runs when the state is entered.
  std::function<void()> OnEnter;
  /// Runs on each driven tick while ready; the argument is the step length in seconds.
  std::function<void(float)> UpdateState;
  /// Runs when the state is left.
  std::function<void()> OnExit;
  /// Runs on a solid contact with another actor while ready.
  std::function<void(Actor*, const nw::Contact&)> OnCollideWithAnotherActor;
  /// Runs on a trigger contact with another actor while ready.
  std::function<void(Actor*)> OnInteractWithAnotherActor;

  /// A physics step of `deltaTime` seconds: UpdateState when ready. The caller keeps the state alive
  /// until it returns (the update may switch the owner to another state). Inline, as it runs for every
  /// actor every step.
  void PhysicsTick(float deltaTime) {
    if (_isReady && UpdateState) UpdateState(deltaTime);
  }
  /// A frame of `deltaTime` seconds: UpdateState when ready (not driven by the base actor); kept alive
  /// by the caller as PhysicsTick is.
  void FrameTick(float deltaTime) {
    if (_isReady && UpdateState) UpdateState(deltaTime);
  }
  /// A solid contact: OnCollideWithAnotherActor when ready.
  virtual void CollideWithAnotherActor(Actor* anotherActor, const nw::Contact& collision);
  /// A trigger contact: OnInteractWithAnotherActor when ready.
  virtual void InteractWithAnotherActor(Actor* anotherActor);

 private:
  nw::Handle<Actor> _actor;
  std::string _stateName;
  bool _isReady = false;
};

}  // namespace nightwick

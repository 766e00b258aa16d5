#pragma once
// The base of everything that moves or can be collected on the stage. An actor carries its kind and a
// small state machine ("BORN", "ALIVE", "DEAD" and whatever subclasses add); the physics step and the
// contacts reach only the current state, and only while it is ready. Animator states report their
// entry and exit back through ActorAnimationState.
#include <memory>
#include <string>

#include "actors/ActorState.h"
#include "actors/ActorType.h"
#include "framework/Mortal.h"
#include "nw/core/Component.h"
#include "nw/core/Fields.h"

namespace nw {
class Animator;
class GameObject;
}  // namespace nw

namespace nightwick {

/// A scene component with a kind and a state machine; see the file comment.
class Actor : public nw::Component, public Mortal {
 public:
  /// Tag given to every actor's object on its first frame.
  static constexpr const char* TAG = "Actor";
  /// Born event of the base class; subclasses rename it through BornEvent().
  static constexpr const char* EVENT_BORN = "Event.Actor.Born";
  /// Dead event of the base class; subclasses rename it through DeadEvent().
  static constexpr const char* EVENT_DEAD = "Event.Actor.Dead";
  static constexpr const char* STATE_BORN = "BORN";    ///< entered on the first frame
  static constexpr const char* STATE_ALIVE = "ALIVE";  ///< the only standard state that takes contacts
  static constexpr const char* STATE_DEAD = "DEAD";    ///< never ready
  static constexpr const char* ANIMATION_STATE_BORN = "Born";            ///< animator state name
  static constexpr const char* ANIMATION_STATE_ALIVE = "Alive";          ///< animator state name
  static constexpr const char* ANIMATION_STATE_DEAD = "Dead";            ///< animator state name
  static constexpr const char* ANIMATION_STATE_DEAD_DONE = "DeadDone";   ///< animator state name
  static constexpr const char* ANIMATION_STATE_REVIVE = "Revive";        ///< animator state name
  static constexpr const char* ANIMATION_STATE_CAST_KILL = "CastSkill";  ///< handled by the boss only
  static constexpr const char* ANIMATION_STATE_TRANSFORM = "Transform";  ///< animator state name

  /// The actor's kind (set on the template, never changed by code). Component::Type() still names
  /// the registered component type.
  ActorType Type() const { return _actorType; }
  /// The state the actor is in; nullptr before its first frame.
  const ActorState* CurrentState() const { return _currentState.get(); }

  /// Name of the event fired on entering "DEAD".
  virtual std::string DeadEvent() const { return EVENT_DEAD; }
  /// Name of the event fired on entering "BORN".
  virtual std::string BornEvent() const { return EVENT_BORN; }
  /// First frame: InitActor(), then Born().
  void OnStart() override;
  /// Sets the object's tag to "Actor".
  virtual void InitActor();
  /// Forwards the physics step (fixed step length) to the current state.
  void OnFixedUpdate() override;
  /// A solid contact began: routed to the current state when the other body carries an actor.
  void OnContactBegin(const nw::Contact& contact) override;
  /// A trigger contact began: routed to the current state when the other collider carries an actor.
  void OnTriggerBegin(nw::Collider& other) override;
  /// "ALIVE"'s solid-contact callback; nothing in the base.
  virtual void CollideWithAnotherActor(Actor* anotherActor, const nw::Contact& collision);
  /// "ALIVE"'s trigger-contact callback; nothing in the base.
  virtual void InteractWithAnotherActor(Actor* anotherActor);

  /// Routes a solid contact whose other body sits on `otherBodyObject` (nullptr: no other body).
  void SolidContactBegan(nw::GameObject* otherBodyObject, const nw::Contact& contact);
  /// Routes a trigger contact whose other collider sits on `otherColliderObject`.
  void TriggerContactBegan(nw::GameObject* otherColliderObject);

 protected:
  /// A fresh state owned by this actor, named `name`, without callbacks.
  virtual std::shared_ptr<ActorState> createActorState(const std::string& name);
  /// "BORN" bound to the born operations.
  virtual std::shared_ptr<ActorState> createBornState();
  /// "ALIVE" bound to the alive operations and both contact callbacks.
  virtual std::shared_ptr<ActorState> createAliveState();
  /// "DEAD" bound to the dead operations.
  virtual std::shared_ptr<ActorState> createDeadState();
  /// Marks the current state not ready, then runs its exit.
  virtual void exitCurrentState();
  /// Makes `newState` current, then runs its enter. The only place the current state is replaced.
  virtual void enterNewState(std::shared_ptr<ActorState> newState);
  /// exitCurrentState(), then enterNewState(newState).
  virtual void switchState(std::shared_ptr<ActorState> newState);

 public:
  /// Enters a fresh "BORN".
  virtual void Born();
  /// Marks ready, logs and fires the born event with the actor as body.
  virtual void OnEnterBornState();
  /// Physics step in "BORN"; nothing in the base. `deltaTime` in seconds.
  virtual void UpdateBornState(float deltaTime);
  /// Leaving "BORN"; nothing in the base.
  virtual void OnExitBornState();
  /// Enters a fresh "ALIVE".
  virtual void GoAlive();
  /// Marks ready.
  virtual void OnEnterAliveState();
  /// Physics step in "ALIVE"; nothing in the base. `deltaTime` in seconds.
  virtual void UpdateAliveState(float deltaTime);
  /// Leaving "ALIVE"; nothing in the base.
  virtual void OnExitAliveState();
  /// Enters a fresh "DEAD" (also from "DEAD": guards belong to the callers).
  void Dead() override;
  /// Logs and fires the dead event; leaves the state not ready.
  virtual void OnEnterDeadState();
  /// Physics step in "DEAD"; never driven, since "DEAD" is not ready. `deltaTime` in seconds.
  virtual void UpdateDeadState(float deltaTime);
  /// Leaving "DEAD"; nothing in the base.
  virtual void OnExitDeadState();

 protected:
  /// Faces left (local scale x -1) when `v`, right (+1) otherwise; y and z stay.
  virtual void flip(bool v);

 public:
  /// An animator entered `stateName`: calls the matching enter hook; unknown names are ignored.
  virtual void OnEnterAnimationState(nw::Animator* animator, const std::string& stateName);
  /// An animator left `stateName`: calls the matching exit hook; unknown names are ignored.
  virtual void OnExitAnimationState(nw::Animator* animator, const std::string& stateName);

 protected:
  virtual void onEnterAnimationBornState() {}       ///< animator entered "Born"
  virtual void onEnterAnimationAliveState() {}      ///< animator entered "Alive"
  virtual void onEnterAnimationDeadState() {}       ///< animator entered "Dead"
  virtual void onEnterAnimationDeadDoneState() {}   ///< animator entered "DeadDone"
  virtual void onEnterAnimationReviveState() {}     ///< animator entered "Revive"
  virtual void onEnterAnimationTransformState() {}  ///< animator entered "Transform"
  virtual void onExitAnimationBornState() {}        ///< animator left "Born"
  virtual void onExitAnimationAliveState() {}       ///< animator left "Alive"
  virtual void onExitAnimationDeadState() {}        ///< animator left "Dead"
  virtual void onExitAnimationDeadDoneState() {}    ///< animator left "DeadDone"
  virtual void onExitAnimationReviveState() {}      ///< animator left "Revive"
  virtual void onExitAnimationTransformState() {}   ///< animator left "Transform"

 public:
  /// Serialized fields: "_actorType".
  static void DescribeFields(nw::FieldTable<Actor>& t);

 protected:
  /// The kind, set on the template.
  ActorType _actorType = ActorType::UNKNOWN;
  /// The current state; empty until the first frame, never empty afterwards. Shared so that a state
  /// stays alive while one of its own callbacks switches the actor to another state. Replaced only by
  /// enterNewState.
  std::shared_ptr<ActorState> _currentState;

 private:
  // The state whose physics tick is running (nullptr between ticks; ticks do not nest), and that state
  // once a switch inside its update has replaced it, held until the update returns.
  ActorState* _tickedState = nullptr;
  std::shared_ptr<ActorState> _tickedStateKept;
};

}  // namespace nightwick

/*
 * Runs an actor's life as a chain of state objects whose callbacks lead back into the actor's own
 * virtual methods. OnStart enters the born state; GoAlive and Dead build a fresh state and pass it
 * to switchState, which exits the old one before entering the new. Physics steps and contacts are
 * handed to whatever state is current. Callbacks may switch states while they run, so much of the
 * care here goes into keeping the running state object alive.
 */
#include "actors/Actor.h"

#include "framework/LumControlCenter.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/core/Time.h"
#include "nw/physics/Collider.h"
#include "nw/physics/Contact.h"
#include "nw/physics/Rigidbody2D.h"

namespace nightwick {

void Actor::DescribeFields(nw::FieldTable<Actor>& t) {
  t.Field("_actorType", &Actor::_actorType);
}

void Actor::OnStart() {
  // The tag is set first, so listeners of the born event already find it on the object.
  InitActor();
  Born();
}

void Actor::InitActor() {
  Object().SetTag(TAG);
}

void Actor::OnFixedUpdate() {
  ActorState* state = _currentState.get();
  if (!state || !state->IsReady() || !state->UpdateState) return;
  // Marked rather than copied (no count to raise and drop every step): a switch inside the update
  // parks the state in _tickedStateKept until the update returns.
  _tickedState = state;
  state->PhysicsTick(GetTime().FixedDeltaTime());
  _tickedState = nullptr;
  // Lets go of the replaced state only now, when its update callback has returned; dropping it
  // earlier could destroy the function being run.
  if (_tickedStateKept) _tickedStateKept.reset();
}

void Actor::OnContactBegin(const nw::Contact& contact) {
  nw::Rigidbody2D* body = contact.otherBody.Get();
  SolidContactBegan(body ? &body->Object() : nullptr, contact);
}

void Actor::OnTriggerBegin(nw::Collider& other) {
  TriggerContactBegan(&other.Object());
}

void Actor::SolidContactBegan(nw::GameObject* otherBodyObject, const nw::Contact& contact) {
  if (!otherBodyObject) return;
  Actor* other = otherBodyObject->GetComponent<Actor>();
  if (!other) return;
  // The local copy holds a reference, so the state outlives a switch made inside its own callback.
  if (auto state = _currentState) state->CollideWithAnotherActor(other, contact);
}

void Actor::TriggerContactBegan(nw::GameObject* otherColliderObject) {
  if (!otherColliderObject) return;
  Actor* other = otherColliderObject->GetComponent<Actor>();
  if (!other) return;
  if (auto state = _currentState) state->InteractWithAnotherActor(other);
}

void Actor::CollideWithAnotherActor(Actor*, const nw::Contact&) {}

void Actor::InteractWithAnotherActor(Actor*) {}

std::shared_ptr<ActorState> Actor::createActorState(const std::string& name) {
  return std::make_shared<ActorState>(this, name);
}

std::shared_ptr<ActorState> Actor::createBornState() {
  auto state = createActorState(STATE_BORN);
  // The callbacks capture a plain pointer to the actor, so a state must not be run after its actor
  // is gone.
  state->OnEnter = [this] { OnEnterBornState(); };
  state->UpdateState = [this](float dt) { UpdateBornState(dt); };
  state->OnExit = [this] { OnExitBornState(); };
  return state;
}

std::shared_ptr<ActorState> Actor::createAliveState() {
  auto state = createActorState(STATE_ALIVE);
  state->OnEnter = [this] { OnEnterAliveState(); };
  state->UpdateState = [this](float dt) { UpdateAliveState(dt); };
  state->OnExit = [this] { OnExitAliveState(); };
  // Of the three standard states only this one sets contact callbacks.
  state->OnCollideWithAnotherActor = [this](Actor* a, const nw::Contact& c) {
    CollideWithAnotherActor(a, c);
  };
  state->OnInteractWithAnotherActor = [this](Actor* a) { InteractWithAnotherActor(a); };
  return state;
}

std::shared_ptr<ActorState> Actor::createDeadState() {
  auto state = createActorState(STATE_DEAD);
  state->OnEnter = [this] { OnEnterDeadState(); };
  state->UpdateState = [this](float dt) { UpdateDeadState(dt); };
  state->OnExit = [this] { OnExitDeadState(); };
  return state;
}

void Actor::exitCurrentState() {
  if (auto state = _currentState) {
    // Cleared before Exit, so the state no longer counts as ready while its exit callback runs.
    state->SetReady(false);
    state->Exit();
  }
}

void Actor::enterNewState(std::shared_ptr<ActorState> newState) {
  // Only the state being ticked is parked. If its update switches twice, the second switch finds a
  // different current state and leaves the parked one alone.
  if (_tickedState && _currentState.get() == _tickedState) _tickedStateKept = std::move(_currentState);
  // Must come before Enter, because the enter callbacks mark _currentState as ready. The newState
  // parameter keeps its own reference in case Enter switches again.
  _currentState = newState;
  if (newState) newState->Enter();
}

void Actor::switchState(std::shared_ptr<ActorState> newState) {
  exitCurrentState();
  enterNewState(std::move(newState));
}

void Actor::Born() {
  switchState(createBornState());
}

void Actor::OnEnterBornState() {
  // Done before the event is fired: a listener may switch the actor, and _currentState would then
  // be a different state.
  if (_currentState) _currentState->SetReady(true);
  const std::string event = BornEvent();
  nw::Log::Info("BORN => {0}", event);
  LumControlCenter::Instance().FireEvent(event, LumBox(this));
}

void Actor::UpdateBornState(float) {}

void Actor::OnExitBornState() {}

void Actor::GoAlive() {
  switchState(createAliveState());
}

void Actor::OnEnterAliveState() {
  if (_currentState) _currentState->SetReady(true);
}

void Actor::UpdateAliveState(float) {}

void Actor::OnExitAliveState() {}

void Actor::Dead() {
  switchState(createDeadState());
}

// Ready is not set here, so OnFixedUpdate passes this state over.
void Actor::OnEnterDeadState() {
  const std::string event = DeadEvent();
  nw::Log::Info("DEAD => {0}", event);
  LumControlCenter::Instance().FireEvent(event, LumBox(this));
}

void Actor::UpdateDeadState(float) {}

void Actor::OnExitDeadState() {}

void Actor::flip(bool v) {
  nw::Vec3 scale = Object().LocalScale();
  // The x scale is replaced rather than multiplied, so repeated calls with the same v do not flip
  // back and forth.
  scale.x = v ? -1.0f : 1.0f;
  Object().SetLocalScale(scale);
}

// Compares the text of the name and calls at most one hook.
void Actor::OnEnterAnimationState(nw::Animator*, const std::string& stateName) {
  if (stateName == ANIMATION_STATE_BORN)
    onEnterAnimationBornState();
  else if (stateName == ANIMATION_STATE_ALIVE)
    onEnterAnimationAliveState();
  else if (stateName == ANIMATION_STATE_DEAD)
    onEnterAnimationDeadState();
  else if (stateName == ANIMATION_STATE_DEAD_DONE)
    onEnterAnimationDeadDoneState();
  else if (stateName == ANIMATION_STATE_REVIVE)
    onEnterAnimationReviveState();
  else if (stateName == ANIMATION_STATE_TRANSFORM)
    onEnterAnimationTransformState();
}

void Actor::OnExitAnimationState(nw::Animator*, const std::string& stateName) {
  if (stateName == ANIMATION_STATE_BORN)
    onExitAnimationBornState();
  else if (stateName == ANIMATION_STATE_ALIVE)
    onExitAnimationAliveState();
  else if (stateName == ANIMATION_STATE_DEAD)
    onExitAnimationDeadState();
  else if (stateName == ANIMATION_STATE_DEAD_DONE)
    onExitAnimationDeadDoneState();
  else if (stateName == ANIMATION_STATE_REVIVE)
    onExitAnimationReviveState();
  else if (stateName == ANIMATION_STATE_TRANSFORM)
    onExitAnimationTransformState();
}

}  // namespace nightwick

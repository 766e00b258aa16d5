#pragma once
// Which actor a collider belongs to, for the stage's trigger zones: the actor on the collider's own
// object (so a hero's foot sensor, a child without an actor, never counts as the hero).
#include "actors/Actor.h"
#include "nw/core/GameObject.h"
#include "nw/physics/Collider.h"

namespace nightwick {

/// The actor on the collider's object, or nullptr.
inline Actor* ActorOfCollider(const nw::Collider& collider) {
  return collider.Object().GetComponent<Actor>();
}

/// Whether the collider's object carries an actor of that kind.
inline bool IsActorOfKind(const nw::Collider& collider, ActorType kind) {
  const Actor* a = ActorOfCollider(collider);
  return a && a->Type() == kind;
}

}  // namespace nightwick

/*
 * Enters the physics components in the registry under their type names, with Collider registered
 * before the box and circle colliders that refer to it.
 */
#include "nw/core/ComponentRegistry.h"
#include "nw/physics/BoxCollider2D.h"
#include "nw/physics/CircleCollider2D.h"
#include "nw/physics/Physics.h"

namespace nw {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<Rigidbody2D>("Rigidbody2D");
  registry.Register<Collider>("Collider");
  registry.Register<BoxCollider2D, Collider>("BoxCollider2D");
  registry.Register<CircleCollider2D, Collider>("CircleCollider2D");
}

}  // namespace nw

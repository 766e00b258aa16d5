/*
 * Sends a hero entering the trigger to the mirrored x, so 3 becomes -2.9 and -3 becomes 2.9.
 */
#include "stage/BoundaryZone.h"

#include "stage/StageActors.h"

namespace nightwick {

void BoundaryZone::OnTriggerBegin(nw::Collider& other) {
  nw::GameObject& o = other.Object();
  if (!o.CompareTag(Actor::TAG) || !IsActorOfKind(other, ActorType::HERO)) return;
  nw::Vec3 p = o.Position();
  p.x = WrapX(p.x);
  o.SetPosition(p);
}

}  // namespace nightwick

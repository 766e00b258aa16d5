/*
 * Keeps a list, free of duplicates, of handles to the platform colliders in contact: a trigger
 * begin adds one, a trigger end removes it and then sweeps out stale entries.
 */
#include "actors/Foot.h"

#include <algorithm>

#include "nw/core/GameObject.h"
#include "nw/physics/Collider.h"

namespace nightwick {

void Foot::OnTriggerBegin(nw::Collider& other) {
  if (!other.Object().CompareTag(PLATFORM_TAG)) return;
  const nw::Handle<nw::Collider> h(&other);
  if (std::find(_contactedPlatformColliders.begin(), _contactedPlatformColliders.end(), h) ==
      _contactedPlatformColliders.end())
    _contactedPlatformColliders.push_back(h);
}

void Foot::OnTriggerEnd(nw::Collider& other) {
  if (!other.Object().CompareTag(PLATFORM_TAG)) return;
  const nw::Handle<nw::Collider> h(&other);
  std::erase(_contactedPlatformColliders, h);
  purgeStale();
}

void Foot::purgeStale() {
  // The null test comes first because a handle can outlive its collider, and the later tests
  // dereference it.
  std::erase_if(_contactedPlatformColliders, [](const nw::Handle<nw::Collider>& h) {
    const nw::Collider* c = h.Get();
    return !c || !c->IsActiveAndEnabled() || !c->Object().ActiveInHierarchy();
  });
}

}  // namespace nightwick

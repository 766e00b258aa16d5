/*
 * Keeps a list of the hero and shadow colliders inside the area and tells the path when to fade
 * its cover. Entries add to the list, while exits and the per-frame sweep remove from it; both
 * removals go through recount, which restores the cover once the list is empty.
 */
#include "stage/SecretSpaceTrigger.h"

#include <algorithm>

#include "stage/SecretPath.h"
#include "stage/StageActors.h"

namespace nightwick {

void SecretSpaceTrigger::OnTriggerBegin(nw::Collider& other) {
  if (!IsActorOfKind(other, ActorType::HERO) && !IsActorOfKind(other, ActorType::SHADOW)) return;
  const nw::Handle<nw::Collider> h(&other);
  // A collider is listed once even if its entry is reported twice, so a single exit is enough to
  // remove it.
  if (std::find(_inside.begin(), _inside.end(), h) == _inside.end()) _inside.push_back(h);
  counter = static_cast<int32_t>(_inside.size());
  if (SecretPath* path = _SecretPath.Get()) path->OnHeroEnter(true);
}

void SecretSpaceTrigger::OnTriggerEnd(nw::Collider& other) {
  const auto before = _inside.size();
  _inside.erase(std::remove_if(_inside.begin(), _inside.end(),
                               [&](const nw::Handle<nw::Collider>& h) { return !h || h.Get() == &other; }),
                _inside.end());
  // An exit that removes nothing, such as that of an unlisted actor, does not reach the path.
  if (_inside.size() != before) recount();
}

void SecretSpaceTrigger::OnUpdate() {
  const auto before = _inside.size();
  // The null test comes first because the handle of a destroyed collider cannot be dereferenced.
  _inside.erase(
      std::remove_if(_inside.begin(), _inside.end(),
                     [](const nw::Handle<nw::Collider>& h) { return !h || !h->IsActiveAndEnabled(); }),
      _inside.end());
  if (_inside.size() != before) recount();
}

void SecretSpaceTrigger::recount() {
  counter = static_cast<int32_t>(_inside.size());
  if (counter <= 0)
    if (SecretPath* path = _SecretPath.Get()) path->OnHeroEnter(false);
}

void SecretSpaceTrigger::DescribeFields(nw::FieldTable<SecretSpaceTrigger>& t) {
  t.Field("_SecretPath", &SecretSpaceTrigger::_SecretPath);
}

}  // namespace nightwick

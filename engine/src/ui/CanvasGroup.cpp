/*
 * Decides whether the groups on an object and its ancestors let it interact, and holds the alpha
 * and flags they are described by.
 */
#include "nw/ui/CanvasGroup.h"

#include "nw/core/GameObject.h"
#include "nw/ui/Selectable.h"

namespace nw::ui {

void CanvasGroup::DescribeFields(FieldTable<CanvasGroup>& t) {
  t.Field("_Alpha", &CanvasGroup::_Alpha)
      .Field("_Interactable", &CanvasGroup::_Interactable)
      .Field("_BlocksRaycasts", &CanvasGroup::_BlocksRaycasts)
      .Field("_IgnoreParentGroups", &CanvasGroup::_IgnoreParentGroups);
}

void CanvasGroup::SetAlpha(float a) {
  _Alpha = Clamp01(a);
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->Parent()) {
    bool stop = false;
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      if (!g->_Interactable) return false;
      // Only noted here, not acted on: the object's remaining groups must still get their chance
      // to refuse before the walk up ends.
      stop = stop || g->_IgnoreParentGroups;
    }
    if (stop) break;
  }
  return true;
}

void CanvasGroup::OnCreate() {
  Selectable::ForgetGroupsBelow(Object());
}

}  // namespace nw::ui

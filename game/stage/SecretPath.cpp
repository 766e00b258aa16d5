/*
 * Swaps a wall group for a passage group and fades the cover over the space behind. ResetPath sets
 * the closed state and prepares the triggers, which later call Open(true); the cover follows
 * OnHeroEnter alone, independent of whether the path is open.
 */
#include "stage/SecretPath.h"

#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Random.h"
#include "nw/render/SpriteRenderer.h"
#include "stage/SecretPathTrigger.h"

namespace nightwick {

void SecretPath::ResetPath() {
  nw::Random& random = GetEngine().Rng();
  // Until the first reset this is 0, so HasOpenPath is false and the triggers ignore entries.
  _openPaths = 1;
  if (nw::GameObject* open = _OpenGroup.Get()) {
    nw::Vec3 p = open->LocalPosition();
    p.x += random.Range(-0.1f, 0.1f);
    open->SetLocalPosition(p);
  }
  Open(false);
  bool first = true;
  for (const auto& handle : _pathTrigger) {
    SecretPathTrigger* trigger = handle.Get();
    // Empty handles are skipped before `first` is cleared, so the guaranteed trigger is the first
    // one that still exists.
    if (!trigger) continue;
    trigger->ResetCounter();
    const bool active = first || random.Value() > 0.5f;
    first = false;
    trigger->Object().SetActive(active);
  }
}

void SecretPath::Open(bool open) {
  _open = open;
  if (nw::GameObject* g = _OpenGroup.Get()) g->SetActive(open);
  if (nw::GameObject* g = _CloseGroup.Get()) g->SetActive(!open);
}

void SecretPath::OnHeroEnter(bool enter) {
  nw::SpriteRenderer* cover = _PathCover.Get();
  if (!cover) return;
  nw::Color c = cover->GetColor();
  c.a = enter ? COVER_SEE_THROUGH_ALPHA : 1.0f;
  cover->SetColor(c);
}

void SecretPath::OnStart() {
  ResetPath();
}

void SecretPath::DescribeFields(nw::FieldTable<SecretPath>& t) {
  t.Field("_OpenGroup", &SecretPath::_OpenGroup)
      .Field("_CloseGroup", &SecretPath::_CloseGroup)
      .Field("_pathTrigger", &SecretPath::_pathTrigger)
      .Field("_PathCover", &SecretPath::_PathCover);
}

}  // namespace nightwick

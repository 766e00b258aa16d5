#include "stage/SpriteOutline.h"

#include "nw/core/GameObject.h"
#include "nw/render/SpriteRenderer.h"

namespace nightwick {

void SpriteOutline::DescribeFields(nw::FieldTable<SpriteOutline>& t) {
  t.Field("color", &SpriteOutline::color).Field("outlineSize", &SpriteOutline::outlineSize);
}

void SpriteOutline::OnEnable() {
  spriteRenderer = Object().GetComponent<nw::SpriteRenderer>();
  UpdateOutline(true);
}

void SpriteOutline::OnUpdate() {
  UpdateOutline(true);
}

void SpriteOutline::OnDisable() {
  UpdateOutline(false);
}

void SpriteOutline::UpdateOutline(bool outline) {
  nw::SpriteRenderer* r = spriteRenderer.Get();
  if (!r) return;
  r->SetFloatProperty("_Outline", outline ? 1.0f : 0.0f);
  r->SetColorProperty("_OutlineColor", color);
  r->SetFloatProperty("_OutlineSize", static_cast<float>(outlineSize));
}

}  // namespace nightwick

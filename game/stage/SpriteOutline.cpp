/*
 * Pushes the outline's switch, colour and size into the sprite renderer found on the same object.
 * Enabling looks that renderer up and clears `written`, so the values go out again even if they
 * are unchanged. Each update repeats the push with the current fields, and disabling pushes the
 * switch as 0.
 */
#include "stage/SpriteOutline.h"

#include <bit>

#include "nw/core/GameObject.h"
#include "nw/render/SpriteRenderer.h"

namespace nightwick {

void SpriteOutline::DescribeFields(nw::FieldTable<SpriteOutline>& t) {
  t.Field("color", &SpriteOutline::color).Field("outlineSize", &SpriteOutline::outlineSize);
}

void SpriteOutline::OnEnable() {
  spriteRenderer = Object().GetComponent<nw::SpriteRenderer>();
  written = false;
  UpdateOutline(true);
}

void SpriteOutline::OnUpdate() {
  UpdateOutline(true);
}

void SpriteOutline::OnDisable() {
  UpdateOutline(false);
}

void SpriteOutline::UpdateOutline(bool outline) {
  // Bit for bit, so a colour that only changes the sign of a zero is still written.
  const auto same = [](float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); };
  if (written && outline == writtenOutline && outlineSize == writtenSize && same(color.r, writtenColor.r) &&
      same(color.g, writtenColor.g) && same(color.b, writtenColor.b) && same(color.a, writtenColor.a))
    return;
  nw::SpriteRenderer* r = spriteRenderer.Get();
  // Leaves before the remembered values change, so values that reached no renderer are not taken
  // for written.
  if (!r) return;
  written = true;
  writtenOutline = outline;
  writtenColor = color;
  writtenSize = outlineSize;
  r->SetFloatProperty("_Outline", outline ? 1.0f : 0.0f);
  r->SetColorProperty("_OutlineColor", color);
  r->SetFloatProperty("_OutlineSize", static_cast<float>(outlineSize));
}

}  // namespace nightwick

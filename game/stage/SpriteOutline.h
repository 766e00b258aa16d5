#pragma once
// Drives the outline of the sprite renderer on its object through per-renderer material properties
// ("_Outline", "_OutlineColor", "_OutlineSize"), which the sprite material draws.
#include <cstdint>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"

namespace nw {
class SpriteRenderer;
}

namespace nightwick {

/// An outline around a sprite while enabled.
class SpriteOutline : public nw::Component {
 public:
  /// Writes the outline switch (1 or 0), colour and size to the renderer's properties.
  void UpdateOutline(bool outline);

  /// Serialized fields: "color", "outlineSize".
  static void DescribeFields(nw::FieldTable<SpriteOutline>& t);

  nw::Color color = nw::Color::White();  ///< outline colour
  int32_t outlineSize = 1;               ///< outline width, sprite pixels

 protected:
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  nw::Handle<nw::SpriteRenderer> spriteRenderer;
};

}  // namespace nightwick

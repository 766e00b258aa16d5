#pragma once
// Drives the outline of the sprite renderer on its object through per-renderer material properties
// ("_Outline", "_OutlineColor", "_OutlineSize"), which the sprite material draws. The outline owns those
// properties: it writes them again only when what it would write differs from what it last wrote.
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
  /// Writes the outline switch (1 or 0), colour and size to the renderer's properties (nothing when
  /// they are what this outline last wrote to the same renderer).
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
  // What was last written to `spriteRenderer` (the properties are found by name, too dear to write
  // every frame); `written` is cleared whenever the renderer is looked up again.
  bool written = false;
  bool writtenOutline = false;
  nw::Color writtenColor;
  int32_t writtenSize = 0;
};

}  // namespace nightwick

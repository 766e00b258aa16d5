#pragma once
// Draws a sprite at its object's transform. (Contract shared with animation and UI: keep these members;
// the render module owns the file and may add to it.)
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/SlotAllocator.h"
#include "nw/render/Sprite.h"
#include "nw/render/SpriteTarget.h"
#include "nw/render/Tintable.h"

namespace nw {

class Renderer;

class SpriteRenderer : public Component, public Tintable, public SpriteTarget {
 public:
  const Sprite* GetSprite() const { return sprite_; }
  void SetSprite(const Sprite* sprite);
  /// Looks the sprite up by name in the loaded atlases (no sprite when unknown).
  void SetSpriteByName(std::string_view name) override;
  void SetFoundSprite(std::string_view name, const Sprite& sprite) override;
  /// The colour the sprite is multiplied by (alpha included).
  Color GetColor() const override { return _Color; }
  /// Replaces the colour the sprite is multiplied by.
  void SetColor(Color c) override { _Color = c; }
  int SortingOrder() const { return _SortingOrder; }
  void SetSortingOrder(int order) { _SortingOrder = order; }
  /// Material render queue: lower draws first (2000 opaque, 3000 transparent by convention).
  int RenderQueue() const { return _RenderQueue; }
  void SetRenderQueue(int queue) { _RenderQueue = queue; }
  bool FlipX() const { return _FlipX; }
  void SetFlipX(bool f) { _FlipX = f; }

  /// World-space bounds of the drawn sprite (lower-left corner and size); empty without a sprite.
  Rect WorldBounds() const;

  // ---- Per-renderer material properties (the built-in sprite material reads "_Outline",
  // "_OutlineColor" and "_OutlineSize"; others are kept for game code). Overwriting an existing
  // property does not allocate. ----
  /// Sets a float property.
  void SetFloatProperty(std::string_view name, float value);
  /// A float property, or `fallback` when it was never set.
  float GetFloatProperty(std::string_view name, float fallback = 0) const;
  /// Sets a colour property.
  void SetColorProperty(std::string_view name, Color value);
  /// A colour property, or `fallback` when it was never set.
  Color GetColorProperty(std::string_view name, Color fallback = Color::White()) const;

  void OnEnable() override;
  void OnDisable() override;

  static void DescribeFields(FieldTable<SpriteRenderer>& t);

  // serialized fields
  std::string _Sprite;  ///< sprite name
  Color _Color{};
  int _SortingOrder = 0;
  int _RenderQueue = 3000;
  bool _FlipX = false;

 protected:
  const Sprite* sprite_ = nullptr;

 private:
  friend class Renderer;
  Renderer* renderer_ = nullptr;  // set while registered (the renderer outlives every component)
  uint64_t drawSerial_ = 0;       // registration order, the last sort key
  SlotId drawSlot_;               // in the renderer's drawing list
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace nw

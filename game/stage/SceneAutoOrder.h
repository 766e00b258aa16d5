#pragma once
// Gives a piece of scenery its drawing order from its height once it has settled, so lower pieces
// draw in front of higher ones.
#include <cstdint>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"

namespace nightwick {

/// Sorting order by height; see the file comment.
class SceneAutoOrder : public nw::Component {
 public:
  /// The order of a sprite at world height `y`: `baseOrder` − (y × `scale`, truncated toward zero).
  static int32_t OrderForHeight(float y, int32_t baseOrder, float scale) {
    return baseOrder - static_cast<int32_t>(y * scale);
  }

  /// At the end of the first frame (after any decoration placed itself) sets the sprite's order.
  void OnStart() override;

  /// Serialized fields: "_BaseOrder", "_OrderScale".
  static void DescribeFields(nw::FieldTable<SceneAutoOrder>& t);

  int32_t _BaseOrder = -100;  ///< order at height 0
  float _OrderScale = 10;     ///< order steps per world unit of height
};

}  // namespace nightwick

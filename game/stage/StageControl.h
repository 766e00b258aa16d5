#pragma once
// The root of a stage theme: background layers that shift vertically against the followed object's
// height, the farther ones less, so the scenery moves in parallax as the hero climbs.
#include <cstdint>
#include <vector>

#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"

namespace nw {
class GameObject;
}

namespace nightwick {

/// Parallax of a theme's layers; see the file comment.
class StageControl : public nw::Component {
 public:
  /// The vertical offset of layer `index` when the target is `d` below the base line (negative:
  /// above), world units: `offsetStep` × d × (1 + `layerStep` × index).
  static float LayerOffset(float d, int32_t index, float offsetStep, float layerStep) {
    return offsetStep * d * (1 + layerStep * static_cast<float>(index));
  }

  /// Takes the active hero as target (its height becomes the base line) when none is set, and
  /// remembers where the layers start.
  void OnStart() override;
  /// Moves every layer from `_StartLayerIndex` on to its origin plus its parallax offset.
  void OnUpdate() override;

  /// Serialized fields: "_focusTarget", "_Layers", "_BaseLine", "_OffsetStep", "_LayerStep",
  /// "_StartLayerIndex".
  static void DescribeFields(nw::FieldTable<StageControl>& t);

  nw::Handle<nw::GameObject> _focusTarget;          ///< followed object; the active hero when empty
  std::vector<nw::Handle<nw::GameObject>> _Layers;  ///< background layers, farthest first
  std::vector<nw::Vec3> _layerOriginPositions;      ///< the layers' world positions at start
  float _BaseLine = 0;                              ///< target height at which layers sit at their origins
  float _OffsetStep = 0.1f;                         ///< offset per unit of height difference
  float _LayerStep = 0.2f;                          ///< how much more each further layer moves
  int32_t _StartLayerIndex = 0;                     ///< layers before this index never move

 private:
  bool takeHero();
};

}  // namespace nightwick

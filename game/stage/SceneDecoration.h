#pragma once
// A piece of scenery that places itself at random when the stage starts and hides itself when it
// would stand below the ground.
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Math.h"

namespace nightwick {

/// Random placement of a decoration; see the file comment.
class SceneDecoration : public nw::Component {
 public:
  /// At the end of the first frame: the random position, then the underground check.
  void OnStart() override;

  /// Serialized fields: "_RandomX", "_RandomY", "_RandomPositionMin", "_RandomPositionMax",
  /// "_HideInUnderground", "_UndergroundY".
  static void DescribeFields(nw::FieldTable<SceneDecoration>& t);

  bool _RandomX = false;            ///< draw the local x in [min.x, max.x]
  bool _RandomY = false;            ///< draw the local y in [min.y, max.y]
  nw::Vec2 _RandomPositionMin;      ///< lower ends of the draws, local units
  nw::Vec2 _RandomPositionMax;      ///< upper ends of the draws, local units
  bool _HideInUnderground = false;  ///< deactivate below `_UndergroundY`
  float _UndergroundY = -1.37f;     ///< world height of the ground, world units

 private:
  void randomPosition();
  void hideInUnderground();
};

}  // namespace nightwick

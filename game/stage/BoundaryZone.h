#pragma once
// A trigger at a side edge of the screen: the hero entering it comes back in at the other side.
#include "nw/core/Component.h"

namespace nightwick {

/// The screen wrap at one side edge; see the file comment.
class BoundaryZone : public nw::Component {
 public:
  /// How far inside the opposite edge a wrapped hero lands, world units.
  static constexpr float WRAP_INSET = 0.1f;
  /// The x a hero at `x` wraps to: the mirror position, WRAP_INSET closer to the centre.
  static float WrapX(float x) { return x >= 0 ? -x + WRAP_INSET : -x - WRAP_INSET; }

  /// Moves an entering hero (a collider tagged "Actor" whose actor is the HERO) to WrapX; y and z stay.
  /// Shadows follow the hero's recorded positions and are left alone.
  void OnTriggerBegin(nw::Collider& other) override;
};

}  // namespace nightwick

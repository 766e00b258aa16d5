#pragma once
// A fixture for the animation helper: plays "Move" on its own animator, and "MoveBack" once "Move"
// has played through.
#include "nw/core/Component.h"

namespace nightwick {

/// Plays "Move" then "MoveBack" on the animator of its own object.
class ExtensionTest : public nw::Component {
 public:
  /// First frame: plays "Move" with an end callback that logs and plays "MoveBack".
  void OnStart() override;
};

}  // namespace nightwick

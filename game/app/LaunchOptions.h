#pragma once
// What the command line asked of the game itself (beyond the engine's options), handed to the
// application object through the engine so it needs no global.
#include <cstdint>
#include <optional>

#include "nw/core/Engine.h"

namespace nightwick {

/// The game's own command-line requests; added to the engine by main() before the first scene loads.
class LaunchOptions : public nw::Module {
 public:
  /// --level N: start a run at level N right after start-up.
  std::optional<int32_t> startLevel;
  /// --debug-keys: the development keys of a run (DebugShadowKeys) are on.
  bool debugKeys = false;
};

}  // namespace nightwick

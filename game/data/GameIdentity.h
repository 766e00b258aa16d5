#pragma once
// The game's name for the engine: the runner and the save tool must agree on the data folder, or the
// tool would look for saves where the game never writes them.
#include "nw/core/AppIdentity.h"

namespace nightwick {

inline nw::AppIdentity GameIdentity() {
  return {"nightwick", "nightwick", "Nightwick"};
}

}  // namespace nightwick

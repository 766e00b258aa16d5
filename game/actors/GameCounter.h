#pragma once
// The numbers of one run, kept on the game scene: a scene singleton found anew in every game scene and
// made with it. For now it knows which level is being played; the score, coins, shadows, retries and
// results of a run join it with the pickups and the result screen.
#include <cstdint>

#include "nw/core/Component.h"

namespace nw {
class World;
}

namespace nightwick {

/// The run's counter; see the file comment.
class GameCounter : public nw::Component {
 public:
  /// The counter of the current game scene, or nullptr.
  static GameCounter* CurrentGame(nw::World& world);

  /// The level being played (the game scene sets it when the run starts).
  int32_t CurrentLevel() const { return _levelId; }
  /// Sets the level being played.
  void SetCurrentLevel(int32_t level) { _levelId = level; }

 private:
  int32_t _levelId = 0;
};

}  // namespace nightwick

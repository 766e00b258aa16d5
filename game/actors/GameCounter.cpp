#include "actors/GameCounter.h"

#include "framework/Singleton.h"

namespace nightwick {

GameCounter* GameCounter::CurrentGame(nw::World& world) {
  return SingletonComponent<GameCounter>::Instance(world);
}

}  // namespace nightwick

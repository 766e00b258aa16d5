/*
 * Each hook runs the base pickup's step, then queues settle(); neither cancels the other, so a
 * piece picked early has both calls queued.
 */
#include "actors/BonusGoldActor.h"

#include "framework/ComponentExtension.h"

namespace nightwick {

void BonusGoldActor::OnEnterAliveState() {
  PickupActor::OnEnterAliveState();
  ComponentExtension::RunDelayed(
      this, [this] { settle(); }, SETTLE_DELAY);
}

void BonusGoldActor::killedByHero(HeroActor* hero) {
  PickupActor::killedByHero(hero);
  ComponentExtension::RunDelayed(
      this, [this] { settle(); }, PICKED_SETTLE_DELAY);
}

}  // namespace nightwick

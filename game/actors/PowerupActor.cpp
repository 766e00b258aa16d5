#include "actors/PowerupActor.h"

#include "actors/HeroActor.h"
#include "framework/ComponentExtension.h"

namespace nightwick {

void PowerupActor::DescribeFields(nw::FieldTable<PowerupActor>& t) {
  t.Field("_transformHeroId", &PowerupActor::_transformHeroId);
}

void PowerupActor::OnEnterAliveState() {
  PickupActor::OnEnterAliveState();
  ComponentExtension::RunDelayed(
      this, [this] { settle(); }, SETTLE_DELAY);
}

void PowerupActor::killedByHero(HeroActor* hero) {
  PickupActor::killedByHero(hero);
  ComponentExtension::RunDelayed(
      this, [this] { settle(); }, TRANSFORM_DELAY);
  // The change is the hero's routine: a power-up whose dead look is shorter than the delay (or that has
  // none and goes at once) still transforms the hero that took it.
  const int32_t heroId = _transformHeroId;
  const nw::Handle<HeroActor> taker(hero);
  ComponentExtension::RunDelayed(
      hero,
      [taker, heroId] {
        if (HeroActor* h = taker.Get()) h->PowerUp(heroId);
      },
      TRANSFORM_DELAY);
}

void PowerupActor::playDeadAction() {
  rise(DEAD_RISE, DEAD_RISE_DURATION, true);
}

}  // namespace nightwick

/*
 * Closes an untaken portal through a delayed call that checks the state again when it fires.
 */
#include "actors/PortalActor.h"

#include "framework/ComponentExtension.h"

namespace nightwick {

void PortalActor::OnEnterAliveState() {
  BasePickupActor::OnEnterAliveState();
  ComponentExtension::RunDelayed(
      this,
      [this] {
        const ActorState* state = CurrentState();
        if (!state || !state->IsState(STATE_ALIVE)) return;
        // Cleared before Dead() so that the death counts as untaken.
        _isKilledByHero = false;
        Dead();
      },
      LIFE_TIME);
}

}  // namespace nightwick

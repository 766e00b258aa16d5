#include "actors/BatMoveBehaviour.h"

#include "nw/tween/Tweens.h"

namespace nightwick {

void BatMoveBehaviour::MoveToTargetPosition(nw::Vec3 t) {
  nw::Tweens* tweens = nw::Tweens::Of(GetEngine());
  if (!tweens) return;
  nw::GameObject& bat = Object();
  // The swoop to the row eases in and out; the crossing keeps an even speed so the player can time it.
  tweens->Sequence()
      .SetTarget(&bat)
      .Append(tweens->MoveY(bat, t.y, RISE_DURATION).SetEase(nw::Ease::InOutSine))
      .Append(tweens->MoveX(bat, t.x, CROSS_DURATION).SetEase(nw::Ease::Linear));
}

}  // namespace nightwick

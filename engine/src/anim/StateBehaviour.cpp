/*
 * Tells the animators registered with a behaviour to forget it when it is destroyed.
 */
#include "nw/anim/StateBehaviour.h"

#include "nw/anim/Animator.h"

namespace nw {

StateBehaviour::~StateBehaviour() {
  // Walks a copy, so a change to animators_ during Forget cannot disturb the loop.
  const auto animators = animators_;
  for (Animator* a : animators) a->Forget(this);
}

}  // namespace nw

/*
 * Supplies the default movement, which ignores its target and changes nothing.
 */
#include "actors/MinionMoveBehaviour.h"

namespace nightwick {

void MinionMoveBehaviour::MoveToTargetPosition(nw::Vec3) {}

}  // namespace nightwick

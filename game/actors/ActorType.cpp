/*
 * A single table pairs each kind with its text and serves both EnumEntries and ActorTypeName, so
 * the two cannot disagree on a spelling.
 */
#include "actors/ActorType.h"

namespace nightwick {

namespace {
// A new enumerator needs a row here, or ActorTypeName prints its number.
constexpr nw::EnumEntry<ActorType> kActorTypeNames[] = {
    {"UNKNOWN", ActorType::UNKNOWN},
    {"HERO", ActorType::HERO},
    {"SHADOW", ActorType::SHADOW},
    {"PICKUP", ActorType::PICKUP},
    {"PICKUP_SHADOW_KILLER", ActorType::PICKUP_SHADOW_KILLER},
    {"PICKUP_TREASURE", ActorType::PICKUP_TREASURE},
    {"FLY_MOB", ActorType::FLY_MOB},
    {"PICKUP_BONUS_GOLD", ActorType::PICKUP_BONUS_GOLD},
    {"PICKUP_BONUS_TREASURE", ActorType::PICKUP_BONUS_TREASURE},
    {"PICKUP_PORTAL", ActorType::PICKUP_PORTAL},
    {"MOB_MINION", ActorType::MOB_MINION},
    {"MOB", ActorType::MOB},
    {"POWERUP", ActorType::POWERUP},
    {"DIAMOND", ActorType::DIAMOND},
};
}  // namespace

// The unnamed argument only selects this overload by its type. The span stays valid because the
// table has static storage.
std::span<const nw::EnumEntry<ActorType>> EnumEntries(ActorType) {
  return kActorTypeNames;
}

std::string ActorTypeName(ActorType type) {
  for (const auto& e : kActorTypeNames)
    if (e.value == type) return std::string(e.name);
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace nightwick

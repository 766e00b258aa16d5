#pragma once
// The kinds of actor. Content names them by member name ("SHADOW"), so the numbers are free to stay
// stable for saved replays and analytics while templates read naturally.
#include <cstdint>
#include <span>
#include <string>

#include "nw/core/Fields.h"

namespace nightwick {

/// The kind of an actor; the factory keeps one template list per kind.
enum class ActorType : int32_t {
  UNKNOWN = 0,                ///< no kind
  HERO = 1,                   ///< the hero
  SHADOW = 2,                 ///< a shadow replaying the hero's path
  PICKUP = 3,                 ///< a coin; the only kind that raises the pickup count
  PICKUP_SHADOW_KILLER = 4,   ///< removes the newest shadow
  PICKUP_TREASURE = 5,        ///< releases the flying boss
  FLY_MOB = 6,                ///< the flying boss
  PICKUP_BONUS_GOLD = 7,      ///< bonus gold from shadows, the boss and bonus treasures
  PICKUP_BONUS_TREASURE = 8,  ///< a bonus treasure
  PICKUP_PORTAL = 9,          ///< a portal
  MOB_MINION = 10,            ///< a boss minion
  MOB = 11,                   ///< any other enemy
  POWERUP = 12,               ///< transforms the hero
  DIAMOND = 13,               ///< a diamond bonus
};

/// Name table of ActorType for content files and log lines.
std::span<const nw::EnumEntry<ActorType>> EnumEntries(ActorType);

/// The member name of a kind ("SHADOW"); the number as text for a value outside the enum.
std::string ActorTypeName(ActorType type);

}  // namespace nightwick

#pragma once
// Sound effect and music identifiers. Content names them by member name ("UI_DEFAULT_CLICK_01"); the
// numbers match the built sound files (audio/manifest.json) and must stay stable.
#include <cstdint>
#include <span>
#include <string>

#include "nw/core/Fields.h"

namespace nightwick {

/// A sound effect; NONE plays nothing.
enum class SoundEnum : int32_t {
  NONE = 0,                                    ///< no clip
  UI_DEFAULT_CLICK_01 = 1,                     ///< button and toggle clicks
  UI_PLAY_GAME_02 = 2,                         ///< the play and stage buttons
  GAMEPLAY_GHOST_BORN_03 = 3,                  ///< the boss is born
  GAMEPLAY_GHOST_DIE_04 = 4,                   ///< the boss dies
  GAMEPLAY_HERO_DIE_05 = 5,                    ///< the hero dies
  GAMEPLAY_PICKUP_COIN_06 = 6,                 ///< a coin is picked; the bonus-treasure spawn effect
  GAMEPLAY_SHADOW_BORN_07 = 7,                 ///< a shadow is born
  GAMEPLAY_PICKUP_TREASURE_08 = 8,             ///< a treasure is picked
  GAMEPLAY_PICKUP_SHADOW_KILLER_09 = 9,        ///< a shadow killer is picked
  GAMEPLAY_SHADOW_DIE_10 = 10,                 ///< a shadow dies
  UI_SHOP_UNLOCK_11 = 11,                      ///< a hero is bought
  UI_SHOP_SELECT_HERO_12 = 12,                 ///< a hero is selected
  GAMEPLAY_PICKUP_SHADOW_KILLER_BORN_13 = 13,  ///< the shadow-killer pickup is born
  GAMEPLAY_HERO_BORN_14 = 14,                  ///< the hero is born, revives or transforms
  GAMEPLAY_HERO_LAND_15 = 15,                  ///< the hero lands
  GAMEPLAY_TREASURE_BORN_16 = 16,              ///< a treasure or bonus treasure is born
  GAMEPLAY_GHOST_TEST_17 = 17,                 ///< a sound a template may name
  GAMEPLAY_PICKUP_BONUS_GOLD_18 = 18,          ///< bonus gold is picked
  GAMEPLAY_PICKUP_POWERUP_19 = 19,             ///< a power-up is picked
  GAMEPLAY_PICKUP_PORTAL_20 = 20,              ///< a portal is picked
  GAMEPLAY_PICKUP_DIAMOND_21 = 21,             ///< a diamond is picked
  GAMEPLAY_PICKUP_BONUS_TREASURE_22 = 22,      ///< a bonus treasure is picked
  GAMEPLAY_BOSS_CURSE_23 = 23,                 ///< the boss casts its speed curse
  GAMEPLAY_BOSS_SUMMON_24 = 24,                ///< the boss casts a summon
  GAMEPLAY_SUMMON_WARNING_25 = 25,             ///< a marker shows where a summoned hazard will arrive
  GAMEPLAY_BAT_26 = 26,                        ///< a bat swoops
  GAMEPLAY_FIRE_TRAP_27 = 27,                  ///< a fire trap ignites
  GAMEPLAY_LASER_28 = 28,                      ///< a laser beam fires
  GAMEPLAY_OBSTACLE_DROP_29 = 29,              ///< a falling obstacle lands
  GAMEPLAY_CURSE_END_30 = 30,                  ///< the speed curse wears off
};

/// A music track; NONE plays nothing.
enum class MusicEnum : int32_t {
  NONE = 0,                       ///< no music
  BGM_HOME_01 = 1,                ///< the home menu
  BGM_GAMEPLAY_02 = 2,            ///< a run
  BGM_GAMEPLAY_WIN_03 = 3,        ///< one-shot fanfare
  BGM_GAMEPLAY_LOSE_04 = 4,       ///< one-shot lament
  BGM_GAMEPLAY_05 = 5,            ///< a run
  BGM_GAMEPLAY_BOSS_06 = 6,       ///< the boss fight
  BGM_GAMEPLAY_07 = 7,            ///< a run
  BGM_GAMEPLAY_XMAS_08 = 8,       ///< the Christmas level
  BGM_GAMEPLAY_XMAS_BOSS_09 = 9,  ///< the Christmas level's boss
};

/// Name table of SoundEnum for content files.
std::span<const nw::EnumEntry<SoundEnum>> EnumEntries(SoundEnum);
/// Name table of MusicEnum for content files.
std::span<const nw::EnumEntry<MusicEnum>> EnumEntries(MusicEnum);

/// The member name ("UI_DEFAULT_CLICK_01"); the number as text outside the enum.
std::string SoundName(SoundEnum sound);
/// The member name ("BGM_HOME_01"); the number as text outside the enum.
std::string MusicName(MusicEnum music);

}  // namespace nightwick

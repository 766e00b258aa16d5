/*
 * Turns sound effect and music identifiers into their text names and hands the same name tables to
 * code that reads them from content. Two constant tables, one per enum, are the only source of
 * names here: the EnumEntries overloads expose them as spans, while SoundName and MusicName search
 * them through one shared template. A member added to either enum needs a row here too, because
 * nothing in this code checks that enum and table agree.
 */
#include "audio/SoundEnum.h"

namespace nightwick {

namespace {
// Lookups compare the value field, so the numeric order is only for readers. A member without a
// row would be reported by SoundName as a bare number.
constexpr nw::EnumEntry<SoundEnum> kSoundNames[] = {
    {"NONE", SoundEnum::NONE},
    {"UI_DEFAULT_CLICK_01", SoundEnum::UI_DEFAULT_CLICK_01},
    {"UI_PLAY_GAME_02", SoundEnum::UI_PLAY_GAME_02},
    {"GAMEPLAY_GHOST_BORN_03", SoundEnum::GAMEPLAY_GHOST_BORN_03},
    {"GAMEPLAY_GHOST_DIE_04", SoundEnum::GAMEPLAY_GHOST_DIE_04},
    {"GAMEPLAY_HERO_DIE_05", SoundEnum::GAMEPLAY_HERO_DIE_05},
    {"GAMEPLAY_PICKUP_COIN_06", SoundEnum::GAMEPLAY_PICKUP_COIN_06},
    {"GAMEPLAY_SHADOW_BORN_07", SoundEnum::GAMEPLAY_SHADOW_BORN_07},
    {"GAMEPLAY_PICKUP_TREASURE_08", SoundEnum::GAMEPLAY_PICKUP_TREASURE_08},
    {"GAMEPLAY_PICKUP_SHADOW_KILLER_09", SoundEnum::GAMEPLAY_PICKUP_SHADOW_KILLER_09},
    {"GAMEPLAY_SHADOW_DIE_10", SoundEnum::GAMEPLAY_SHADOW_DIE_10},
    {"UI_SHOP_UNLOCK_11", SoundEnum::UI_SHOP_UNLOCK_11},
    {"UI_SHOP_SELECT_HERO_12", SoundEnum::UI_SHOP_SELECT_HERO_12},
    {"GAMEPLAY_PICKUP_SHADOW_KILLER_BORN_13", SoundEnum::GAMEPLAY_PICKUP_SHADOW_KILLER_BORN_13},
    {"GAMEPLAY_HERO_BORN_14", SoundEnum::GAMEPLAY_HERO_BORN_14},
    {"GAMEPLAY_HERO_LAND_15", SoundEnum::GAMEPLAY_HERO_LAND_15},
    {"GAMEPLAY_TREASURE_BORN_16", SoundEnum::GAMEPLAY_TREASURE_BORN_16},
    {"GAMEPLAY_GHOST_TEST_17", SoundEnum::GAMEPLAY_GHOST_TEST_17},
    {"GAMEPLAY_PICKUP_BONUS_GOLD_18", SoundEnum::GAMEPLAY_PICKUP_BONUS_GOLD_18},
    {"GAMEPLAY_PICKUP_POWERUP_19", SoundEnum::GAMEPLAY_PICKUP_POWERUP_19},
    {"GAMEPLAY_PICKUP_PORTAL_20", SoundEnum::GAMEPLAY_PICKUP_PORTAL_20},
    {"GAMEPLAY_PICKUP_DIAMOND_21", SoundEnum::GAMEPLAY_PICKUP_DIAMOND_21},
    {"GAMEPLAY_PICKUP_BONUS_TREASURE_22", SoundEnum::GAMEPLAY_PICKUP_BONUS_TREASURE_22},
    {"GAMEPLAY_BOSS_CURSE_23", SoundEnum::GAMEPLAY_BOSS_CURSE_23},
    {"GAMEPLAY_BOSS_SUMMON_24", SoundEnum::GAMEPLAY_BOSS_SUMMON_24},
    {"GAMEPLAY_SUMMON_WARNING_25", SoundEnum::GAMEPLAY_SUMMON_WARNING_25},
    {"GAMEPLAY_BAT_26", SoundEnum::GAMEPLAY_BAT_26},
    {"GAMEPLAY_FIRE_TRAP_27", SoundEnum::GAMEPLAY_FIRE_TRAP_27},
    {"GAMEPLAY_LASER_28", SoundEnum::GAMEPLAY_LASER_28},
    {"GAMEPLAY_OBSTACLE_DROP_29", SoundEnum::GAMEPLAY_OBSTACLE_DROP_29},
    {"GAMEPLAY_CURSE_END_30", SoundEnum::GAMEPLAY_CURSE_END_30},
};
constexpr nw::EnumEntry<MusicEnum> kMusicNames[] = {
    {"NONE", MusicEnum::NONE},
    {"BGM_HOME_01", MusicEnum::BGM_HOME_01},
    {"BGM_GAMEPLAY_02", MusicEnum::BGM_GAMEPLAY_02},
    {"BGM_GAMEPLAY_WIN_03", MusicEnum::BGM_GAMEPLAY_WIN_03},
    {"BGM_GAMEPLAY_LOSE_04", MusicEnum::BGM_GAMEPLAY_LOSE_04},
    {"BGM_GAMEPLAY_05", MusicEnum::BGM_GAMEPLAY_05},
    {"BGM_GAMEPLAY_BOSS_06", MusicEnum::BGM_GAMEPLAY_BOSS_06},
    {"BGM_GAMEPLAY_07", MusicEnum::BGM_GAMEPLAY_07},
    {"BGM_GAMEPLAY_XMAS_08", MusicEnum::BGM_GAMEPLAY_XMAS_08},
    {"BGM_GAMEPLAY_XMAS_BOSS_09", MusicEnum::BGM_GAMEPLAY_XMAS_BOSS_09},
};

// Taking the array by reference lets the compiler deduce N, so adding a row needs no count to be
// updated. The scan is linear and the first row with the value wins.
template <class E, size_t N>
std::string NameOf(const nw::EnumEntry<E> (&table)[N], E value) {
  for (const auto& e : table)
    if (e.value == value) return std::string(e.name);
  // Reached for a number cast to the enum that has no row: a SoundEnum holding 99 gives "99".
  return std::to_string(static_cast<int32_t>(value));
}
}  // namespace

// The argument's value is ignored; its type alone selects the overload. The span points at a table
// with static storage, so it stays valid while the program runs.
std::span<const nw::EnumEntry<SoundEnum>> EnumEntries(SoundEnum) {
  return kSoundNames;
}
std::span<const nw::EnumEntry<MusicEnum>> EnumEntries(MusicEnum) {
  return kMusicNames;
}
std::string SoundName(SoundEnum sound) {
  return NameOf(kSoundNames, sound);
}
std::string MusicName(MusicEnum music) {
  return NameOf(kMusicNames, music);
}

}  // namespace nightwick

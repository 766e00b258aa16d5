#pragma once
// What the player owns: coins, the heroes bought and the hero taken into runs. Every change is
// announced through the event center; nothing here saves (callers save through GameData).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nw {
class Random;
}

namespace nightwick {

/// The player's inventory, saved as {"Money":..,"HerosPossessed":[..],"HeroInBattle":..}.
class InventoryData {
 public:
  /// Body: the new coin count (int64).
  static constexpr const char* EVENT_MONEY_CHANGE = "Event.Inventory.Money.Change";
  /// Body: the new hero id in battle (int32).
  static constexpr const char* EVENT_HERO_SELECTED = "Event.Inventory.Hero.InBattle.Change";
  /// Body: the hero id bought (int32).
  static constexpr const char* EVENT_HERO_POSSESSED = "Event.Inventory.Hero.Possessed";
  /// Starting heroes are drawn from 0 to this id, inclusive.
  static constexpr int32_t LAST_STARTING_HERO = 4;

  int64_t Money = 0;                    ///< coins
  std::vector<int32_t> HerosPossessed;  ///< hero ids owned
  int32_t HeroInBattle = 0;             ///< hero id used in runs

  /// Gives a new player one random starting hero (0 to 4), owned and in battle; fires nothing.
  void Init(nw::Random& random);
  /// Whether the hero id is owned.
  bool IsHeroPossessed(int32_t heroId) const;
  /// Adds the hero when not yet owned and fires EVENT_HERO_POSSESSED; nothing when owned.
  void PossessHero(int32_t heroId);
  /// Number of heroes owned.
  int32_t PossessedHeroCount() const { return static_cast<int32_t>(HerosPossessed.size()); }
  /// Adds coins and fires EVENT_MONEY_CHANGE with the new total (also for 0).
  void AddMoney(int64_t amount);
  /// Takes coins (without a balance check: callers check) and fires EVENT_MONEY_CHANGE.
  void ConsumeMoney(int64_t amount);
  /// Makes the hero the one in battle and fires EVENT_HERO_SELECTED.
  void SelectHero(int32_t heroId);

  bool operator==(const InventoryData&) const = default;

  nlohmann::ordered_json ToJson() const;
  /// Reads members by name; repeated hero ids are dropped.
  static bool FromJson(const nlohmann::json& j, InventoryData& out, std::string* error);
};

}  // namespace nightwick

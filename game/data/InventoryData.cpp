/*
 * Changes the player's coins and heroes in memory and converts them to and from JSON. The methods
 * that announce a change alter the field first and fire the event afterwards, so a listener that
 * reads the inventory already finds the new state. Owned heroes are a plain list, and Init,
 * PossessHero and FromJson each keep an id from entering it twice.
 */
#include "data/InventoryData.h"

#include <algorithm>
#include <unordered_set>

#include "data/RecordJson.h"
#include "framework/LumControlCenter.h"
#include "nw/core/Random.h"

namespace nightwick {

void InventoryData::Init(nw::Random& random) {
  // The header promises ids 0 to 4, so 4 + 1 = 5 is passed as an upper bound that Range must leave
  // out.
  const int32_t hero = random.Range(0, LAST_STARTING_HERO + 1);
  if (!IsHeroPossessed(hero)) HerosPossessed.push_back(hero);
  HeroInBattle = hero;
}

bool InventoryData::IsHeroPossessed(int32_t heroId) const {
  return std::find(HerosPossessed.begin(), HerosPossessed.end(), heroId) != HerosPossessed.end();
}

void InventoryData::PossessHero(int32_t heroId) {
  if (IsHeroPossessed(heroId)) return;
  HerosPossessed.push_back(heroId);
  LumControlCenter::Instance().FireEvent(EVENT_HERO_POSSESSED, heroId);
}

void InventoryData::AddMoney(int64_t amount) {
  Money += amount;
  LumControlCenter::Instance().FireEvent(EVENT_MONEY_CHANGE, Money);
}

void InventoryData::ConsumeMoney(int64_t amount) {
  Money -= amount;
  LumControlCenter::Instance().FireEvent(EVENT_MONEY_CHANGE, Money);
}

void InventoryData::SelectHero(int32_t heroId) {
  HeroInBattle = heroId;
  LumControlCenter::Instance().FireEvent(EVENT_HERO_SELECTED, heroId);
}

nlohmann::ordered_json InventoryData::ToJson() const {
  nlohmann::ordered_json j;
  j["Money"] = Money;
  j["HerosPossessed"] = HerosPossessed;
  j["HeroInBattle"] = HeroInBattle;
  return j;
}

bool InventoryData::FromJson(const nlohmann::json& j, InventoryData& out, std::string* error) {
  InventoryData inv;
  std::vector<int32_t> heroes;
  if (!RecordJson::IsObject(j, error) || !RecordJson::Int(j, "Money", inv.Money, error) ||
      !RecordJson::IntList(j, "HerosPossessed", heroes, error) ||
      !RecordJson::Int(j, "HeroInBattle", inv.HeroInBattle, error))
    return false;
  // The set only spots repeats while the list keeps the order of first appearance: [3, 1, 3]
  // becomes [3, 1].
  std::unordered_set<int32_t> seen;
  for (int32_t id : heroes)
    if (seen.insert(id).second) inv.HerosPossessed.push_back(id);
  out = std::move(inv);
  return true;
}

}  // namespace nightwick

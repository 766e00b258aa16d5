#pragma once
// The hero catalogue: every hero, the heroes offered in the shop and the coin price of a revive.
// One for the whole process (the first one found wins; later copies destroy themselves).
#include <cstdint>
#include <vector>

#include "data/HeroData.h"
#include "nw/core/Component.h"
#include "nw/core/Fields.h"

namespace nw {
class World;
}

namespace nightwick {

/// Scene component holding the hero catalogue (content: content/data/heroes.json).
class DataConfig : public nw::Component {
 public:
  std::vector<HeroData> _Heros;            ///< every hero, starting heroes 0 to 4 among them
  std::vector<HeroShopData> _HerosInShop;  ///< the heroes offered in the shop, in shop order
  int32_t _RetryPrice = 20;                ///< coins for one revive

  static void DescribeFields(nw::FieldTable<DataConfig>& t);

  /// The catalogue of the running world, or nullptr.
  static DataConfig* Instance(nw::World& world);
  /// A copy of the hero's entry; an empty record (id 0, no picture, no controller, price 0) when absent.
  HeroData GetHeroData(int32_t heroId) const;
  /// The hero's shop entry; a new one (id 0) when the hero is not offered.
  HeroShopData GetHeroShopData(int32_t heroId) const;

  /// Keeps the first catalogue for the whole process.
  void OnCreate() override;
};

}  // namespace nightwick

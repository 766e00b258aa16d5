/*
 * Registers the catalogue's content fields by name and looks up heroes and shop entries by id,
 * returning them by value so that assigning to a result's fields does not edit the catalogue.
 */
#include "data/DataConfig.h"

#include "framework/Singleton.h"

namespace nightwick {

void DataConfig::DescribeFields(nw::FieldTable<DataConfig>& t) {
  t.Field("_Heros", &DataConfig::_Heros)
      .Field("_HerosInShop", &DataConfig::_HerosInShop)
      .Field("_RetryPrice", &DataConfig::_RetryPrice);
}

DataConfig* DataConfig::Instance(nw::World& world) {
  return SingletonComponent<DataConfig>::Instance(world);
}

HeroData DataConfig::GetHeroData(int32_t heroId) const {
  // A linear search; with duplicate ids the earliest entry wins.
  for (const auto& h : _Heros)
    if (h.HeroId == heroId) return h;
  return HeroData{};
}

HeroShopData DataConfig::GetHeroShopData(int32_t heroId) const {
  for (const auto& s : _HerosInShop)
    if (s.HeroId == heroId) return s;
  return HeroShopData{};
}

void DataConfig::OnCreate() {
  SingletonComponent<DataConfig>::DestroyExtraObjects(*this);
}

}  // namespace nightwick

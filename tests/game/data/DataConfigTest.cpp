/*
 * Loads the real content directory through an engine and checks the hero catalogue that the
 * template data/heroes carries. The fixture registers the component type first, then Load()
 * instantiates the template and hands back its DataConfig. The same object is expected as the
 * world's singleton, so TearDown() forgets it before another test builds its own engine. The last
 * test builds a plain DataConfig and looks at its defaults alone.
 */
#include "data/DataConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "data/InventoryData.h"
#include "framework/Singleton.h"
#include "nw/core/Engine.h"

namespace nightwick {
namespace {

namespace fs = std::filesystem;

class CatalogueTest : public ::testing::Test {
 protected:
  static nw::EngineConfig Config() {
    nw::EngineConfig c;
    // Three levels up from tests/game/data is the project root, so the path follows the source
    // tree.
    c.contentDir = c.assetDir = fs::path(__FILE__).parent_path() / "../../../content";
    c.seeded = true;
    return c;
  }
  void SetUp() override { engine.Registry().Register<DataConfig>("DataConfig"); }
  void TearDown() override { SingletonComponent<DataConfig>::Forget(); }
  // Gives null both when the template cannot be instantiated and when the object lacks the
  // component, so tests assert on the result first.
  DataConfig* Load() {
    nw::GameObject* obj = engine.Instantiate(nw::TemplateRef{"data/heroes"});
    return obj ? obj->GetComponent<DataConfig>() : nullptr;
  }
  nw::Engine engine{Config()};
};

TEST_F(CatalogueTest, ContentHoldsEveryHeroTheGameNeeds) {
  DataConfig* config = Load();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(DataConfig::Instance(engine.GetWorld()), config);
  EXPECT_EQ(config->_RetryPrice, 20);
  std::set<int32_t> ids;
  for (const HeroData& h : config->_Heros) {
    EXPECT_TRUE(ids.insert(h.HeroId).second) << "hero " << h.HeroId << " twice";
    EXPECT_FALSE(h.Name.empty());
    EXPECT_FALSE(h.Image.IsEmpty());
    char animator[32];
    // The id is padded to two digits: hero 7 must use animators/hero_07.
    std::snprintf(animator, sizeof animator, "animators/hero_%02d", h.HeroId);
    EXPECT_EQ(h.AnimatorController.path, animator);
    EXPECT_GE(h.Price, 0);
  }
  for (int32_t id = 0; id <= InventoryData::LAST_STARTING_HERO; ++id) EXPECT_TRUE(ids.count(id)) << id;
  EXPECT_TRUE(ids.count(10));  // the power-up form
  int shopOnly = 0;
  for (const HeroShopData& s : config->_HerosInShop) {
    EXPECT_TRUE(ids.count(s.HeroId)) << "shop offers unknown hero " << s.HeroId;
    shopOnly += s.HeroId > InventoryData::LAST_STARTING_HERO;
    EXPECT_GT(config->GetHeroData(s.HeroId).Price, 0);
  }
  EXPECT_GE(shopOnly, 3);
}

TEST_F(CatalogueTest, UnknownHeroesGiveEmptyRecords) {
  DataConfig* config = Load();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->GetHeroData(99), HeroData{});
  // Id 0 is also a catalogue hero, so an empty record cannot be told from hero 0 by its id.
  EXPECT_EQ(config->GetHeroShopData(10).HeroId, 0);  // not in the shop
  EXPECT_EQ(config->GetHeroShopData(6).HeroId, 6);
  // Holds while hero 6 sits at index 6 of the list.
  EXPECT_EQ(config->GetHeroData(6).Name, config->_Heros[6].Name);
}

TEST_F(CatalogueTest, TheFirstCatalogueStaysAndLaterOnesGo) {
  DataConfig* first = Load();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Object().IsPersistent());
  nw::GameObject* second = engine.Instantiate(nw::TemplateRef{"data/heroes"});
  EXPECT_TRUE(second == nullptr || second->IsDestroyed());
  EXPECT_EQ(DataConfig::Instance(engine.GetWorld()), first);
  EXPECT_EQ(engine.GetWorld().FindAll<DataConfig>().size(), 1u);
}

TEST(DataConfigDefaults, RevivePriceIsTwentyWithoutContent) {
  DataConfig config;
  EXPECT_EQ(config._RetryPrice, 20);
  EXPECT_TRUE(config._Heros.empty());
}

}  // namespace
}  // namespace nightwick

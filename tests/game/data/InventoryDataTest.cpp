/*
 * Checks the starting draw, purchases, money and hero selection of InventoryData, together with
 * the events these announce. The fixture registers a recording observer with the process-wide
 * event center, and the tests compare the recorded names and bodies with the inventory's fields.
 * An inventory needs no link to the observer, since its events go through the center.
 */
#include "data/InventoryData.h"

#include <gtest/gtest.h>

#include <set>

#include "DataTestSupport.h"
#include "nw/core/Random.h"

namespace nightwick {
namespace {

// Records every inventory event with its body.
struct InventoryEvents : ILumEventObserverEx {
  std::vector<std::string> InterestedEvents() const override {
    return {InventoryData::EVENT_MONEY_CHANGE, InventoryData::EVENT_HERO_SELECTED,
            InventoryData::EVENT_HERO_POSSESSED};
  }
  bool OnEvent(ILumEvent& e) override {
    // Keeps the body boxed; the reader must ask for the type that was sent, int64_t for money and
    // int32_t for a hero id.
    seen.emplace_back(e.Name(), e.Body());
    return true;
  }
  std::vector<std::pair<std::string, LumBox>> seen;
};

class InventoryTest : public test::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // Must follow DataTest::SetUp(), which resets the center and would drop an earlier
    // registration.
    LumControlCenter::Instance().RegisterEventObserverEx(events);
  }
  InventoryEvents events;
  InventoryData inv;
};

TEST_F(InventoryTest, StartingInventoryHasExactlyOneHeroFromZeroToFour) {
  std::set<int32_t> drawn;
  for (uint64_t seed = 0; seed < 200; ++seed) {
    nw::Random random(seed);
    InventoryData fresh;
    fresh.Init(random);
    ASSERT_EQ(fresh.PossessedHeroCount(), 1);
    const int32_t hero = fresh.HerosPossessed[0];
    ASSERT_GE(hero, 0);
    ASSERT_LE(hero, 4);
    EXPECT_EQ(fresh.HeroInBattle, hero);
    EXPECT_EQ(fresh.Money, 0);
    drawn.insert(hero);
  }
  // 200 seeds are enough to see all five ids, 0 to 4.
  EXPECT_EQ(drawn.size(), 5u);  // every starting hero can come up
  // Init() is silent, although the observer was registered throughout.
  EXPECT_TRUE(events.seen.empty());
}

TEST_F(InventoryTest, BuyingAnOwnedHeroChangesNothing) {
  inv.PossessHero(6);
  inv.PossessHero(6);
  EXPECT_EQ(inv.HerosPossessed, std::vector<int32_t>({6}));
  EXPECT_TRUE(inv.IsHeroPossessed(6));
  EXPECT_FALSE(inv.IsHeroPossessed(5));
  ASSERT_EQ(events.seen.size(), 1u);
  EXPECT_EQ(events.seen[0].first, InventoryData::EVENT_HERO_POSSESSED);
  EXPECT_EQ(events.seen[0].second.As<int32_t>(), 6);
}

TEST_F(InventoryTest, EveryMoneyChangeIsAnnouncedWithTheNewTotal) {
  // Adding nothing is announced too.
  inv.AddMoney(0);
  inv.AddMoney(int64_t{3'000'000'000});
  inv.ConsumeMoney(3'000'000'020);  // no balance check: callers check first
  ASSERT_EQ(events.seen.size(), 3u);
  EXPECT_EQ(events.seen[0].second.As<int64_t>(), 0);
  EXPECT_EQ(events.seen[1].second.As<int64_t>(), 3'000'000'000);
  EXPECT_EQ(events.seen[2].second.As<int64_t>(), -20);
  EXPECT_EQ(inv.Money, -20);
}

TEST_F(InventoryTest, SelectingAHeroAnnouncesIt) {
  inv.SelectHero(7);
  EXPECT_EQ(inv.HeroInBattle, 7);
  ASSERT_EQ(events.seen.size(), 1u);
  // Spelled out to pin the event's text, not just the constant.
  EXPECT_EQ(events.seen[0].first, "Event.Inventory.Hero.InBattle.Change");
  EXPECT_EQ(events.seen[0].second.As<int32_t>(), 7);
}

}  // namespace
}  // namespace nightwick

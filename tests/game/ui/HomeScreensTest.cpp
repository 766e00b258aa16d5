// The home scene's screens over the real content: the stage select's unlock rule, the records, the hero
// shop (buying with enough coins, too few, an owned hero; selecting; the inventory events) and the
// localized pictures' change rule.
#include <SDL.h>

#include <vector>

#include "UiFixture.h"
#include "data/DataConfig.h"
#include "data/GameConfigs.h"
#include "data/GameData.h"
#include "data/InventoryData.h"
#include "nw/anim/Animator.h"
#include "nw/input/Input.h"
#include "nw/platform/Platform.h"
#include "nw/prefs/PreferenceStore.h"
#include "nw/tween/Tweens.h"
#include "nw/ui/HoldButton.h"
#include "nw/ui/Image.h"
#include "nw/ui/ScrollView.h"
#include "nw/ui/Text.h"
#include "ui/GameModeUI.h"
#include "ui/HeroShopItem.h"
#include "ui/HomeUI.h"
#include "ui/LumAutoLocalization.h"
#include "ui/RankingUI.h"
#include "ui/ShopUI.h"
#include "ui/ToggleButton.h"

namespace uitest {
namespace {

using nightwick::GameModeUI;
using nightwick::HeroItemState;
using nightwick::HeroShopItem;
using nightwick::InventoryData;
using nightwick::LanguageEnum;
using nightwick::ShopUI;

/// Records the bodies of one event name.
struct Heard : nightwick::ILumEventObserver {
  // Listens from construction to destruction, so a test creates it after its setup to leave
  // earlier events out. The control centre is given this very object, which is why the destructor
  // has to unregister it.
  explicit Heard(const char* name) : event(name) {
    nightwick::LumControlCenter::Instance().RegisterEventObserver(event, *this);
  }
  ~Heard() override { nightwick::LumControlCenter::Instance().UnregisterEventObserver(event, *this); }
  bool OnEvent(nightwick::ILumEvent& e) override {
    bodies.push_back(e.Body());
    return true;
  }
  std::string event;
  std::vector<nightwick::LumBox> bodies;
};

// ---- Home ----

TEST(HomeVersion, ReadsVersionColonNumber) {
  EXPECT_EQ(nightwick::HomeUI::VersionText("1.2.3"), "version:1.2.3");
}

TEST_F(UiFixture, HomeHidesTheReplayButtonOnADesktopAndShowsTheLocalLeaderboards) {
  const nightwick::HomeUI* home = Screen<nightwick::HomeUI>();
  EXPECT_FALSE(home->_MessageButton->Object().ActiveSelf());
  EXPECT_TRUE(home->_GameCenterButton->Object().ActiveSelf());
  EXPECT_EQ(home->_VersionText->GetText(), nightwick::HomeUI::VersionText(nw::Platform::Version()));
}

TEST_F(UiFixture, TheHomeSwitchTellsTheSceneOnlyAboutRealChanges) {
  nightwick::HomeUI* home = Screen<nightwick::HomeUI>();
  // Registered once the home screen is up, so only events caused by the steps below are collected.
  Heard toggles(nightwick::HomeUI::EVENT_SOUND_TOGGLE);
  home->Hide(false, nullptr);
  home->Show(false, nullptr);
  EXPECT_TRUE(toggles.bodies.empty()) << "the switch already matched the setting";
  // No frame runs before the checks, so the switch has to follow the setting within this call, and
  // without sending the toggle event. If following the setting were announced like a tap, the
  // change would be reported back to where it came from.
  nightwick::GameConfigs::SetEnableSound(false);  // as the settings screen does
  EXPECT_FALSE(home->_SoundButton->IsOn());
  EXPECT_TRUE(toggles.bodies.empty()) << "following the setting is not a tap";
  // Changing the switch itself does count as a tap. One event carries the new value, and the
  // setting is back on by the time the call returns.
  home->_SoundButton->SetIsOn(true);  // a tap
  ASSERT_EQ(toggles.bodies.size(), 1u);
  EXPECT_EQ(toggles.bodies[0].As<bool>(), true);
  EXPECT_TRUE(nightwick::GameConfigs::EnableSound());
}

// ---- Stage select ----

TEST(UnlockThreshold, FollowsTheTable) {
  struct Case {
    // An empty threshold means the stage has no unlock rule, which differs from a threshold of 0
    // that a score of 0 already meets. The comparison keeps the two apart: stage 7 must give 0,
    // while stage 98 must give nothing. Odd stages 1, 3 and 5 ask for 30, 40 and 50.
    int32_t stage;
    std::optional<int32_t> threshold;
  };
  for (const Case& c : {Case{0, {}}, Case{1, 30}, Case{2, {}}, Case{3, 40}, Case{4, {}}, Case{5, 50},
                        Case{7, 0}, Case{97, 0}, Case{98, {}}, Case{99, {}}, Case{100, {}}, Case{-1, {}}})
    EXPECT_EQ(GameModeUI::UnlockThreshold(c.stage), c.threshold) << "stage " << c.stage;
}

class StageSelect : public UiFixture {
 protected:
  // The result points into the screen's own list, so it is fetched again after the screen has been
  // reopened. It is null when no entry has that id.
  const nightwick::StageItem* Entry(int32_t id) const {
    for (const auto& item : Screen<GameModeUI>()->_Stages)
      if (item.StageId == id) return &item;
    return nullptr;
  }
  // Scores are set before this call in the tests, so that the entries are filled from them when
  // the screen opens.
  void Open() {
    Fire(nightwick::HomeUI::EVENT_GAME_MODE);
    Settle();
  }
  void SetBest(int32_t level, int32_t best) {
    nightwick::LevelData record;
    record.Level = level;
    record.BestScore = best;
    Account().UpdateLevelData(level, record);
  }
};

TEST_F(StageSelect, AHardStageOpensAtTheScoreOnTheStageBefore) {
  // The two sides of the limit: 29 on stage 0 keeps stage 1 locked, and exactly 30 opens it.
  for (const int32_t best : {29, 30}) {
    SCOPED_TRACE(best);
    SetBest(0, best);
    Open();
    const nightwick::StageItem* hard = Entry(1);
    ASSERT_NE(hard, nullptr);
    const bool locked = best < 30;
    EXPECT_EQ(Screen<GameModeUI>()->IsLocked(*hard), locked);
    EXPECT_EQ(hard->UnlockText->GetText(), "30");
    // The needed score and the player's own best take turns: exactly one of the two texts is
    // active in each state.
    EXPECT_EQ(hard->UnlockText->Object().ActiveSelf(), locked) << "the lock and the score needed";
    EXPECT_EQ(hard->ScoreText->Object().ActiveSelf(), !locked);
    EXPECT_EQ(hard->StageButton->IsInteractable(), !locked);
    EXPECT_EQ(hard->Cover->GetColor().r, locked ? 58 / 255.0f : 1.0f);
    EXPECT_EQ(Entry(0)->ScoreText->GetText(), std::to_string(best)) << "each entry shows its own best";
    // Leaves the screen so that the next pass opens it again and shows the new score.
    Stack()->Back();
    Settle();
  }
}

TEST_F(StageSelect, NormalStagesAndTheChristmasStageAreNeverLocked) {
  Open();
  // None of these stages has a threshold in the table above. Stage 3, checked afterwards, is the
  // contrast: it needs 40 on stage 2, and a fresh save has 0.
  for (const int32_t id : {0, 2, 4, 100}) {
    const nightwick::StageItem* entry = Entry(id);
    ASSERT_NE(entry, nullptr) << id;
    EXPECT_TRUE(entry->StageButton->IsInteractable()) << id;
    EXPECT_TRUE(entry->ScoreText->Object().ActiveSelf()) << id;
  }
  EXPECT_FALSE(Entry(3)->StageButton->IsInteractable()) << "a fresh save: 0 of 40 on stage 2";
}

TEST_F(StageSelect, ChoosingAnEntryStartsItsLevel) {
  SetBest(2, 40);
  Open();
  ASSERT_TRUE(Entry(3)->StageButton->IsInteractable());
  Entry(3)->StageButton->Click();
  // The level is chosen within the click itself, while the change to the game scene takes a few
  // frames more.
  EXPECT_EQ(App()->SelectLevel(), 3);
  Frames(3);
  EXPECT_EQ(SceneType(), "Game");
}

// ---- Records ----

TEST_F(UiFixture, RecordsShowTheLifetimeTotals) {
  nightwick::HistoryData& h = Account().History();
  // Larger than 32 bits can hold, so a narrower type anywhere between the save data and the text
  // would show a different number. The other totals all differ, so two swapped labels would be
  // caught as well.
  h.Coin = 1234567890123;
  h.ShadowKiller = 4;
  h.Boss = 5;
  h.Shadow = 66;
  h.Killed = 7;
  Fire(nightwick::HomeUI::EVENT_RANKING);
  const nightwick::RankingUI* records = Screen<nightwick::RankingUI>();
  EXPECT_EQ(records->_CoinText->GetText(), "1234567890123");
  EXPECT_EQ(records->_ShadowKillerText->GetText(), "4");
  EXPECT_EQ(records->_BossText->GetText(), "5");
  EXPECT_EQ(records->_ShadowText->GetText(), "66");
  EXPECT_EQ(records->_KilledText->GetText(), "7");
}

// ---- Shop ----

class Shop : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The base setup must come first because it provides the account. Saving here also gives the
    // file a known start, with only hero 2 owned and in battle, which later tests compare against
    // through Saved().
    InventoryData& inv = Account().Inventory();
    inv.HerosPossessed = {2};
    inv.HeroInBattle = 2;
    inv.Money = 0;
    Account().SaveInventory(true);
  }
  // Tests change the inventory before calling this, as the cells take their state from it when the
  // shop opens.
  ShopUI* Open() {
    Fire(nightwick::HomeUI::EVENT_SHOP);
    Settle();
    return Screen<ShopUI>();
  }
  // Gives null when the shop has no cell for that hero.
  HeroShopItem* Cell(int32_t hero) const {
    for (const auto& h : Screen<ShopUI>()->_HeroItems)
      if (h && h->Hero == hero) return h.Get();
    return nullptr;
  }
  InventoryData& Inv() const { return Account().Inventory(); }
  /// The inventory as the preference store keeps it on disk.
  InventoryData Saved() const {
    // A second store reads the same file, so the result shows what was really written and not what
    // the running game holds in memory.
    nw::PreferenceStore disk(StoreFile());
    nightwick::GameData data(disk);
    data.load();
    return data.Inventory();
  }
  int64_t Price(int32_t hero) const {
    // Read from the game's own data, so the purchase tests keep working when a price changes.
    return nightwick::DataConfig::Instance(engine->GetWorld())->GetHeroData(hero).Price;
  }
};

TEST_F(Shop, CellsShowWhatThePlayerOwnsAndWhoIsInBattle) {
  // Covers the three cases at once: hero 2 is owned and in battle, 5 is owned only, and 0 is not
  // owned.
  Inv().HerosPossessed = {2, 5};
  ShopUI* shop = Open();
  EXPECT_EQ(shop->SelectedHeroId(), 2);
  EXPECT_EQ(shop->SelectedItem(), Cell(2));
  EXPECT_EQ(Cell(2)->State(), HeroItemState::SELECTED);
  EXPECT_EQ(Cell(5)->State(), HeroItemState::UNLOCKED);
  EXPECT_EQ(Cell(0)->State(), HeroItemState::LOCKED);
  EXPECT_TRUE(Cell(0)->_UnlockButton->Object().ActiveSelf());
  EXPECT_FALSE(Cell(0)->_SelectButton->Object().ActiveSelf());
  EXPECT_TRUE(Cell(5)->_SelectButton->Object().ActiveSelf());
  EXPECT_TRUE(Cell(2)->_SelectedMark->ActiveSelf());
  EXPECT_EQ(Cell(0)->_Price->GetText(), std::to_string(Price(0)));
  EXPECT_EQ(Cell(0)->_CellImage->SpriteName(), "ui_shop_cell_locked");
  EXPECT_EQ(Cell(5)->_CellImage->SpriteName(), "ui_shop_cell_unlocked");
  EXPECT_EQ(Cell(2)->_HeroAnimator->GetCurrentStateInfo().name, HeroShopItem::ANI_STATE_SELECTED);
  EXPECT_EQ(Cell(5)->_HeroAnimator->GetCurrentStateInfo().name, HeroShopItem::ANI_STATE_UNSELECTED);
}

TEST_F(Shop, BuyingWithExactlyThePriceSpendsItAllThenSelectsTheHero) {
  // Equality has to be enough: with one coin less the purchase is refused, as the shaking test
  // shows.
  Inv().Money = Price(6);
  ShopUI* shop = Open();
  // Registered after the shop is open and the money is set, so the lists hold only what the
  // purchase causes.
  Heard money(InventoryData::EVENT_MONEY_CHANGE), bought(InventoryData::EVENT_HERO_POSSESSED),
      chosen(InventoryData::EVENT_HERO_SELECTED);
  Cell(6)->_UnlockButton->Click();
  EXPECT_EQ(Inv().Money, 0);
  EXPECT_TRUE(Inv().IsHeroPossessed(6));
  EXPECT_EQ(shop->_MoneyText->GetText(), "0") << "the total drops at once";
  EXPECT_TRUE(Saved().IsHeroPossessed(6)) << "a purchase is saved at once";
  ASSERT_EQ(money.bodies.size(), 1u);
  EXPECT_EQ(money.bodies[0].As<int64_t>(), 0);
  ASSERT_EQ(bought.bodies.size(), 1u);
  EXPECT_EQ(bought.bodies[0].As<int32_t>(), 6);
  // The picture changes at once while State() stays LOCKED until the effect has run, so the state
  // alone does not tell whether a hero is owned during that time.
  EXPECT_EQ(Cell(6)->_CellImage->SpriteName(), "ui_shop_cell_unlocked");
  EXPECT_EQ(Cell(6)->State(), HeroItemState::LOCKED) << "selected only after the unlock effect";
  EXPECT_EQ(Inv().HeroInBattle, 2);
  Cell(6)->_UnlockButton->Click();  // a second tap while it unlocks buys nothing more
  EXPECT_EQ(bought.bodies.size(), 1u);

  // The unlock effect has to finish within these frames. It then selects the hero, moves the old
  // one from SELECTED to UNLOCKED and sends one selection event.
  Frames(140);  // 2.33 s
  EXPECT_EQ(Cell(6)->State(), HeroItemState::SELECTED);
  EXPECT_EQ(Cell(2)->State(), HeroItemState::UNLOCKED);
  EXPECT_EQ(Inv().HeroInBattle, 6);
  ASSERT_EQ(chosen.bodies.size(), 1u);
  EXPECT_EQ(chosen.bodies[0].As<int32_t>(), 6);
}

TEST_F(Shop, TooFewCoinsShakeTheCellAndChangeNothing) {
  // One coin short, the closest case that must still fail.
  Inv().Money = Price(7) - 1;
  Open();
  Heard money(InventoryData::EVENT_MONEY_CHANGE);
  nw::GameObject& cell = Cell(7)->Object();
  // The resting place is read before the first tap, while the cell is still.
  const nw::Vec3 rest = cell.LocalPosition();
  Cell(7)->_UnlockButton->Click();
  Frames(6);
  EXPECT_NE(cell.LocalPosition().x, rest.x) << "shaking";
  // A second shake that took the displaced position as its resting place would leave the cell off
  // its spot for good. The exact comparison after one second catches even a small offset.
  Cell(7)->_UnlockButton->Click();  // again, mid-shake
  Frames(60);
  EXPECT_EQ(cell.LocalPosition().x, rest.x) << "back where it was";
  EXPECT_EQ(cell.LocalPosition().y, rest.y);
  EXPECT_EQ(Inv().Money, Price(7) - 1);
  EXPECT_FALSE(Inv().IsHeroPossessed(7));
  EXPECT_TRUE(money.bodies.empty());
  EXPECT_EQ(Cell(7)->State(), HeroItemState::LOCKED);
}

TEST_F(Shop, SelectingAnOwnedHeroSwitchesAtOnceAndClosingSaves) {
  // Set in memory only. The file still has hero 2 in battle from the setup, which is what the
  // first Saved() check finds.
  Inv().HerosPossessed = {2, 4};
  Open();
  Heard chosen(InventoryData::EVENT_HERO_SELECTED);
  Cell(4)->_SelectButton->Click();
  EXPECT_EQ(Inv().HeroInBattle, 4);
  EXPECT_EQ(Cell(4)->State(), HeroItemState::SELECTED);
  EXPECT_EQ(Cell(2)->State(), HeroItemState::UNLOCKED);
  ASSERT_EQ(chosen.bodies.size(), 1u);
  EXPECT_EQ(Saved().HeroInBattle, 2) << "not saved until the shop closes";
  // Closing the shop is what writes the selection to disk, unlike a purchase, which is saved at
  // once.
  Stack()->Back();
  Settle();
  EXPECT_EQ(Saved().HeroInBattle, 4);
}

TEST_F(Shop, TheCoinTotalFollowsTheInventoryWhileOpen) {
  ShopUI* shop = Open();
  Inv().AddMoney(75);
  // Read with no frame in between, so the label must be updated within AddMoney. The setup left
  // the money at 0, hence exactly 75.
  EXPECT_EQ(shop->_MoneyText->GetText(), "75");
}

TEST_F(Shop, HoldingAnArrowScrollsAndStopsAtTheEnd) {
  ShopUI* shop = Open();
  nw::ui::ScrollView* row = shop->_ScrollArea.Get();
  // Starts in the middle so that the row has room to move and is not already at its end.
  row->SetNormalizedPosition(0.5f);
  // Script lines are tied to absolute frame numbers. The button goes down on the next frame and up
  // ten frames later, so the first check five frames on falls within the hold, and the reading
  // after fifteen frames comes after the release.
  const uint64_t now = engine->GetTime().FrameCount();
  // The right arrow: panel centre (568, 356) + 488.
  std::string error;
  ASSERT_TRUE(input->LoadScriptText(
      std::to_string(now + 1) + " mouse down 1056 356\n" + std::to_string(now + 11) + " mouse up\n", &error))
      << error;
  Frames(5);
  EXPECT_GT(row->HorizontalNormalizedPosition(), 0.5f);
  Frames(10);
  const float released = row->HorizontalNormalizedPosition();
  Frames(30);
  EXPECT_EQ(row->HorizontalNormalizedPosition(), released) << "the row stops with the release";
  shop->_NavRightButton->Click();  // a click alone moves nothing (only holding does)
  // Starts close to the end and then holds for 59 frames, long enough to run into it. The position
  // must stop at exactly 1 and not overshoot.
  row->SetNormalizedPosition(0.99f);
  // The frame counter is read again because 45 frames have passed since the first script.
  ASSERT_TRUE(input->LoadScriptText(std::to_string(engine->GetTime().FrameCount() + 1) +
                                        " mouse down 1056 356\n" +
                                        std::to_string(engine->GetTime().FrameCount() + 60) + " mouse up\n",
                                    &error))
      << error;
  Frames(70);
  EXPECT_EQ(row->HorizontalNormalizedPosition(), 1.0f);
}

// ---- Localized pictures ----

/// A localizing component that counts what it applies.
class Counting : public nightwick::LumAutoLocalization {
 public:
  std::vector<LanguageEnum> applied;

 protected:
  // The base class decides when a language is applied and calls this hook. Noting each call makes
  // repeated and skipped updates visible, not only the latest language.
  void updateResource(LanguageEnum language) override { applied.push_back(language); }
};

class Localization : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // Comes after the base setup, which creates the engine and its registry. The second type names
    // the base under which the test component is known.
    engine->Registry().Register<Counting, nightwick::LumAutoLocalization>("CountingLocalization");
  }
};

TEST_F(Localization, AppliesOnlyRealChangesAndCatchesUpWhenEnabled) {
  // Set before the component exists, so its first update must come from the current setting and
  // not from a change event.
  nightwick::GameConfigs::SetLanguage(LanguageEnum::ENGLISH);
  nw::GameObject* o = engine->GetWorld().CreateObject("Word");
  auto* word = o->AddComponent<Counting>();
  Frames(1);
  EXPECT_EQ(word->applied, (std::vector<LanguageEnum>{LanguageEnum::ENGLISH}));
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(word->applied.size(), 1u) << "enabled again with the same language";

  o->SetActive(false);
  // The change happens while the object is inactive. It has to compare the setting with what it
  // last applied when it is enabled again, or it would go on showing English.
  nightwick::GameConfigs::SetLanguage(LanguageEnum::CHINESE);
  EXPECT_EQ(word->applied.size(), 1u) << "an inactive widget hears nothing";
  o->SetActive(true);
  EXPECT_EQ(word->applied.back(), LanguageEnum::CHINESE) << "it catches up when enabled";
  nightwick::GameConfigs::SetLanguage(LanguageEnum::UNKNOWN);
  // Sent directly as well, so that the widget's own refusal is tested whatever the setter
  // announces. The list still holds just English and Chinese.
  Fire(nightwick::GameConfigEvents::PREFERED_LANGUAGE_CHANGE, LanguageEnum::UNKNOWN);
  EXPECT_EQ(word->applied.size(), 2u) << "the unknown language is never shown";
  // The settings were not put back to English, so the widget must take the language from the event
  // itself.
  Fire(nightwick::GameConfigEvents::PREFERED_LANGUAGE_CHANGE, LanguageEnum::ENGLISH);
  EXPECT_EQ(word->applied.back(), LanguageEnum::ENGLISH);
}

TEST_F(Localization, AMissingEntryLeavesTheWidgetAsItIs) {
  nightwick::GameConfigs::SetLanguage(LanguageEnum::ENGLISH);
  nw::GameObject* o = engine->GetWorld().CreateObject("Picture");
  // Kept inactive until both tables are filled. An active object could apply the language while a
  // table is still empty.
  o->SetActive(false);
  auto* image = o->AddComponent<nw::ui::Image>();
  image->SetSpriteByName("ui_icon_coin");
  auto* button = o->AddComponent<nw::ui::Button>();
  button->SetTransition(nw::ui::Transition::SpriteSwap);
  // All four sprites are given a value so that a partly changed set would show up in the
  // comparisons.
  button->SetSpriteState({"ui_hover", "ui_press", "ui_focus", "ui_off"});
  auto* pictures = o->AddComponent<nightwick::LumAutoLocalizationImage>();
  // Only Chinese is listed here and in the button's table below. With English active, both
  // components must leave the picture and the button's sprites alone and not clear them.
  pictures->_localizedTextures = {{LanguageEnum::CHINESE, "ui_label_best_cn"}};
  auto* buttons = o->AddComponent<nightwick::LumAutoLocalizationButton>();
  buttons->_localizedTextures = {{LanguageEnum::CHINESE, nightwick::ButtonSprites{"", "ui_press_cn", ""}}};
  o->SetActive(true);
  EXPECT_EQ(image->SpriteName(), "ui_icon_coin") << "no English entry";
  EXPECT_EQ(button->GetSpriteState(), (nw::ui::SpriteState{"ui_hover", "ui_press", "ui_focus", "ui_off"}));

  nightwick::GameConfigs::SetLanguage(LanguageEnum::CHINESE);
  EXPECT_EQ(image->SpriteName(), "ui_label_best_cn") << "the Chinese sprite, whoever came first";
  // A pressed sprite without a normal one: the set changes, the image keeps the sprite it has.
  EXPECT_EQ(button->GetSpriteState(), (nw::ui::SpriteState{"", "ui_press_cn", "", ""}));
  EXPECT_EQ(image->SpriteName(), "ui_label_best_cn");
}

}  // namespace
}  // namespace uitest

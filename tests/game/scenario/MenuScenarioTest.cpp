// The home menus played by a player, by mouse, touch, keys and controller alike, through the real input,
// event system and screens: buying a hero in the shop and taking it into the next run, and switching the
// language in the settings so that every screen shows its English pictures.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "actors/HeroActor.h"
#include "data/GameConfigs.h"
#include "data/InventoryData.h"
#include "game/ui/UiFixture.h"
#include "nw/anim/Animator.h"
#include "nw/input/Input.h"
#include "nw/ui/Image.h"
#include "ui/GameModeUI.h"
#include "ui/HomeUI.h"
#include "ui/LumAutoLocalization.h"
#include "ui/RankingUI.h"
#include "ui/SettingsUI.h"
#include "ui/ShopUI.h"

namespace scenario {
namespace {

using nightwick::LanguageEnum;

struct Case {
  const char* name;
  const char* script;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class MenuScenario : public uitest::UiFixture, public ::testing::WithParamInterface<Case> {
 protected:
  /// Plays the case's script from the next frame on, to its end.
  void PlayScript() {
    std::string shifted, line;
    std::istringstream in(GetParam().script);
    const uint64_t now = engine->GetTime().FrameCount();
    uint64_t last = 0;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      const size_t space = line.find(' ');
      last = std::stoull(line.substr(0, space));
      shifted += std::to_string(last + now + 1) + line.substr(space) + "\n";
    }
    std::string error;
    ASSERT_TRUE(input->LoadScriptText(shifted, &error)) << error;
    Frames(static_cast<int>(last) + 5);
  }
};

// ---- Home -> shop -> buy -> select -> the next run uses that skin ----

class ShopScenario : public MenuScenario {
 protected:
  void SetUp() override {
    MenuScenario::SetUp();
    nightwick::InventoryData& inv = Account().Inventory();
    inv.HerosPossessed = {0};
    inv.HeroInBattle = 0;
    inv.Money = 500;  // the Owl (hero 5) costs 500
    Account().SaveInventory(true);
  }
};

TEST_P(ShopScenario, TheBoughtHeroRunsTheNextRun) {
  PlayScript();
  const nightwick::InventoryData& inv = Account().Inventory();
  EXPECT_TRUE(inv.IsHeroPossessed(5));
  EXPECT_EQ(inv.Money, 0);
  EXPECT_EQ(inv.HeroInBattle, 5);
  ASSERT_EQ(SceneType(), "Game") << "the run started";
  Frames(10);
  const nightwick::HeroActor* hero = nightwick::HeroActor::ActiveHero(engine->GetWorld());
  ASSERT_NE(hero, nullptr);
  const nw::Animator* body = hero->Object().GetComponentInChildren<nw::Animator>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->_Controller.path, "animators/hero_05") << "the run uses the Owl";
}

// Home: shop (318, 487), play (568, 360). Shop: right arrow (1056, 356); with the row at its end, the
// Owl's buy button at (506, 468); close (1094, 64). Stage select: stage 0 (178, 380).
INSTANTIATE_TEST_SUITE_P(
    Devices, ShopScenario,
    ::testing::Values(
        Case{
            "Mouse",
            "5 mouse down 318 487\n7 mouse up\n30 mouse down 1056 356\n100 mouse up\n110 mouse down 506 468\n"
            "112 mouse up\n270 mouse down 1094 64\n272 mouse up\n300 mouse down 568 360\n302 mouse up\n"
            "330 mouse down 178 380\n332 mouse up\n"},
        Case{"Touch",
             "5 touch down 1 318 487\n7 touch up 1\n30 touch down 1 1056 356\n100 touch up 1\n110 touch down "
             "2 506 468\n"
             "112 touch up 2\n270 touch down 1 1094 64\n272 touch up 1\n300 touch down 3 568 360\n302 touch "
             "up 3\n"
             "330 touch down 1 178 380\n332 touch up 1\n"},
        // Down to the records, left to the shop; in the shop the focus starts beside the hero in battle
        // (hero 1) and goes right to the Owl; Escape closes the shop back onto its button.
        Case{"Keys",
             "5 key tap Down\n8 key tap Left\n11 key tap Return\n40 key tap Right\n45 key tap Right\n50 key "
             "tap Right\n"
             "55 key tap Right\n70 key tap Return\n240 key tap Escape\n270 key tap Up\n275 key tap Return\n"
             "305 key tap Space\n"},
        Case{"Controller",
             "5 pad down dpdown\n6 pad up dpdown\n8 pad down dpleft\n9 pad up dpleft\n11 pad down south\n"
             "12 pad up south\n40 pad down dpright\n41 pad up dpright\n45 pad down dpright\n46 pad up "
             "dpright\n"
             "50 pad down dpright\n51 pad up dpright\n55 pad down dpright\n56 pad up dpright\n70 pad down "
             "south\n"
             "71 pad up south\n240 pad down east\n241 pad up east\n270 pad down dpup\n271 pad up dpup\n"
             "275 pad down south\n276 pad up south\n305 pad down south\n306 pad up south\n"}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// ---- Home -> settings -> English -> every screen shows English pictures ----

class LanguageScenario : public MenuScenario {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    apptest::AppSetup chinese;
    chinese.locale = "zh_CN";
    Boot(chinese);
  }
  /// Every localized picture of the scene that is showing now, with the sprite it shows.
  std::vector<std::pair<std::string, std::string>> ShownPictures() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (nw::GameObject* root : engine->GetWorld().Roots()) {
      std::vector<nightwick::LumAutoLocalizationImage*> images;
      root->GetComponentsInChildren(images, false);
      for (auto* l : images)
        if (l->_image) out.emplace_back(l->Object().Name(), l->_image->SpriteName());
      std::vector<nightwick::LumAutoLocalizationButton*> buttons;
      root->GetComponentsInChildren(buttons, false);
      for (auto* l : buttons)
        if (l->_button && l->_button->TargetImage())
          out.emplace_back(l->Object().Name(), l->_button->TargetImage()->SpriteName());
    }
    return out;
  }
  /// Sprites of `pictures` that are not the `suffix` ones.
  static std::vector<std::string> Not(const std::vector<std::pair<std::string, std::string>>& pictures,
                                      const std::string& suffix) {
    std::vector<std::string> wrong;
    for (const auto& [object, sprite] : pictures)
      if (!sprite.ends_with(suffix)) wrong.push_back(object + ": " + sprite);
    return wrong;
  }
};

TEST_P(LanguageScenario, EveryScreenShowsEnglishPicturesAfterTheChoice) {
  ASSERT_EQ(nightwick::GameConfigs::Language(), LanguageEnum::CHINESE);
  EXPECT_EQ(Not(ShownPictures(), "_cn"), std::vector<std::string>{}) << "a Chinese device starts in Chinese";
  PlayScript();
  EXPECT_EQ(nightwick::GameConfigs::Language(), LanguageEnum::ENGLISH);
  EXPECT_FALSE(nightwick::GameConfigs::LanguageFollowsDevice());
  EXPECT_EQ(Stack()->Top(), Screen<nightwick::HomeUI>()) << "the settings closed again";
  EXPECT_EQ(Not(ShownPictures(), "_en"), std::vector<std::string>{}) << "home";
  for (const char* open : {nightwick::HomeUI::EVENT_GAME_MODE, nightwick::HomeUI::EVENT_SHOP,
                           nightwick::HomeUI::EVENT_RANKING, nightwick::SettingsUI::EVENT_OPEN}) {
    Fire(open);
    Settle();
    EXPECT_EQ(Not(ShownPictures(), "_en"), std::vector<std::string>{}) << open;
    Stack()->Back();
    Settle();
  }
}

// Home: settings (818, 487). Settings: English (886, 406), close (1024, 54).
INSTANTIATE_TEST_SUITE_P(
    Devices, LanguageScenario,
    ::testing::Values(
        Case{"Mouse",
             "5 mouse down 818 487\n7 mouse up\n40 mouse down 886 406\n42 mouse up\n60 mouse down 1024 54\n"
             "62 mouse up\n"},
        Case{"Touch",
             "5 touch down 1 818 487\n7 touch up 1\n40 touch down 1 886 406\n42 touch up 1\n"
             "60 touch down 2 1024 54\n62 touch up 2\n"},
        // Play, down to the records, right to the settings; from the tabs down to the language row and
        // right twice to English.
        Case{"Keys",
             "5 key tap Down\n8 key tap Right\n11 key tap Return\n40 key tap Down\n43 key tap Right\n"
             "46 key tap Right\n49 key tap Return\n60 key tap Escape\n"},
        Case{"Controller",
             "5 pad down dpdown\n6 pad up dpdown\n8 pad down dpright\n9 pad up dpright\n11 pad down south\n"
             "12 pad up south\n40 pad down dpdown\n41 pad up dpdown\n43 pad down dpright\n44 pad up dpright\n"
             "46 pad down dpright\n47 pad up dpright\n49 pad down south\n50 pad up south\n60 pad down east\n"
             "61 pad up east\n"}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace scenario

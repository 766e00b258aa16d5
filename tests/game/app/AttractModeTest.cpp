// The home scene's attract mode over the real Home scene: the idle wait, the demo run's making and
// clearing, the return to the menu on any input, and a save the demo never changes. (The pilot's play
// and Escape in the demo need the whole engine: tests/game/scenario/AttractScenarioTest.cpp.)
#include <SDL.h>

#include <fstream>
#include <sstream>

#include "AppFixture.h"
#include "actors/GameCounter.h"
#include "actors/HeroActor.h"
#include "app/AttractMode.h"
#include "nw/core/GameObject.h"
#include "ui/HomeUI.h"
#include "ui/ScreenStack.h"
#include "ui/UIBase.h"

namespace apptest {
namespace {

using nightwick::AttractMode;
using nightwick::GameCounter;
using nightwick::HeroActor;
using nightwick::ScreenStack;

constexpr int kSecond = 60;  // frames

class AttractModeTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    StartGame();
    Frames(2);
    ASSERT_NE(Attract(), nullptr) << "the Home scene has no AttractMode";
    ASSERT_TRUE(Home() && Home()->IsShown());
  }
  AttractMode* Attract() const { return Scene() ? Scene()->Object().GetComponent<AttractMode>() : nullptr; }
  nightwick::UIBase* Home() const { return Attract()->_HomeUI.Get(); }
  nightwick::UIBase* Top() const {
    ScreenStack* stack = ScreenStack::Of(engine->GetWorld());
    return stack ? stack->Top() : nullptr;
  }
  void Press(SDL_Scancode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = key;
    input->Inject(e);
    Frames(1);
    e.type = SDL_KEYUP;
    input->Inject(e);
    Frames(1);
  }
  /// Idles into a running demo.
  void StartByIdling() {
    Frames(static_cast<int>(Attract()->_IdleSeconds) * kSecond + 2);
    ASSERT_TRUE(Attract()->Playing());
  }
  std::string StoreBytes() const {
    std::ifstream in(StoreFile(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  /// Everything the game holds of the save, written out as the game writes it.
  std::string SavedNow() {
    nightwick::GameData& data = App()->CurrentAccount();
    data.SaveInventory(false);
    data.SaveHistory(false);
    data.SaveLevel(false);
    EXPECT_TRUE(store->Flush());
    return StoreBytes();
  }
};

TEST_F(AttractModeTest, IdlingOnTheMenuPlaysADemoRunThatAnyKeyEndsAtOnce) {
  Frames(29 * kSecond);
  EXPECT_FALSE(Attract()->Playing());
  Frames(kSecond + 2);
  ASSERT_TRUE(Attract()->Playing());
  EXPECT_FALSE(Home()->IsShown());
  EXPECT_EQ(Top(), Attract()->_AttractUI.Get()) << "the title and prompt are the screen on top";

  // (The pilot's steering needs physics and animation: the scenario tests watch it in the real game.)
  HeroActor* hero = Attract()->Hero();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(GameCounter::CurrentGame(engine->GetWorld()), nullptr);
  Frames(5 * kSecond);
  const nw::Handle<HeroActor> demoHero(hero);
  Press(SDL_SCANCODE_SPACE);
  EXPECT_FALSE(Attract()->Playing());
  EXPECT_FALSE(demoHero) << "the demo's hero is gone";
  EXPECT_EQ(GameCounter::CurrentGame(engine->GetWorld()), nullptr) << "and its scratch counter";
  EXPECT_EQ(Top(), Home());
  EXPECT_TRUE(Home()->IsShown() || Home()->IsShowing());

  // The wait starts over.
  Frames(29 * kSecond);
  EXPECT_FALSE(Attract()->Playing());
}

TEST_F(AttractModeTest, TheMenuStaysWhileThePlayerUsesItOrAnotherScreenIsOpen) {
  // A nudge of the mouse every 20 s keeps the menu up.
  for (int i = 0; i < 3; ++i) {
    Frames(20 * kSecond);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    input->Inject(move);
  }
  Frames(2);
  EXPECT_FALSE(Attract()->Playing());

  // The shop open over the menu: the player is busy there, however long.
  nightwick::LumControlCenter::Instance().FireEvent(nightwick::HomeUI::EVENT_SHOP);
  Frames(kSecond);
  ASSERT_NE(Top(), Home());
  Frames(40 * kSecond);
  EXPECT_FALSE(Attract()->Playing());
}

TEST_F(AttractModeTest, AFallenDemoHeroGivesWayToAFreshRun) {
  StartByIdling();
  Frames(2 * kSecond);
  const nw::Handle<HeroActor> first(Attract()->Hero());
  ASSERT_TRUE(first);
  first.Get()->Dead();
  Frames(static_cast<int>((Attract()->_AfterFallSeconds + 0.5f) * kSecond));
  EXPECT_TRUE(Attract()->Playing());
  EXPECT_FALSE(first);
  ASSERT_NE(Attract()->Hero(), nullptr);
  EXPECT_EQ(GameCounter::CurrentGame(engine->GetWorld())->ShadowCount(), 0) << "a fresh run starts clean";
}

TEST_F(AttractModeTest, TheDemoNeverChangesTheSave) {
  nightwick::GameData& data = App()->CurrentAccount();
  data.Inventory().Money = 4321;
  data.History().Coin = 77;
  const std::string before = SavedNow();
  // Demo runs long enough for shadows, deaths and fresh runs, then back to the menu.
  StartByIdling();
  Frames(120 * kSecond);
  Press(SDL_SCANCODE_RETURN);
  ASSERT_FALSE(Attract()->Playing());
  EXPECT_EQ(StoreBytes(), before) << "nothing was written while the demo played";
  EXPECT_EQ(SavedNow(), before) << "and nothing the game holds to save changed";
}

TEST(AttractModeWake, PressesMovesAndTouchesWakeReleasesAndWindowEventsDoNot) {
  struct Case {
    Uint32 type;
    Sint16 axis;
    bool wakes;
  };
  const Case cases[] = {
      {SDL_KEYDOWN, 0, true},
      {SDL_KEYUP, 0, false},
      {SDL_MOUSEBUTTONDOWN, 0, true},
      {SDL_MOUSEBUTTONUP, 0, false},
      {SDL_MOUSEMOTION, 0, true},
      {SDL_MOUSEWHEEL, 0, true},
      {SDL_FINGERDOWN, 0, true},
      {SDL_FINGERUP, 0, false},
      {SDL_CONTROLLERBUTTONDOWN, 0, true},
      {SDL_CONTROLLERBUTTONUP, 0, false},
      {SDL_CONTROLLERAXISMOTION, 3000, false},  // a resting stick's drift
      {SDL_CONTROLLERAXISMOTION, -30000, true},
      {SDL_WINDOWEVENT, 0, false},
      {SDL_CONTROLLERDEVICEADDED, 0, false},
  };
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = c.type;
    if (c.type == SDL_CONTROLLERAXISMOTION) e.caxis.value = c.axis;
    EXPECT_EQ(AttractMode::WakesUp(e), c.wakes) << "event type " << c.type << " axis " << c.axis;
  }
}

}  // namespace
}  // namespace apptest

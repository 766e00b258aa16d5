// Our own banner on the HUD's pause, in the real Game scene with the house ads the game starts without a
// network: it shows once the pause overlay is in, goes the moment the player resumes, stays away while
// the run is played, and goes with the run when the player leaves for home from the overlay.
#include <SDL.h>

#include "UiFixture.h"
#include "actors/HeroActor.h"
#include "app/GameAppCommands.h"
#include "app/GameScene.h"
#include "services/AdsManager.h"
#include "services/HouseAds.h"
#include "ui/AdsPresenter.h"
#include "ui/GamePlayUI.h"

namespace uitest {
namespace {

class AdsPauseBannerTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The fixture's recording provider out, the game's own start-up choice in: house ads.
    nightwick::AdsManager::Reset();
    nightwick::AdsManager::Init();
    ASSERT_NE(nightwick::AdsManager::House(), nullptr);
    nightwick::LumControlCenter::Instance().ExecuteCommand(nightwick::GameAppCommands::PLAY_GAME);
    Frames(3);
    run = dynamic_cast<nightwick::GameScene*>(Scene());
    ASSERT_NE(run, nullptr);
    for (int i = 0; i < 120 && !HeroAlive(); ++i) Frames(1);
    ASSERT_TRUE(HeroAlive());
    presenter = Screen<nightwick::AdsPresenter>();
    ASSERT_NE(presenter, nullptr);
    ASSERT_NE(presenter->_Banner.Get(), nullptr);
  }
  bool HeroAlive() const {
    const nightwick::HeroActor* hero = nightwick::HeroActor::ActiveHero(engine->GetWorld());
    return hero && hero->IsAlive();
  }
  bool BannerUp() const {
    const nw::GameObject* banner = presenter->_Banner.Get();
    return banner && banner->ActiveInHierarchy();
  }
  void TapEscape() {
    for (const bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
      input->Inject(e);
      Frames(1);
    }
  }
  nightwick::GamePlayUI* Hud() const { return dynamic_cast<nightwick::GamePlayUI*>(run->_GamePlayUI.Get()); }

  nightwick::GameScene* run = nullptr;
  nightwick::AdsPresenter* presenter = nullptr;
};

TEST_F(AdsPauseBannerTest, TheBannerShowsWhilePausedAndGoesTheMomentPlayResumes) {
  EXPECT_FALSE(BannerUp()) << "never during play";
  TapEscape();
  ASSERT_TRUE(Hud()->Paused());
  Settle();
  EXPECT_TRUE(BannerUp()) << "the overlay is in: a break in play";

  TapEscape();
  EXPECT_FALSE(Hud()->Paused());
  EXPECT_FALSE(BannerUp()) << "gone as soon as the player resumes, before the overlay has left";
  Settle();
  EXPECT_EQ(engine->GetTime().TimeScale(), 1);
  EXPECT_FALSE(BannerUp());

  // Paused and resumed again before the overlay is in: no banner comes late over the run.
  TapEscape();
  TapEscape();
  Settle();
  EXPECT_FALSE(Hud()->Paused());
  EXPECT_FALSE(BannerUp());
}

TEST_F(AdsPauseBannerTest, LeavingForHomeFromThePauseTakesTheBannerAlong) {
  TapEscape();
  Settle();
  ASSERT_TRUE(BannerUp());
  Hud()->_GoHomeButton->Click();
  Settle();
  Settle();
  EXPECT_EQ(SceneType(), "Home");
  EXPECT_FALSE(nightwick::AdsManager::House()->BannerWanted());
  if (nightwick::AdsPresenter* home = Screen<nightwick::AdsPresenter>()) {
    ASSERT_NE(home->_Banner.Get(), nullptr);
    EXPECT_FALSE(home->_Banner->ActiveInHierarchy()) << "the home screen shows no banner";
  }
}

}  // namespace
}  // namespace uitest

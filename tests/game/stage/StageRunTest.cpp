// The stage with the real hero under the game's gravity: the hero lands where a level starts it, the
// camera and scenery pick it up, and the platforms' geometry lets one jump reach the next row and the
// double jump the row above that.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "StageFixture.h"
#include "actors/Foot.h"
#include "actors/GamePad.h"
#include "actors/HeroActor.h"
#include "data/DataConfig.h"
#include "framework/Singleton.h"
#include "nw/core/GameObject.h"
#include "nw/core/World.h"
#include "nw/input/Input.h"
#include "nw/physics/Physics.h"
#include "nw/physics/Rigidbody2D.h"
#include "nw/render/Image.h"
#include "nw/render/Renderer.h"
#include "nw/ui/Ui.h"
#include "stage/CameraControl.h"
#include "stage/LevelLayout.h"
#include "stage/PlatformBuilder.h"
#include "stage/SpriteManager.h"
#include "stage/StageControl.h"

namespace nightwick {
void RegisterHeroComponents(nw::ComponentRegistry& registry);
}

using namespace nightwick;

namespace {

constexpr float kGround = -2.25f;
constexpr float kRow = 0.65f;

struct StageRun : stagetest::StageFixture {
  StageRun() : StageFixture(true) {
    nw::RegisterUiComponents(engine->Registry());
    RegisterHeroComponents(engine->Registry());
    input = &engine->AddModule(std::make_unique<nw::Input>());
    input->SetPhoneOverride(false);
    Physics().SetGravity({0, -9.81f});
    World().CreateObject("Pad")->AddComponent<GamePad>();
    nw::GameObject* sm = World().CreateObject("Sprites");
    sm->SetActive(false);
    sm->AddComponent<SpriteManager>()->_DefaultHeroAnimation._AnimationController = {"animators/hero_00"};
    sm->SetActive(true);
  }
  ~StageRun() override {
    SingletonComponent<GamePad>::Forget();
    SingletonComponent<SpriteManager>::Forget();
    SingletonComponent<DataConfig>::Forget();
  }
  HeroActor* MakeHero(nw::Vec3 at) {
    nw::GameObject* o = engine->Instantiate(nw::TemplateRef{"templates/actors/Hero"});
    EXPECT_NE(o, nullptr) << (Warnings().empty() ? "" : Warnings().back());
    if (!o) return nullptr;
    o->SetPosition(at);
    return o->GetComponent<HeroActor>();
  }
  /// Steps until the hero is alive and standing (at most `limit` steps).
  bool Settle(HeroActor* hero, int limit = 300) {
    for (int i = 0; i < limit; ++i) {
      Step();
      if (hero->IsAlive() && hero->_foot->OnGround() && std::abs(Vy(hero)) < 0.01f) return true;
    }
    return false;
  }
  static float Vy(HeroActor* hero) {
    return hero->Object().GetComponent<nw::Rigidbody2D>()->LinearVelocity().y;
  }
  void Key(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    input->Inject(e);
  }
  void Jump() {
    Key(SDL_SCANCODE_SPACE, true);
    Step();
    Key(SDL_SCANCODE_SPACE, false);
  }

  nw::Input* input = nullptr;
};

TEST_F(StageRun, TheHeroLandsInEveryWindowAndTheCameraAndSceneryFollowIt) {
  const char* assets = std::getenv("NW_ASSET_DIR");
  nw::Renderer* renderer = assets ? &AddRenderer(1136, 640, true) : nullptr;
  nw::GameObject* theme = engine->Instantiate(nw::TemplateRef{"templates/stage/Theme0"});
  nw::GameObject* level = engine->Instantiate(nw::TemplateRef{"templates/stage/Level0"});
  nw::GameObject* path = engine->Instantiate(nw::TemplateRef{"templates/stage/SecretPath"});
  nw::GameObject* camera = engine->Instantiate(nw::TemplateRef{"templates/stage/StageCamera"});
  ASSERT_TRUE(theme && level && path && camera) << (Warnings().empty() ? "" : Warnings().back());
  auto* builder = level->GetComponent<PlatformBuilder>();
  builder->ShowRows(3, PlatformBuilder::SHOWN_ROWS);
  Step();  // the camera and the theme start before the run makes its hero, as in the game scene
  HeroActor* hero = MakeHero(builder->HeroStart());
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(Settle(hero)) << "the hero comes to rest on a platform";
  const float y = hero->Object().Position().y;
  EXPECT_GE(y, kGround - 0.02f);
  const float above = (y - kGround) / kRow;
  EXPECT_NEAR(above, std::round(above), 0.05f) << "standing on a row's line";
  EXPECT_EQ(camera->GetComponent<CameraControl>()->FocusTarget(), &hero->Object());
  EXPECT_EQ(theme->GetComponent<StageControl>()->_focusTarget.Get(), &hero->Object());
  if (renderer) {  // NW_STAGE_SCREENSHOT=<file.png> keeps a picture of the stage for a look by eye
    Frames(30);
    if (const char* shot = std::getenv("NW_STAGE_SCREENSHOT")) nw::SavePng(renderer->CaptureScreen(), shot);
  }
  // Every other window: the start is the same place on the screen and the hero lands somewhere.
  for (int start = 0; start < 10; ++start) {
    builder->ShowRows(start, PlatformBuilder::SHOWN_ROWS);
    hero->Object().SetPosition(builder->HeroStart());
    hero->Object().GetComponent<nw::Rigidbody2D>()->SetLinearVelocity({0, 0});
    EXPECT_TRUE(Settle(hero)) << "window " << start;
    EXPECT_GE(hero->Object().Position().y, kGround - 0.02f) << "window " << start;
  }
}

/// A small level made from a layout: the ground, and one or two rows with a platform right of a
/// two-cell opening.
struct Climb : StageRun {
  void Build(int rows) {
    LevelLayout layout;
    layout.width = 12;
    layout.totalRows = 10;
    layout.originY = kGround;
    layout.runs.push_back({0, 0, 12, true, true});
    for (int r = 1; r <= rows; ++r) layout.runs.push_back({r, 4, 4});  // cells 4..7: x from -1 to 1
    nw::GameObject* o = World().CreateObject("Level");
    o->SetActive(false);
    builder = o->AddComponent<PlatformBuilder>();
    o->SetActive(true);
    builder->BuildFromLayout(layout);
    builder->ShowRows(0, PlatformBuilder::SHOWN_ROWS);
    hero = MakeHero({-1.25f, kGround, 0});  // below the opening's cell next to the platforms
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(Settle(hero));
  }
  float Y() const { return hero->Object().Position().y; }
  PlatformBuilder* builder = nullptr;
  HeroActor* hero = nullptr;
};

TEST_F(Climb, OneJumpReachesTheNextRow) {
  Build(1);
  Key(SDL_SCANCODE_D, true);
  Jump();
  ASSERT_TRUE(Settle(hero, 200));
  Key(SDL_SCANCODE_D, false);
  EXPECT_NEAR(Y(), kGround + kRow, 0.03f);
  EXPECT_GT(hero->Object().Position().x, -1.0f) << "on the platform";
}

TEST_F(Climb, TheDoubleJumpReachesTwoRowsUp) {
  Build(2);
  Jump();
  for (int i = 0; i < 100 && Vy(hero) > 0.5f; ++i) Step();
  Jump();  // near the top of the first jump
  for (int i = 0; i < 100 && Y() < kGround + 2 * kRow + 0.05f; ++i) Step();
  ASSERT_GT(Y(), kGround + 2 * kRow + 0.05f) << "the feet rise above the second row";
  Key(SDL_SCANCODE_D, true);
  ASSERT_TRUE(Settle(hero, 200));
  Key(SDL_SCANCODE_D, false);
  EXPECT_NEAR(Y(), kGround + 2 * kRow, 0.03f);
}

}  // namespace

// Movement, ground contact and landings of the hero, and a headless check of the tuned jump against the
// stage's row spacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "HeroTestFixture.h"
#include "actors/Foot.h"
#include "actors/MoveBehaviour.h"
#include "nw/physics/BoxCollider2D.h"
#include "nw/physics/Rigidbody2D.h"

using namespace nightwick;

namespace {

/// Distance between two platform rows of a level, world units.
constexpr float kRowSpacing = 0.65f;

struct Mover : herotest::HeroFixture {
  Mover() {
    nw::GameObject* o = World().CreateObject("Mover");
    body = o->AddComponent<nw::Rigidbody2D>();
    move = o->AddComponent<MoveBehaviour>();
    Step();
  }
  nw::Rigidbody2D* body = nullptr;
  MoveBehaviour* move = nullptr;
};

TEST_F(Mover, MoveSetsSpeedFromTheSignOnlyAndKeepsTheVerticalSpeed) {
  body->SetLinearVelocity({1.5f, -3});
  move->Move(0);
  EXPECT_EQ(body->LinearVelocity(), nw::Vec2(0, -3));
  for (float d : {0.3f, 5.0f}) {
    move->Move(d);
    EXPECT_FLOAT_EQ(body->LinearVelocity().x, 2) << d;
  }
  move->Move(-1);
  Step();  // the per-frame limit leaves full speed alone
  EXPECT_FLOAT_EQ(body->LinearVelocity().x, -2);
}

TEST_F(Mover, LoweredSpeedScaleClampsTheSpeedOnTheNextFrame) {
  for (float d : {1.0f, -1.0f}) {
    move->SetSpeedScale(1);
    move->Move(d);
    move->SetSpeedScale(0.5f);
    Step();
    EXPECT_FLOAT_EQ(body->LinearVelocity().x, d) << d;
  }
}

TEST_F(Mover, DashScalesSpeedAndLimit) {
  move->Dash(true);
  move->Move(1);
  EXPECT_FLOAT_EQ(body->LinearVelocity().x, 3);
  Step();
  EXPECT_FLOAT_EQ(body->LinearVelocity().x, 3) << "the dash limit is 2 x 1.5";
  move->Dash(false);
  Step();
  EXPECT_FLOAT_EQ(body->LinearVelocity().x, 2);
}

TEST_F(Mover, TheSpeedLimitHoldsAlongTheMoversOwnAxis) {
  // Unturned (the hero, done without the trigonometry) and turned movers alike: the limit cuts the speed
  // along the mover's own x axis only.
  Physics().SetGravity({0, 0});
  move->SetSpeedScale(0.5f);  // a limit of 1
  auto turn = [](nw::Vec2 v, float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    return nw::Vec2(std::cos(r) * v.x - std::sin(r) * v.y, std::sin(r) * v.x + std::cos(r) * v.y);
  };
  for (float degrees : {0.0f, 90.0f, 180.0f, -30.0f}) {
    SCOPED_TRACE(degrees);
    move->Object().SetRotation(degrees);
    body->SetLinearVelocity(turn({5, 0.5f}, degrees));
    Step();
    const nw::Vec2 want = turn({1, 0.5f}, degrees);
    EXPECT_NEAR(body->LinearVelocity().x, want.x, 1e-5f);
    EXPECT_NEAR(body->LinearVelocity().y, want.y, 1e-5f);
  }
  move->Object().SetRotation(0);
  body->SetLinearVelocity({-7, 0.25f});
  Step();
  EXPECT_EQ(body->LinearVelocity(), nw::Vec2(-1, 0.25f));  // exactly: nothing but the cut
}

TEST_F(Mover, AJumpWhileFallingRisesLikeOneFromRest) {
  Physics().SetGravity({0, -10});
  auto riseAfterJump = [&](float startVy) {
    body->SetLinearVelocity({0, startVy});
    move->Jump();
    Step();
    return body->LinearVelocity().y;
  };
  const float fromRest = riseAfterJump(0);
  EXPECT_GT(fromRest, 0);
  EXPECT_FLOAT_EQ(riseAfterJump(-4), fromRest);
}

struct Ground : herotest::HeroFixture {
  Ground() {
    nw::GameObject* o = World().CreateObject("Foot");
    foot = o->AddComponent<Foot>();
  }
  nw::BoxCollider2D* Collider(const std::string& tag) {
    nw::GameObject* o = World().CreateObject(tag + "Object");
    o->SetTag(tag);
    o->SetPosition({0, -50});  // far from anything
    return o->AddComponent<nw::BoxCollider2D>();
  }
  Foot* foot = nullptr;
};

TEST_F(Ground, OverlappingPlatformsCountOnceEachAndOthersNever) {
  nw::BoxCollider2D* a = Collider(Foot::PLATFORM_TAG);
  nw::BoxCollider2D* b = Collider(Foot::PLATFORM_TAG);
  nw::BoxCollider2D* wall = Collider("Wall");
  foot->OnTriggerBegin(*wall);
  EXPECT_FALSE(foot->OnGround());
  foot->OnTriggerBegin(*a);
  foot->OnTriggerBegin(*a);
  foot->OnTriggerBegin(*b);
  EXPECT_EQ(foot->PlatformCount(), 2u);
  foot->OnTriggerEnd(*a);
  EXPECT_TRUE(foot->OnGround());
  foot->OnTriggerEnd(*wall);
  EXPECT_TRUE(foot->OnGround());
  foot->OnTriggerEnd(*b);
  EXPECT_FALSE(foot->OnGround());
}

TEST_F(Ground, APlatformSwitchedOffWhileTouchedStopsCountingAtTheNextExit) {
  nw::BoxCollider2D* a = Collider(Foot::PLATFORM_TAG);
  nw::BoxCollider2D* b = Collider(Foot::PLATFORM_TAG);
  nw::BoxCollider2D* c = Collider(Foot::PLATFORM_TAG);
  foot->OnTriggerBegin(*a);
  foot->OnTriggerBegin(*b);
  foot->OnTriggerBegin(*c);
  a->Object().SetActive(false);
  World().Destroy(&b->Object());
  foot->OnTriggerEnd(*c);  // any platform's exit purges the stale ones
  EXPECT_FALSE(foot->OnGround());
}

/// A hero in zero gravity whose foot is told about a platform by hand and whose pad gets keys.
struct Landing : herotest::HeroFixture {
  Landing() {
    World().CreateObject("Pad")->AddComponent<GamePad>();
    nw::GameObject* o = World().CreateObject("Hero");
    o->SetActive(false);
    body = o->AddComponent<nw::Rigidbody2D>();
    o->AddComponent<MoveBehaviour>();
    hero = o->AddComponent<HeroActor>();
    foot = World().CreateObject("Foot", o)->AddComponent<Foot>();
    hero->_foot = foot;
    nw::GameObject* p = World().CreateObject("Platform");
    p->SetTag(Foot::PLATFORM_TAG);
    p->SetPosition({0, -50});
    platform = p->AddComponent<nw::BoxCollider2D>();
    o->SetActive(true);
    Step();
    hero->GoAlive();
  }
  nw::Rigidbody2D* body = nullptr;
  HeroActor* hero = nullptr;
  Foot* foot = nullptr;
  nw::BoxCollider2D* platform = nullptr;
};

TEST_F(Landing, FirstStepOnTheGroundIsALandingOfDropTimeZero) {
  foot->OnTriggerBegin(*platform);
  Step();
  EXPECT_FLOAT_EQ(hero->LastLandingShake(), 0);
  EXPECT_EQ(hero->JumpCounter(), 0);
}

TEST_F(Landing, DropTimeCountsOnlyTheFallAndSetsTheShake) {
  struct Case {
    float vy;     // vertical speed in the air
    int steps;    // physics steps in the air
    float shake;  // expected shake strength
  };
  const Case cases[] = {{-1, 75, 0.375f}, {-1, 25, 0.125f}, {+1, 40, 0}};  // rising when it lands: 0
  for (const Case& c : cases) {
    foot->OnTriggerEnd(*platform);
    body->SetLinearVelocity({0, c.vy});
    Step(c.steps);
    EXPECT_NEAR(hero->DropTime(), c.vy < 0 ? c.steps * 0.02f : 0, 1e-4);
    foot->OnTriggerBegin(*platform);
    Step();
    EXPECT_NEAR(hero->LastLandingShake(), c.shake, 1e-4) << c.vy << " x " << c.steps;
    EXPECT_EQ(hero->DropTime(), 0);
  }
  bool logged = false;
  for (const auto& line : Lines(nw::LogLevel::Info)) logged |= line.rfind("Drop time: ", 0) == 0;
  EXPECT_TRUE(logged);
}

TEST_F(Landing, WalkingOffAnEdgeLeavesOneAirJump) {
  Physics().SetGravity({0, -10});
  foot->OnTriggerBegin(*platform);
  Step();
  foot->OnTriggerEnd(*platform);
  Step();
  EXPECT_EQ(hero->JumpCounter(), 0);
  Key(SDL_SCANCODE_SPACE, true);
  Step();
  EXPECT_EQ(hero->JumpCounter(), 2);
  Key(SDL_SCANCODE_SPACE, false);
  Step();
  Key(SDL_SCANCODE_SPACE, true);  // a third press in the air stays pending...
  Step(3);
  EXPECT_EQ(hero->JumpCounter(), 2);
  foot->OnTriggerBegin(*platform);  // ...and fires on the step of landing
  Step();
  EXPECT_EQ(hero->JumpCounter(), 1);
  EXPECT_GT(body->LinearVelocity().y, 0);
}

TEST_F(Landing, FacingFollowsTheMoveCommand) {
  foot->OnTriggerBegin(*platform);
  Key(SDL_SCANCODE_A, true);
  Step();
  EXPECT_EQ(hero->Object().LocalScale().x, -1);
  EXPECT_FLOAT_EQ(body->LinearVelocity().x, -2);
  Key(SDL_SCANCODE_A, false);
  Step();
  EXPECT_EQ(hero->Object().LocalScale().x, -1) << "no input keeps the facing";
  EXPECT_FLOAT_EQ(body->LinearVelocity().x, 0) << "on the ground no input stops the hero";
  EXPECT_EQ(hero->CurrentState().Scale.x, -1);
}

/// The real hero template on a real floor under the game's gravity.
struct TunedJump : herotest::HeroFixture {
  TunedJump() {
    Physics().SetGravity({0, -9.81f});
    CopyHeroContent();
    World().CreateObject("Pad")->AddComponent<GamePad>();
    nw::GameObject* sm = World().CreateObject("Sprites");
    sm->SetActive(false);
    sm->AddComponent<SpriteManager>()->_DefaultHeroAnimation._AnimationController = {"animators/hero_00"};
    sm->SetActive(true);
    nw::GameObject* floor = World().CreateObject("Floor");
    floor->SetTag(Foot::PLATFORM_TAG);
    floor->SetPosition({0, -0.125f});
    floor->AddComponent<nw::BoxCollider2D>()->SetSize({20, 0.25f});
    nw::GameObject* o = engine->Instantiate(nw::TemplateRef{"templates/actors/Hero"});
    EXPECT_NE(o, nullptr) << (Lines().empty() ? "" : Lines().back());
    hero = o ? o->GetComponent<HeroActor>() : nullptr;
    for (int i = 0; i < 200 && hero && !(hero->IsAlive() && hero->_foot->OnGround()); ++i) Step();
  }
  float Y() const { return hero->Object().Position().y; }
  float Vy() const { return hero->Object().GetComponent<nw::Rigidbody2D>()->LinearVelocity().y; }
  /// Presses jump for one step; then steps until the hero is back on the ground, returning the apex.
  /// `second` presses again once the rise has slowed to that speed.
  float JumpApex(float secondAtVy = -1e9f) {
    const float start = Y();
    float apex = start;
    Key(SDL_SCANCODE_SPACE, true);
    Step();
    Key(SDL_SCANCODE_SPACE, false);
    bool second = false;
    for (int i = 0; i < 300; ++i) {
      Step();
      apex = std::max(apex, Y());
      if (!second && Vy() <= secondAtVy) {
        second = true;
        Key(SDL_SCANCODE_SPACE, true);
        Step();
        Key(SDL_SCANCODE_SPACE, false);
      }
      if (i > 5 && hero->_foot->OnGround() && Vy() <= 0.01f) break;
    }
    Step();  // the hero sees the landing in its next step
    return apex - start;
  }
  HeroActor* hero = nullptr;
};

TEST_F(TunedJump, OneJumpClearsOneRowAndTheDoubleJumpTwo) {
  ASSERT_TRUE(hero && hero->IsAlive()) << "the Born animation brings the hero to life";
  ASSERT_TRUE(hero->_foot->OnGround());
  const float single = JumpApex();
  EXPECT_GT(single, kRowSpacing + 0.1f) << "feet must clear the next row's surface";
  EXPECT_LT(single, 2 * kRowSpacing) << "one jump alone does not reach two rows up";
  const float twice = JumpApex(0.0f);  // second press at the top of the first jump
  RecordProperty("single_jump_apex", std::to_string(single));
  RecordProperty("double_jump_apex", std::to_string(twice));
  EXPECT_GT(twice, 2 * kRowSpacing + 0.1f);
  EXPECT_EQ(hero->JumpCounter(), 0) << "back on the ground";
}

}  // namespace

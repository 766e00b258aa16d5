// The stage's trigger zones: the screen wrap at the side edges and the secret path (its wall, passage,
// triggers and see-through cover), on the game's own secret-path template.
#include <gtest/gtest.h>

#include <set>

#include "StageFixture.h"
#include "actors/Actor.h"
#include "nw/core/GameObject.h"
#include "nw/core/World.h"
#include "nw/physics/BoxCollider2D.h"
#include "nw/physics/Physics.h"
#include "nw/physics/Rigidbody2D.h"
#include "nw/render/SpriteRenderer.h"
#include "stage/BoundaryZone.h"
#include "stage/SecretPath.h"
#include "stage/SecretPathTrigger.h"
#include "stage/SecretSpaceTrigger.h"

using namespace nightwick;

namespace {

TEST(ScreenWrap, MirrorPositionJustInsideTheOtherEdge) {
  const std::pair<float, float> cases[] = {
      {5.2f, -5.1f}, {-5.2f, 5.1f}, {3.01f, -2.91f}, {-3.01f, 2.91f}, {0.0f, 0.1f}};
  for (auto [x, want] : cases) EXPECT_NEAR(BoundaryZone::WrapX(x), want, 1e-6) << x;
}

/// Actors of a kind as templates (body collider on the actor's object, a foot sensor below it), and the
/// two edge zones of a 6-unit-wide stage.
struct Zones : stagetest::StageFixture {
  Zones() {
    // Gravity is off so an actor keeps the height a test gives it. The body box is 0.4 high and
    // raised by 0.2, which puts its lower edge at the actor's position. The foot sensor sits on a
    // child object, so the triggers can be offered the wrong collider of the right actor.
    for (const char* kind : {"HERO", "SHADOW"})
      Write(std::string("templates/") + kind + ".json", R"({"name": ")" + std::string(kind) + R"(",
        "components": [{"type": "Actor", "_actorType": ")" + kind +
                                                            R"("},
                       {"type": "Rigidbody2D", "_GravityScale": 0},
                       {"type": "BoxCollider2D", "_Size": [0.28, 0.4], "_Offset": [0, 0.2]}],
        "children": [{"name": "Foot", "components": [
          {"type": "BoxCollider2D", "_IsTrigger": true, "_Size": [0.24, 0.08]}]}]})");
    // Each zone is 1 wide, so its inner side is at 3.65 - 0.5 = 3.15. A body 0.28 wide touches it
    // once its centre reaches 3.15 - 0.14 = 3.01, is sent to -2.91, and then has its left side at
    // -3.05, still short of the other zone. A larger body or a zone nearer the centre could touch
    // the far zone on arrival and be sent straight back.
    for (float x : {-3.65f, 3.65f}) {
      nw::GameObject* zone = World().CreateObject(x < 0 ? "LeftEdge" : "RightEdge");
      zone->SetPosition({x, 0, 0});
      zone->AddComponent<nw::BoxCollider2D>()->SetSize({1, 24});
      zone->GetComponent<nw::BoxCollider2D>()->SetTrigger(true);
      zone->AddComponent<BoundaryZone>();
    }
  }
  nw::GameObject* Make(const char* kind, nw::Vec3 at, float vx) {
    nw::GameObject* o = engine->Instantiate(nw::TemplateRef{std::string("templates/") + kind});
    EXPECT_NE(o, nullptr) << (Warnings().empty() ? "" : Warnings().back());
    o->SetPosition(at);
    o->GetComponent<nw::Rigidbody2D>()->SetLinearVelocity({vx, 0});
    return o;
  }
};

TEST_F(Zones, TheHeroLeavingOneSideComesInAtTheOther) {
  nw::GameObject* hero = Make("HERO", {2.6f, 0.3f, 0}, 2);
  float last = hero->Position().x;
  int wraps = 0;
  for (int i = 0; i < 100; ++i) {  // two seconds at 2 units per second: one crossing
    Step();
    const float x = hero->Position().x;
    // The hero advances about 0.04 per step, so a fall of more than 1 between two steps can only
    // be a wrap.
    if (x < last - 1) {
      ++wraps;
      EXPECT_LT(x, -2.8f);
      EXPECT_GT(x, -3.0f) << "just inside the left edge, clear of the left zone";
    }
    last = x;
  }
  EXPECT_EQ(wraps, 1) << "no bouncing between the zones";
  EXPECT_NEAR(hero->Position().y, 0.3f, 1e-4);
  // The wrap comes after about 11 steps, which leaves some 89 steps, or 3.5 units of travel, from
  // about -2.9. That is enough to pass -0.5 but not to reach the right zone a second time.
  EXPECT_GT(hero->Position().x, -0.5f) << "kept moving right from the left edge";

  hero->GetComponent<nw::Rigidbody2D>()->SetLinearVelocity({-2, 0});
  hero->SetPosition({-2.6f, 0.3f, 0});
  // About 11 steps reach the left zone. The other 14 carry the hero some 0.56 back from the right
  // edge, so it should still be beyond 2.
  Step(25);
  EXPECT_GT(hero->Position().x, 2.0f) << "leaving left comes in at the right";
}

TEST_F(Zones, ShadowsAreNotWrapped) {
  nw::GameObject* shadow = Make("SHADOW", {2.6f, 0.3f, 0}, 2);
  // Forty steps cover 1.6 units, from 2.6 to about 4.2, well past the 3.01 where a hero would have
  // been wrapped.
  Step(40);
  EXPECT_GT(shadow->Position().x, 3.5f) << "a shadow replays recorded positions and may leave the screen";
}

/// The game's secret-path template with a hero and a shadow whose colliders the tests hand to the
/// triggers directly.
struct Secret : Zones {
  Secret() {
    // The real template is copied to the path that the reference below names, so a change to the
    // game's content is tested here too. The children are then looked up by name, and renaming one
    // of them in the template breaks this setup.
    Write("templates/stage/SecretPath.json",
          stagetest::ReadFile(stagetest::RepoContent() / "templates/stage/SecretPath.json"));
    root = engine->Instantiate(nw::TemplateRef{"templates/stage/SecretPath"});
    EXPECT_NE(root, nullptr) << (Warnings().empty() ? "" : Warnings().back());
    path = root->GetComponent<SecretPath>();
    outside = root->FindChild("KnockOutside")->GetComponent<SecretPathTrigger>();
    inside = root->FindChild("KnockInside")->GetComponent<SecretPathTrigger>();
    room = root->FindChild("Room")->GetComponent<SecretSpaceTrigger>();
    cover = path->_PathCover.Get();
    // A tint that is not white, so a cover that reset its colour instead of changing only alpha
    // would be noticed.
    cover->SetColor({0.8f, 0.7f, 0.6f, 1});
    hero = Make("HERO", {-1, 0, 0}, 0);
    shadow = Make("SHADOW", {-1, 1, 0}, 0);
    Step();  // the path resets when it starts
  }
  nw::Collider& Body(nw::GameObject* actor) { return *actor->GetComponent<nw::BoxCollider2D>(); }
  nw::Collider& Foot(nw::GameObject* actor) {
    return *actor->FindChild("Foot")->GetComponent<nw::BoxCollider2D>();
  }
  bool WallShown() const { return path->_CloseGroup->ActiveSelf(); }
  bool PassageShown() const { return path->_OpenGroup->ActiveSelf(); }

  nw::GameObject* root = nullptr;
  SecretPath* path = nullptr;
  SecretPathTrigger* outside = nullptr;
  SecretPathTrigger* inside = nullptr;
  SecretSpaceTrigger* room = nullptr;
  nw::SpriteRenderer* cover = nullptr;
  nw::GameObject* hero = nullptr;
  nw::GameObject* shadow = nullptr;
};

TEST_F(Secret, StartsClosedWithTheFirstTriggerAlwaysActiveAndTheOthersByChance) {
  EXPECT_FALSE(path->IsOpen());
  EXPECT_TRUE(path->HasOpenPath());
  EXPECT_TRUE(WallShown());
  EXPECT_FALSE(PassageShown());
  // Collects the states seen for the second trigger. Two entries mean that both active and
  // inactive turned up within the 40 resets.
  std::set<bool> secondActive;
  for (int i = 0; i < 40; ++i) {
    path->ResetPath();
    ASSERT_TRUE(outside->Object().ActiveSelf()) << "a reset path can always be opened";
    secondActive.insert(inside->Object().ActiveSelf());
  }
  EXPECT_EQ(secondActive.size(), 2u) << "the second trigger is active on some runs and not on others";
}

TEST_F(Secret, ThePassageJittersAroundItsPlaceOnEveryReset) {
  std::set<float> xs;
  for (int i = 0; i < 20; ++i) {
    const float before = path->_OpenGroup->LocalPosition().x;
    path->ResetPath();
    // Measured from where the previous reset left the passage, not from its place in the template,
    // so the bound of 0.1 applies to one reset at a time.
    const float shift = path->_OpenGroup->LocalPosition().x - before;
    EXPECT_LE(std::abs(shift), 0.1f + 1e-6f);
    xs.insert(shift);
  }
  EXPECT_GT(xs.size(), 10u);
}

TEST_F(Secret, SixOrSevenHeroEntriesOpenThePathAndNothingElseCounts) {
  std::set<int> needed;
  for (int run = 0; run < 30; ++run) {
    path->ResetPath();
    // The number of entries needed is drawn again by each reset, so it has to be read after
    // ResetPath.
    const int n = outside->OpenCondition();
    needed.insert(n);
    for (int i = 0; i < 3; ++i) {
      outside->OnTriggerBegin(Body(shadow));
      outside->OnTriggerBegin(Foot(hero));
    }
    EXPECT_EQ(outside->Counter(), 0) << "shadows and the hero's foot sensor do not count";
    // Starts at 1 to stop one entry short: with n = 6 this makes five entries, and the single call
    // after the check is the sixth.
    for (int i = 1; i < n; ++i) outside->OnTriggerBegin(Body(hero));
    ASSERT_FALSE(path->IsOpen()) << n - 1 << " entries of " << n;
    outside->OnTriggerBegin(Body(hero));
    ASSERT_TRUE(path->IsOpen());
    EXPECT_FALSE(WallShown());
    EXPECT_TRUE(PassageShown());
    outside->OnTriggerBegin(Body(hero));
    EXPECT_EQ(outside->Counter(), n) << "entries into an open path are ignored";
  }
  EXPECT_EQ(needed, (std::set<int>{6, 7}));
}

TEST_F(Secret, EachTriggerCountsItsOwnEntries) {
  path->ResetPath();
  // Five is below the smaller of the two possible thresholds, so neither trigger can open the path
  // whatever was drawn. A shared counter would have reached ten and opened it.
  for (int i = 0; i < 5; ++i) outside->OnTriggerBegin(Body(hero));
  for (int i = 0; i < 5; ++i) inside->OnTriggerBegin(Body(hero));
  EXPECT_FALSE(path->IsOpen()) << "five and five is not six at one place";
  // Opening and then closing by hand must bring the wall back and hide the passage again, without
  // a reset.
  path->Open(true);
  path->Open(false);
  EXPECT_TRUE(WallShown());
  EXPECT_FALSE(PassageShown());
}

TEST_F(Secret, TheCoverStaysSeeThroughWhileAShadowIsStillInside) {
  room->OnTriggerBegin(Body(hero));
  EXPECT_FLOAT_EQ(cover->GetColor().a, 0.5f);
  // Two actors are now inside. The cover may turn opaque only when the count is back at zero, not
  // at the first exit.
  room->OnTriggerBegin(Body(shadow));
  room->OnTriggerEnd(Body(hero));
  EXPECT_FLOAT_EQ(cover->GetColor().a, 0.5f) << "the shadow is still inside";
  EXPECT_EQ(room->Count(), 1);
  room->OnTriggerEnd(Body(shadow));
  EXPECT_FLOAT_EQ(cover->GetColor().a, 1.0f);
  const nw::Color c = cover->GetColor();
  // Alpha is set to 0 on both sides so that the comparison covers red, green and blue only.
  EXPECT_EQ(nw::Color(c.r, c.g, c.b, 0), nw::Color(0.8f, 0.7f, 0.6f, 0)) << "only alpha changes";

  room->OnTriggerBegin(Foot(hero));
  EXPECT_EQ(room->Count(), 0) << "a foot sensor is not the hero";
}

TEST_F(Secret, AShadowDestroyedInsideNoLongerHoldsTheCoverOpen) {
  room->OnTriggerBegin(Body(shadow));
  ASSERT_FLOAT_EQ(cover->GetColor().a, 0.5f);
  // No OnTriggerEnd is sent for the shadow, so the room has to drop it from the count by itself
  // within the next step.
  World().Destroy(shadow);
  Step();
  EXPECT_EQ(room->Count(), 0);
  EXPECT_FLOAT_EQ(cover->GetColor().a, 1.0f);
}

TEST_F(Secret, TheHeroWrappingInAtTheRightEdgeIsInsideTheHiddenRoom) {
  // Walking left off the screen on the ground line comes out in the room behind the cover.
  hero->SetPosition({-2.6f, -2.2f, 0});
  hero->GetComponent<nw::Rigidbody2D>()->SetLinearVelocity({-1.5f, 0});
  bool seeThrough = false;
  for (int i = 0; i < 40; ++i) {
    Step();
    // Remembers whether the cover was see-through on at least one step, as the hero starts outside
    // the room and enters it only after the wrap.
    seeThrough |= cover->GetColor().a < 1.0f;
  }
  EXPECT_TRUE(seeThrough);
  EXPECT_GT(hero->Position().x, 2.0f) << "the wall stops the hero at the room's entrance";
  // The second trigger is active by chance. When it is off, the added 1 satisfies the check; when
  // it is on, at least one real entry must have been counted.
  EXPECT_GT(inside->Counter() + (inside->Object().ActiveSelf() ? 0 : 1), 0)
      << "pushing against the wall from inside knocks on it (when that trigger is active)";
}

}  // namespace

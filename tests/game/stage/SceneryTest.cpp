// The camera (fit to the screen, follow, shake) and the scenery: parallax layers, drifting clouds,
// randomly placed decorations and drawing order by height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "StageFixture.h"
#include "nw/core/GameObject.h"
#include "nw/core/World.h"
#include "nw/render/Camera.h"
#include "nw/render/Renderer.h"
#include "nw/render/SpriteRenderer.h"
#include "stage/CameraControl.h"
#include "stage/Cloud.h"
#include "stage/SceneAutoOrder.h"
#include "stage/SceneDecoration.h"
#include "stage/StageControl.h"

using namespace nightwick;

namespace {

// A screen in pixels with the orthographic size and camera z expected on it. Both scale by the
// designed aspect over the screen's: for 1024x768 that is 1.775 / 1.3333 = 1.33125, giving 1.75 ×
// 1.33125 = 2.3297 and -10 × 1.33125 = -13.3125.
struct Fit {
  int width, height;
  float size, z;
};

class CameraFit : public stagetest::StageFixture, public ::testing::WithParamInterface<Fit> {};

TEST_P(CameraFit, TheDesignedWidthAlwaysShows) {
  const Fit& f = GetParam();
  // The renderer carries the screen size, so it is set up before the camera object goes active.
  AddRenderer(f.width, f.height);
  nw::GameObject* o = World().CreateObject("Camera");
  o->SetActive(false);
  o->SetPosition({0, 0, -10});
  auto* camera = o->AddComponent<nw::Camera>();
  o->AddComponent<CameraControl>();
  o->SetActive(true);
  Frames(1);
  EXPECT_NEAR(camera->OrthographicSize(), f.size, 0.005f);
  EXPECT_NEAR(o->LocalPosition().z, f.z, 0.005f);
  // The orthographic size is half the visible height, hence the factor 2. The designed width comes
  // to 2 × 1.75 × 1.775 = 6.2125 units.
  const float visibleWidth = 2 * camera->OrthographicSize() * camera->Aspect();
  EXPECT_NEAR(visibleWidth, 2 * 1.75f * 1136.0f / 640.0f, 0.01f) << "the same world width on every screen";
  bool logged = false;
  for (auto& [level, text] : log)
    logged |= text == "Screen: " + std::to_string(f.width) + " x " + std::to_string(f.height);
  EXPECT_TRUE(logged);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraFit,
                         ::testing::Values(Fit{1136, 640, 1.75f, -10.0f},       // the designed screen
                                           Fit{1024, 768, 2.3297f, -13.3125f},  // 4:3 shows more height
                                           Fit{1280, 960, 2.3297f, -13.3125f},  // only the ratio counts
                                           Fit{1600, 720, 1.3978f, -7.9875f}),  // wider shows less
                         [](const ::testing::TestParamInfo<Fit>& tp) {
                           // Test names may hold only letters, digits and underscores, so the size
                           // is joined with a plain x, as in 1024x768.
                           return std::to_string(tp.param.width) + "x" + std::to_string(tp.param.height);
                         });

/// A camera following a plain target that starts at height 0.5.
struct Follow : stagetest::StageFixture {
  // The target is set before the camera goes active, so following begins from its height of 0.5.
  // The 40 frames let the soft movement settle, and every test starts with the camera at rest at
  // -0.7.
  Follow() {
    target = World().CreateObject("Target");
    target->SetPosition({0, 0.5f, 0});
    cam = World().CreateObject("Camera");
    cam->SetActive(false);
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<nw::Camera>();
    control = cam->AddComponent<CameraControl>();
    control->_focusTarget = target;
    cam->SetActive(true);
    Frames(40);
  }
  float Y() const { return cam->Position().y; }
  nw::GameObject* target = nullptr;
  nw::GameObject* cam = nullptr;
  CameraControl* control = nullptr;
};

TEST_F(Follow, RisesAlmostFullyAndHardlyDrops) {
  EXPECT_NEAR(Y(), -0.7f, 1e-3) << "at rest the camera sits 0.7 below the target's start";
  struct Case {
    float dy, camera;
  };
  // Measured from the rest height -0.7, a rise is followed by 0.85 of its size and a drop by 0.1:
  // 2 up gives -0.7 + 1.7 = 1.0, and 2 down gives -0.7 - 0.2 = -0.9. Each dy counts from the
  // target's start, not from the previous case.
  for (const Case c : {Case{2, 1.0f}, Case{-2, -0.9f}, Case{0.5f, -0.275f}, Case{0, -0.7f}}) {
    target->SetPosition({0, 0.5f + c.dy, 0});
    Frames(40);
    EXPECT_NEAR(Y(), c.camera, 1e-3) << "target " << c.dy << " from its start";
  }
}

TEST_F(Follow, MovesSoftlyTowardsTheTarget) {
  // Two units above the start, so the camera's final height is 1.0. After one frame it must have
  // left -0.7 and still be below 0.5.
  target->SetPosition({0, 2.5f, 0});
  Frames(1);
  EXPECT_GT(Y(), -0.7f);
  EXPECT_LT(Y(), 1.0f - 0.5f) << "one frame covers only part of the way";
  // The camera is pushed sideways in the middle of its movement. A follow that wrote a whole
  // stored position would pull x back to 0.
  cam->SetPosition({0.3f, Y(), -10});
  Frames(40);
  EXPECT_FLOAT_EQ(cam->Position().x, 0.3f) << "only the height follows";
}

TEST_F(Follow, AShakeMovesTheCameraAndReturnsIt) {
  // The amplitude is the strength times the argument, 2 × 0.25 = 0.5, which is the upper limit
  // checked below.
  control->_shakeStrength = 2;
  control->ShakeCamera(0.25f);  // amplitude 0.5
  float furthest = 0;
  // The largest distance from the rest height over several frames is kept, because a single frame
  // may catch the shake near its middle.
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    furthest = std::max(furthest, std::abs(Y() + 0.7f));
  }
  EXPECT_GT(furthest, 0.05f) << "the follow tween must not cancel the shake";
  EXPECT_LE(furthest, 0.5f + 1e-4f);
  Frames(20);
  EXPECT_NEAR(Y(), -0.7f, 1e-3);
  target->SetPosition({0, 2.5f, 0});
  Frames(40);
  EXPECT_NEAR(Y(), 1.0f, 1e-3) << "following goes on after the shake";
}

TEST_F(Follow, EveryShakeInTurnHoldsTheFollowOff) {
  control->_shakeStrength = 1;
  // Each height differs from the one the camera has just settled on, so a follow that leaked into
  // a shake would pull it up to 1.7 units away, far beyond the 0.04 allowed.
  const float heights[] = {2.5f, 0.5f, 2.5f};  // the target's height while each shake runs
  float rest = -0.7f;
  for (float h : heights) {
    // The shake starts before the target moves. In the other order the follow could already be
    // under way when the shake begins.
    control->ShakeCamera(0.04f);  // amplitude 0.04
    target->SetPosition({0, h, 0});
    for (int i = 0; i < 4; ++i) {  // well within the shake's 0.1 s
      Frames(1);
      EXPECT_NEAR(Y(), rest, 0.04f + 1e-4f) << "target at " << h << ": no following while shaking";
    }
    Frames(40);
    // FollowY takes the target's height relative to its start of 0.5. The result is also the
    // height around which the next shake must stay.
    rest = CameraControl::FollowY(h - 0.5f);
    EXPECT_NEAR(Y(), rest, 1e-3) << "following again after the shake, target at " << h;
  }
}

TEST_F(Follow, ATargetThatGoesAwayIsLetGo) {
  World().Destroy(target);
  Frames(5);  // no target, no hero: the camera stays
  EXPECT_NEAR(Y(), -0.7f, 1e-3);
}

/// A theme with four layers (the first never moves) following a target whose base line is 1.
struct Parallax : stagetest::StageFixture {
  // The target starts on the base line, so the first frame leaves each layer at its origin. The
  // origins differ in x and y from layer to layer, which shows up a layer that is given another's
  // position.
  Parallax() {
    target = World().CreateObject("Target");
    target->SetPosition({0, 1, 0});
    nw::GameObject* root = World().CreateObject("Theme");
    root->SetActive(false);
    stage = root->AddComponent<StageControl>();
    for (int i = 0; i < 4; ++i) {
      nw::GameObject* layer = World().CreateObject("Layer" + std::to_string(i), root);
      layer->SetPosition({0.5f * static_cast<float>(i), -1.0f * static_cast<float>(i), 3});
      stage->_Layers.emplace_back(layer);
    }
    stage->_focusTarget = target;
    stage->_BaseLine = 1;
    stage->_StartLayerIndex = 1;
    root->SetActive(true);
    Frames(1);
  }
  float Offset(int i) const {
    // Layer i was placed at y = -i, so adding i back leaves only its shift.
    return stage->_Layers[static_cast<size_t>(i)]->Position().y + static_cast<float>(i);
  }
  nw::GameObject* target = nullptr;
  StageControl* stage = nullptr;
};

TEST_F(Parallax, LayersShiftAgainstTheTargetHeightTheNearerOnesMore) {
  struct Case {
    float targetY;
    float offsets[4];
  };
  // For layer 3 with the target at 3, the shift is -0.1 × 2 × 1.6 = -0.32. The target jumps from 3
  // straight to 0 in the last case, so shifts must be computed from the origins and not added up
  // over frames.
  const Case cases[] = {
      {1, {0, 0, 0, 0}},                 // on the base line every layer is at its origin
      {3, {0, -0.24f, -0.28f, -0.32f}},  // 2 above: the layers sink, 0.1 × 2 × (1 + 0.2 i)
      {0, {0, 0.12f, 0.14f, 0.16f}},     // 1 below: they rise
  };
  for (const Case& c : cases) {
    target->SetPosition({0, c.targetY, 0});
    // One frame has to be enough: the layers take their full shift at once, unlike the camera's
    // soft follow.
    Frames(1);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(Offset(i), c.offsets[i], 1e-5) << "layer " << i << ", target at " << c.targetY;
      EXPECT_FLOAT_EQ(stage->_Layers[static_cast<size_t>(i)]->Position().x, 0.5f * static_cast<float>(i));
      EXPECT_FLOAT_EQ(stage->_Layers[static_cast<size_t>(i)]->Position().z, 3);
    }
  }
}

TEST_F(Parallax, LayersStayWhereTheyAreOnceTheTargetIsGoneAndNoHeroTakesOver) {
  target->SetPosition({0, 3, 0});
  Frames(1);
  // Taken while the layer is shifted by -0.28, so a return to its origin after the target is gone
  // would be noticed.
  const float before = Offset(2);
  World().Destroy(target);
  Frames(3);
  EXPECT_FLOAT_EQ(Offset(2), before);
  // The reference to the destroyed target must read as empty, not keep pointing at it.
  EXPECT_FALSE(stage->_focusTarget);
}

struct Clouds : stagetest::StageFixture {
  /// Clouds at world `x` without jitter, drawn with their own speeds and directions, under `parent` if
  /// given.
  std::vector<Cloud*> Make(int n, float x, nw::GameObject* parent = nullptr) {
    // The fields are set while the cloud is inactive, so its first activation already sees them.
    // One frame runs before returning, and callers read speed and direction after it.
    std::vector<Cloud*> out;
    for (int i = 0; i < n; ++i) {
      nw::GameObject* o = World().CreateObject("Cloud", parent);
      o->SetActive(false);
      o->SetPosition({x, 1, 0});
      auto* c = o->AddComponent<Cloud>();
      c->_StartPositionSeed = {0, 0};
      c->_XSpeed = 1;
      o->SetActive(true);
      out.push_back(c);
    }
    Frames(1);
    return out;
  }
};

TEST_F(Clouds, ACloudCrossingTheBoundaryTurnsBack) {
  // The start is 0.1 short of the boundary at 6, so even the slowest cloud, at 0.8 units a second,
  // reaches it in 0.125 s.
  std::vector<Cloud*> clouds = Make(8, 5.9f);
  int rightwards = 0;
  for (Cloud* c : clouds) {
    EXPECT_GE(c->Speed(), 0.8f - 1e-5f);
    EXPECT_LE(c->Speed(), 1.2f + 1e-5f);
    rightwards += c->Direction() > 0;
  }
  // At least one cloud must be heading right, or nothing would cross the boundary and the checks
  // below would pass without any turn.
  ASSERT_GT(rightwards, 0);
  ASSERT_LT(rightwards, 8) << "directions are drawn";
  Frames(60);
  for (Cloud* c : clouds) {
    EXPECT_LT(c->Direction(), 0) << "every cloud heads back left";
    EXPECT_LT(c->Object().Position().x, 6.0f);
  }
}

TEST_F(Clouds, TheBoundaryIsInTheWorldWhereverTheCloudsHang) {
  struct Case {
    const char* what;
    nw::Vec3 at, scale;
  };
  // World x 5.9 is local 1.9 under the shifted parent and local 2.95 under the scaled one. A
  // boundary compared with the local x would let these clouds drift far past 6 in the world.
  for (const Case& c : {Case{"shifted", {4, 0, 0}, {1, 1, 1}}, Case{"scaled", {0, 0, 0}, {2, 2, 1}}}) {
    nw::GameObject* parent = World().CreateObject(c.what);
    parent->SetPosition(c.at);
    parent->SetLocalScale(c.scale);
    std::vector<Cloud*> clouds = Make(8, 5.9f, parent);
    // Fewer than 8 clouds going left means that at least one is on its way to the boundary.
    ASSERT_LT(std::count_if(clouds.begin(), clouds.end(), [](Cloud* k) { return k->Direction() < 0; }), 8);
    Frames(60);
    for (Cloud* k : clouds) {
      EXPECT_LT(k->Direction(), 0) << c.what << ": every cloud heads back left";
      EXPECT_LT(k->Object().Position().x, 6.0f) << c.what;
    }
  }
}

TEST_F(Clouds, CloudsStandStillWhileGameTimeStops) {
  std::vector<Cloud*> clouds = Make(1, 0);
  engine->GetTime().SetTimeScale(0);
  const float x = clouds[0]->Object().Position().x;
  Frames(30);
  EXPECT_FLOAT_EQ(clouds[0]->Object().Position().x, x);
  // The same cloud must move once time runs again, which proves that the stopped time held it and
  // not a missing speed.
  engine->GetTime().SetTimeScale(1);
  Frames(30);
  EXPECT_NE(clouds[0]->Object().Position().x, x);
}

struct Decorations : stagetest::StageFixture {
  // Returned inactive, so the caller can add the component under test and set its fields before
  // activating the object.
  nw::GameObject* Make(nw::Vec3 at) {
    nw::GameObject* o = World().CreateObject("Deco");
    o->SetActive(false);
    o->SetPosition(at);
    o->AddComponent<nw::SpriteRenderer>();
    return o;
  }
};

TEST_F(Decorations, HiddenOnlyBelowTheUndergroundHeight) {
  // The heights -1.5 and -1.37 lie close on either side of the limit, which pins it to the gap
  // between them.
  const std::pair<float, bool> cases[] = {{-1.5f, false}, {-1.37f, true}, {0.2f, true}};
  std::vector<nw::GameObject*> made;
  for (auto [y, shown] : cases) {
    nw::GameObject* o = Make({0, y, 0});
    o->AddComponent<SceneDecoration>()->_HideInUnderground = true;
    o->SetActive(true);
    made.push_back(o);
  }
  // Lower than every piece above but without the flag, so height alone must not hide it.
  nw::GameObject* keep = Make({0, -3, 0});
  keep->AddComponent<SceneDecoration>();  // not asked to hide
  keep->SetActive(true);
  Frames(1);
  for (size_t i = 0; i < made.size(); ++i)
    EXPECT_EQ(made[i]->ActiveSelf(), cases[i].second) << cases[i].first;
  EXPECT_TRUE(keep->ActiveSelf());
}

TEST_F(Decorations, RandomPlacesStayInTheirRanges) {
  std::vector<float> xs;
  for (int i = 0; i < 30; ++i) {
    nw::GameObject* o = Make({0.5f, -2.25f, 1});
    auto* d = o->AddComponent<SceneDecoration>();
    d->_RandomX = true;
    // The y range is wide on purpose: if y were drawn as well, it would hardly ever land on -2.25
    // again, and the check below would fail.
    d->_RandomPositionMin = {-2.8f, -9};
    d->_RandomPositionMax = {1.2f, 9};
    o->SetActive(true);
    Frames(1);
    const nw::Vec3 p = o->LocalPosition();
    ASSERT_GE(p.x, -2.8f);
    ASSERT_LE(p.x, 1.2f);
    ASSERT_FLOAT_EQ(p.y, -2.25f) << "y is drawn only with _RandomY";
    ASSERT_FLOAT_EQ(p.z, 1);
    xs.push_back(p.x);
  }
  std::sort(xs.begin(), xs.end());
  // The range is 4 units wide and 30 places are drawn, so a spread of 2 or less would mean that
  // the places are hardly random.
  EXPECT_GT(xs.back() - xs.front(), 2.0f);
}

TEST_F(Decorations, LowerPiecesDrawInFront) {
  // The expected orders are -100 minus ten times y, with the fraction cut off towards zero: y 1.26
  // gives 12.6, cut to 12, so -112; y -2.25 gives -22.5, cut to -22, so -78.
  const std::pair<float, int> cases[] = {{1.26f, -112}, {-0.5f, -95}, {0, -100}, {-2.25f, -78}};
  std::vector<nw::SpriteRenderer*> sprites;
  for (auto [y, order] : cases) {
    nw::GameObject* o = Make({0, y, 0});
    o->AddComponent<SceneAutoOrder>();
    o->SetActive(true);
    sprites.push_back(o->GetComponent<nw::SpriteRenderer>());
  }
  // A decoration that moves itself is ordered by where it ends up.
  nw::GameObject* moved = Make({0, 0, 0});
  auto* d = moved->AddComponent<SceneDecoration>();
  d->_RandomY = true;
  // With equal limits the random draw can only give y = 1.5. The order must then be -100 - 15 =
  // -115; the height the piece was created at, 0, would give -100.
  d->_RandomPositionMin = d->_RandomPositionMax = {0, 1.5f};
  moved->AddComponent<SceneAutoOrder>();
  moved->SetActive(true);
  Frames(1);
  for (size_t i = 0; i < sprites.size(); ++i)
    EXPECT_EQ(sprites[i]->SortingOrder(), cases[i].second) << cases[i].first;
  EXPECT_EQ(moved->GetComponent<nw::SpriteRenderer>()->SortingOrder(), -115);
}

}  // namespace

/*
 * Checks how sprite components reach the screen: their order, tint, transform, outline and bounds,
 * and which camera shows them. Most tests build a small scene with the fixture's helpers and read
 * colours at world points through Probe, which makes a fresh capture on each call, so a changed
 * property shows in the next probe. Probe uses the main camera without a null check, so a camera
 * must exist first. One world unit is about 183 screen pixels, with y upwards.
 */
#include <nlohmann/json.hpp>

#include "RenderFixture.h"

using namespace rendertest;
using nw::Color;
using nw::Vec2;
using nw::Vec3;

// Red at x = 0 and green at x = 0.5 overlap on [0, 0.5]; the probe at 0.25 sees whichever is in front.
struct OrderCase {
  const char* what;
  // The queue is compared first, then the sorting order, then registration; the higher or later
  // one is in front. Red at 2000 and 100 against green at 3000 and -100 is settled by 2000 < 3000,
  // so green covers red.
  int redQueue, redOrder, greenQueue, greenOrder;
  bool redFirst;  // red registered before green
  nw::Rgb8 overlap;
};

// The descriptions hold spaces and colons, so they are printed with the parameter and not used as
// test names.
void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.what;
}

class SpriteOrder : public RenderTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SpriteOrder, FrontSpriteCoversTheOverlap) {
  const OrderCase& c = GetParam();
  MakeCamera();
  if (c.redFirst) {
    MakeSprite("red", {0, 0, 0}, c.redOrder, c.redQueue);
    MakeSprite("green", {0.5f, 0, 0}, c.greenOrder, c.greenQueue);
  } else {
    MakeSprite("green", {0.5f, 0, 0}, c.greenOrder, c.greenQueue);
    MakeSprite("red", {0, 0, 0}, c.redOrder, c.redQueue);
  }
  // One capture serves all four probes below, where Probe would draw the scene again for each.
  const nw::Image shot = renderer->CaptureScreen();
  const nw::Camera& cam = *renderer->MainCamera();
  auto at = [&](float x, float y) {
    const Vec2 p = cam.WorldToScreen({x, y, 0});
    return shot.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  EXPECT_EQ(at(0.25f, 0), c.overlap) << c.what;
  // Red spans -0.5 to 0.5 and green 0 to 1, so this point and the next each lie in one sprite
  // only. They prove that both were drawn, and that the overlap's colour comes from the order and
  // not from a missing sprite.
  EXPECT_EQ(at(-0.25f, 0.3f), kRed) << c.what;
  EXPECT_EQ(at(0.75f, -0.3f), kGreen) << c.what;
  EXPECT_EQ(at(2.0f, 0), kBlack) << c.what;
}

// The last two cases share their keys and differ only in registration, which must swap the winner.
// With -5 against -20, comparing by magnitude would wrongly put green in front.
INSTANTIATE_TEST_SUITE_P(
    Orders, SpriteOrder,
    ::testing::Values(OrderCase{"higher sorting order in front", 3000, 1, 3000, 0, false, kRed},
                      OrderCase{"sorting order beats registration", 3000, 0, 3000, 1, false, kGreen},
                      OrderCase{"negative orders compare as numbers", 3000, -5, 3000, -20, true, kRed},
                      OrderCase{"render queue beats sorting order", 2000, 100, 3000, -100, true, kGreen},
                      OrderCase{"lower queue behind even when registered last", 3000, 0, 2000, 0, true, kRed},
                      OrderCase{"equal keys: later registered in front", 3000, 4, 3000, 4, true, kGreen},
                      OrderCase{"equal keys, other registration order", 3000, 4, 3000, 4, false, kRed}));

TEST_F(RenderTest, TintAndAlphaMultiplyTheSprite) {
  MakeCamera();
  auto* s = MakeSprite("white", {0, 0, 0});
  s->SetColor({1, 0.5f, 0, 1});
  const nw::Rgb8 orange = Probe({0, 0});
  EXPECT_EQ(orange.r, 255);
  EXPECT_NEAR(orange.g, 128, 1);
  EXPECT_EQ(orange.b, 0);
  s->SetColor({0, 0, 1, 0.5f});  // half blue over the black background
  const nw::Rgb8 half = Probe({0, 0});
  EXPECT_EQ(half.r, 0);
  // 255 * 0.5 over black is 127.5; the tolerance leaves room for rounding in both the tint and the
  // blend.
  EXPECT_NEAR(half.b, 128, 2);
  s->SetColor({1, 1, 1, 0});
  EXPECT_EQ(Probe({0, 0}), kBlack);
}

TEST_F(RenderTest, PivotScaleMirrorAndRotationFollowTheTransform) {
  MakeCamera();
  // Pivot at the bottom-left: the square lies up and to the right of its position.
  MakeSprite("corner", {0, 0, 0});
  EXPECT_EQ(Probe({0.5f, 0.5f}), kWhite);
  EXPECT_EQ(Probe({-0.3f, -0.3f}), kBlack);

  // Rebuilding the engine drops the old scene with its camera and sprites, so a new camera is
  // needed and earlier pointers are dead.
  Make({});
  MakeCamera();
  auto* halves = MakeSprite("halves", {0, 0, 0});  // red left, blue right
  EXPECT_EQ(Probe({-0.25f, 0}), kRed);
  EXPECT_EQ(Probe({0.25f, 0}), kBlue);
  halves->SetFlipX(true);
  EXPECT_EQ(Probe({-0.25f, 0}), kBlue);
  halves->SetFlipX(false);
  halves->Object().SetLocalScale({-1, 1, 1});  // facing left mirrors too
  EXPECT_EQ(Probe({-0.25f, 0}), kBlue);
  halves->SetFlipX(true);  // and both together cancel out
  EXPECT_EQ(Probe({-0.25f, 0}), kRed);
  halves->SetFlipX(false);
  halves->Object().SetLocalScale({2, 2, 1});
  // At scale 2 the sprite reaches one unit from its centre; unscaled it would end at 0.5 and this
  // probe would be black.
  EXPECT_EQ(Probe({-0.9f, 0.9f}), kRed);
  EXPECT_EQ(Probe({0.9f, -0.9f}), kBlue);
  halves->Object().SetLocalScale({1, 1, 1});
  halves->Object().SetLocalRotation(90);  // counter-clockwise: the left half goes to the bottom
  EXPECT_EQ(Probe({0, -0.25f}), kRed);
  EXPECT_EQ(Probe({0, 0.25f}), kBlue);
}

TEST_F(RenderTest, PerSpritePixelDensityAndParentTransform) {
  MakeCamera();
  auto* parent = World().CreateObject("Parent");
  parent->SetPosition({1, 0, 0});
  parent->SetLocalScale({0.5f, 0.5f, 1});
  auto* s = MakeSprite("big", {0, 0, 0});  // 16 px at 8 px a unit: two units wide
  s->Object().SetParent(parent, false);
  // The sprite is 2 * 0.5 = 1 unit wide and spans 0.5 to 1.5. Without its own pixel density it
  // would end at 1.25 and miss the probe at 1.45; without the parent's scale it would reach 2 and
  // cover the one at 1.6.
  s->Object().SetLocalPosition({0, 0, 0});
  // Half of two units around x = 1.
  EXPECT_EQ(Probe({1.45f, 0}), kRed);
  EXPECT_EQ(Probe({0.55f, 0}), kRed);
  EXPECT_EQ(Probe({1.6f, 0}), kBlack);
}

TEST_F(RenderTest, OnlyActiveEnabledSpritesDrawAndDestroyedOnesLeave) {
  MakeCamera();
  auto* s = MakeSprite("red", {0, 0, 0});
  EXPECT_EQ(renderer->SpriteCount(), 1u);
  s->SetEnabled(false);
  EXPECT_EQ(Probe({0, 0}), kBlack);
  EXPECT_EQ(renderer->SpriteCount(), 0u);
  s->SetEnabled(true);
  EXPECT_EQ(Probe({0, 0}), kRed);
  s->Object().SetActive(false);
  EXPECT_EQ(Probe({0, 0}), kBlack);
  s->Object().SetActive(true);
  World().Destroy(&s->Object());
  // The object must be gone once this frame has run, so s is not used from here on.
  engine->Frame(1.0 / 60);
  EXPECT_EQ(renderer->SpriteCount(), 0u);
  EXPECT_EQ(Probe({0, 0}), kBlack);
}

TEST_F(RenderTest, SpriteNameIsResolvedWhenEnabledFromContent) {
  MakeCamera();
  const nw::Json objects = nw::Json::parse(R"([{"name": "Coin", "position": [0, 0, 0],
      "components": [{"type": "SpriteRenderer", "_Sprite": "blue", "_SortingOrder": 7, "_FlipX": true,
                      "_Color": [1, 1, 1, 1]}]}])");
  std::vector<nw::GameObject*> roots;
  std::string error;
  ASSERT_TRUE(engine->Loader().BuildObjects("inline", objects, roots, error)) << error;
  ASSERT_EQ(roots.size(), 1u);
  World().Adopt(roots[0]);
  auto* sr = roots[0]->GetComponent<nw::SpriteRenderer>();
  ASSERT_NE(sr->GetSprite(), nullptr);
  EXPECT_EQ(sr->GetSprite()->name, "blue");
  EXPECT_EQ(sr->SortingOrder(), 7);
  EXPECT_TRUE(sr->FlipX());
  EXPECT_EQ(Probe({0, 0}), kBlue);
  // Copies made from it resolve their own sprite too.
  auto* copy = World().Instantiate(*roots[0]);
  // Equal pointers: both components refer to one and the same Sprite.
  EXPECT_EQ(copy->GetComponent<nw::SpriteRenderer>()->GetSprite(), sr->GetSprite());
}

TEST_F(RenderTest, UnknownSpriteNameDrawsNothing) {
  MakeCamera();
  auto* s = MakeSprite("no_such_sprite", {0, 0, 0});
  EXPECT_EQ(s->GetSprite(), nullptr);
  EXPECT_EQ(s->_Sprite, "no_such_sprite");
  EXPECT_EQ(Probe({0, 0}), kBlack);
  s->SetSprite(renderer->FindSprite("green"));
  // Setting a sprite by pointer also rewrites the stored name, so the two agree.
  EXPECT_EQ(s->_Sprite, "green");
  EXPECT_EQ(Probe({0, 0}), kGreen);
  s->SetSprite(nullptr);
  EXPECT_EQ(Probe({0, 0}), kBlack);
}

TEST_F(RenderTest, FirstEnabledCameraDrawsWithItsBackground) {
  EXPECT_EQ(renderer->CaptureScreen().At(5, 5), kBlack);  // no camera: black
  auto* a = MakeCamera({0, 0, -10}, {0, 0, 1, 1});
  auto* b = MakeCamera({5, 0, -10}, {0, 1, 0, 1});
  // Camera a sees about 3.1 units to either side of x = 0, so this sprite shows only through b,
  // which is centred on it.
  MakeSprite("red", {5, 0, 0});
  EXPECT_EQ(renderer->MainCamera(), a);
  EXPECT_EQ(renderer->CaptureScreen().At(568, 320), kBlue);
  a->SetEnabled(false);
  EXPECT_EQ(renderer->MainCamera(), b);
  const nw::Image shot = renderer->CaptureScreen();
  EXPECT_EQ(shot.At(568, 320), kRed);
  EXPECT_EQ(shot.At(5, 5), kGreen);
}

TEST_F(RenderTest, OutlinePropertyDrawsAColouredRim) {
  MakeCamera();
  auto* s = MakeSprite("red", {0, 0, 0});
  // 1 world unit = 16 texture pixels; a 2-pixel rim reaches 0.125 units past the edge.
  const Vec2 justOutside{0.56f, 0};
  EXPECT_EQ(Probe(justOutside), kBlack);
  s->SetFloatProperty("_Outline", 1);
  s->SetColorProperty("_OutlineColor", {0, 1, 0, 1});
  s->SetFloatProperty("_OutlineSize", 2);
  // The edge is at 0.5 and the rim ends at 0.625, so 0.56 falls inside the rim.
  EXPECT_EQ(Probe(justOutside), kGreen);
  EXPECT_EQ(Probe({0, 0}), kRed);
  s->SetFloatProperty("_Outline", 0);
  EXPECT_EQ(Probe(justOutside), kBlack);
  EXPECT_FLOAT_EQ(s->GetFloatProperty("_OutlineSize"), 2);
}

TEST_F(RenderTest, WorldBoundsCoverTheDrawnSprite) {
  auto* s = MakeSprite("corner", {1, 2, 0});
  s->Object().SetLocalScale({-2, 1, 1});
  const nw::Rect b = s->WorldBounds();
  // The pivot is the left edge, so a scale of -2 stretches the sprite from x = 1 back to -1. The
  // bounds still start at the smaller x and keep a positive width.
  EXPECT_FLOAT_EQ(b.x, -1);
  EXPECT_FLOAT_EQ(b.y, 2);
  EXPECT_FLOAT_EQ(b.w, 2);
  EXPECT_FLOAT_EQ(b.h, 1);
  s->SetSprite(nullptr);
  EXPECT_EQ(s->WorldBounds(), nw::Rect{});
}

/*
 * Checks the layout arithmetic that turns anchors, pivot, size delta and position into a rectangle
 * in screen pixels. A table of cases covers single rectangles directly under a canvas; the other
 * tests cover nesting, scaling, the canvas's reference resolution and native sprite size.
 * Rectangles are read straight after the setters with no frame in between, so layout must answer
 * for the current values. Inputs have y pointing up, while the expected rectangles count y down
 * from the top-left corner.
 */
#include "UiFixture.h"

using namespace uitest;
using nw::ui::RectTransform;

namespace {

// Anchors are fractions of the parent, with (0, 0) at its lower left, and the pivot is a fraction
// of the rectangle itself. The size delta is added to the span between the anchors, so a negative
// one makes insets.
struct AnchorCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
  Rect screen;  // expected, top-left pixels
};

class AnchorMath : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorMath, ScreenRectFollowsAnchorsPivotAndPosition) {
  const AnchorCase& c = GetParam();
  auto* canvas = MakeCanvas();
  auto* o = World().CreateObject("Box", canvas);
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetAnchors(c.anchorMin, c.anchorMax);
  rt->SetPivot(c.pivot);
  rt->SetSizeDelta(c.sizeDelta);
  rt->SetAnchoredPosition(c.position);
  EXPECT_EQ(rt->ScreenRect(), c.screen) << c.what;
}

// The last case traced: anchors 0.25 to 0.75 of 1136 span x 284 to 852, so the width is 568, and
// the height is 640 - 40 = 600. The pivot is the lower-left corner, placed at 284 + 8 = 292 and 20
// above the bottom, so the top edge is at 640 - 20 - 600 = 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorMath,
    ::testing::Values(
        AnchorCase{"centred point anchor",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {100, 50},
                   {0, 0},
                   {518, 295, 100, 50}},
        AnchorCase{
            "top-left corner, y up", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {10, -20}, {10, 20, 200, 100}},
        AnchorCase{
            "stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {20, 10, 1096, 620}},
        AnchorCase{
            "bottom bar stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 0}, {0, 560, 1136, 80}},
        AnchorCase{
            "bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {100, 100}, {-10, 10}, {1026, 530, 100, 100}},
        AnchorCase{"pivot at lower-left moves the rect",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {100, 50},
                   {0, 100},
                   {568, 170, 100, 50}},
        AnchorCase{"stretched anchors with a pivot and an offset",
                   {0.25f, 0},
                   {0.75f, 1},
                   {0, 0},
                   {0, -40},
                   {8, 20},
                   {292, 20, 568, 600}}));

TEST_F(UiTest, ChildrenFollowTheirParentsRectAndScale) {
  auto* canvas = MakeCanvas();
  auto* panel = Place(canvas, "Panel", {100, 100, 400, 200});
  auto* fill = World().CreateObject("Fill", panel);
  auto* fillRt = fill->AddComponent<RectTransform>();
  fillRt->SetAnchors({0, 0}, {1, 1});
  fillRt->SetSizeDelta({0, 0});
  auto* dot = World().CreateObject("Dot", panel);
  auto* dotRt = dot->AddComponent<RectTransform>();
  // Anchors and pivot stay at their defaults, which centre the dot on the panel: (300, 200) less
  // half of 10 gives (295, 195).
  dotRt->SetSizeDelta({10, 10});
  auto* plain = World().CreateObject("NoRectTransform", panel);  // stretches over its parent

  EXPECT_EQ(fillRt->ScreenRect(), (Rect{100, 100, 400, 200}));
  EXPECT_EQ(dotRt->ScreenRect(), (Rect{295, 195, 10, 10}));
  EXPECT_EQ(RectTransform::FrameOf(*plain)->ScreenRect(), (Rect{100, 100, 400, 200}));

  // Scaling the panel (about its top-left pivot) scales everything below it; moving it moves them.
  panel->SetLocalScale({2, 2, 1});
  EXPECT_EQ(fillRt->ScreenRect(), (Rect{100, 100, 800, 400}));
  // The panel now spans 800 x 400 from (100, 100), so its centre is (500, 300), and the doubled
  // dot starts 10 before that.
  EXPECT_EQ(dotRt->ScreenRect(), (Rect{490, 290, 20, 20}));
  // Place anchors the panel at its parent's top-left corner, so position zero moves it there and
  // everything below it shifts by 100 each way.
  panel->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
  EXPECT_EQ(dotRt->ScreenRect(), (Rect{390, 190, 20, 20}));

  // Outside a canvas there is no screen rectangle.
  auto* loose = World().CreateObject("Loose");
  // Frame returns an optional, which callers must check before use when an object may not be under
  // a canvas.
  EXPECT_FALSE(loose->AddComponent<RectTransform>()->Frame().has_value());
}

TEST_F(UiTest, CanvasScalesTheReferenceResolutionToTheScreen) {
  auto* canvas = MakeCanvas();
  auto* c = canvas->GetComponent<nw::ui::Canvas>();
  c->_ReferenceResolution = {568, 320};  // half the designed screen: every unit is two pixels
  auto* box = Place(canvas, "Box", {10, 10, 50, 20});
  // 1136 / 568 and 640 / 320 both give 2, so width and height agree on the factor.
  EXPECT_FLOAT_EQ(c->ScaleFactor(), 2);
  EXPECT_EQ(box->GetComponent<RectTransform>()->ScreenRect(), (Rect{20, 20, 100, 40}));
}

TEST_F(UiTest, NativeSizeTakesTheSpritePixelsEvenWithStretchedAnchors) {
  auto* canvas = MakeCanvas();
  auto* o = World().CreateObject("Icon", canvas);
  auto* rt = o->AddComponent<RectTransform>();
  // The anchors alone span half the screen, 568 pixels. To end up 16 wide, the size delta has to
  // become 16 - 568 = -552, not 16.
  rt->SetAnchors({0, 0}, {0.5f, 0});
  auto* img = o->AddComponent<nw::ui::Image>();
  img->SetSpriteByName("red");
  img->SetNativeSize();
  const Rect r = rt->ScreenRect();
  EXPECT_FLOAT_EQ(r.w, 16);
  EXPECT_FLOAT_EQ(r.h, 16);
}

}  // namespace

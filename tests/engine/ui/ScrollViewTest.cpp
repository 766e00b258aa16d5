/*
 * Drives a horizontal scroll view by normalized position and by touch, and reads the result from
 * where the content lands on screen. The fixture holds the view and its content; Drag plays a
 * finger's path over several frames, because the view follows input frame by frame. With 800
 * pixels hidden, position 0 puts the content's left edge at x = 100 and position 1 puts it at
 * -700. The tests cover clamping, elastic overshoot, and how dragging and clipping affect buttons
 * inside the row.
 */
#include "UiFixture.h"

using namespace uitest;
using nw::ui::MovementType;
using nw::ui::ScrollView;

namespace {

// A 400-pixel viewport at x = 100 onto a 1200-pixel row: 800 pixels hidden.
class ScrollViewTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto* canvas = MakeCanvas();
    auto* view = Place(canvas, "ScrollAreaPanel", {100, 100, 400, 200});
    view->AddComponent<nw::ui::Image>();
    view->AddComponent<nw::ui::RectMask>();
    scroll = view->AddComponent<ScrollView>();
    content = Place(view, "Content", {0, 0, 1200, 200})->GetComponent<nw::ui::RectTransform>();
    // The view scrolls whatever _Content refers to, so this link has to be made before a test
    // moves anything.
    scroll->_Content = content;
  }
  float ContentX() const { return content->ScreenRect().x; }
  // Moves in equal parts, one frame each, and ends exactly on `to`: from 200 to 120 in 4 steps
  // gives 180, 160, 140, 120.
  void Drag(Vec2 from, Vec2 to, int steps = 4) {
    TouchDown(1, from);
    Step();
    for (int i = 1; i <= steps; ++i) {
      TouchMove(1, from + (to - from) * (static_cast<float>(i) / steps));
      Step();
    }
    TouchUp(1, to);
    Step();
  }
  ScrollView* scroll = nullptr;
  nw::ui::RectTransform* content = nullptr;
};

TEST_F(ScrollViewTest, NormalizedPositionIsClampedToTheContent) {
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0);
  scroll->SetNormalizedPosition(0.5f);
  // Half of the 800 hidden pixels is 400, so the left edge moves from 100 to -300.
  EXPECT_FLOAT_EQ(ContentX(), 100 - 400);
  scroll->SetNormalizedPosition(1.5f);
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1);
  EXPECT_FLOAT_EQ(ContentX(), 100 - 800);
  scroll->SetNormalizedPosition(-2.0f);
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0);
  EXPECT_FLOAT_EQ(ContentX(), 100);
  // Holding an arrow past the end keeps the position at 1 (the shop's hold-to-scroll).
  for (int i = 0; i < 30; ++i) scroll->SetNormalizedPosition(scroll->HorizontalNormalizedPosition() + 0.05f);
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1);
}

TEST_F(ScrollViewTest, ClampedDragStopsAtBothEnds) {
  scroll->_MovementType = MovementType::Clamped;
  // Without inertia the content stops with the finger, so each drag below starts from a known
  // position.
  scroll->_Inertia = false;
  std::vector<nw::Vec2> reports;
  scroll->AddValueChangedListener([&](nw::Vec2 n) { reports.push_back(n); });
  Drag({200, 200}, {450, 200});  // pulls the start further right
  Step(30);
  EXPECT_FLOAT_EQ(ContentX(), 100);
  Drag({480, 200}, {80, 200});
  // The finger moved 400 of 800 pixels; the tolerance of 0.01 allows for 8.
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 0.01f);
  // Pulls 460 with only about 400 left, so the end has to stop it.
  Drag({480, 200}, {20, 200});
  Step(60);
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1);
  EXPECT_FLOAT_EQ(ContentX(), 100 - 800);
  // With no reports the loop below would check nothing and still pass.
  ASSERT_FALSE(reports.empty());
  for (const auto& n : reports) {
    EXPECT_GE(n.x, 0);
    EXPECT_LE(n.x, 1);
  }
}

TEST_F(ScrollViewTest, ElasticDragOvershootsThenSpringsBackWhileFrozen) {
  // At time scale 0 game time stands still, so the spring has to run on unscaled time.
  engine->GetTime().SetTimeScale(0);
  scroll->SetNormalizedPosition(1.0f);
  TouchDown(1, {450, 200});
  Step();
  TouchMove(1, {150, 200});
  Step();
  EXPECT_LT(ContentX(), 100 - 800) << "stretched past the end";
  EXPECT_GT(ContentX(), 100 - 800 - 300) << "but less than the finger moved";
  // The reported position stays at 1 although the content is past its end.
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1);
  TouchUp(1, {150, 200});
  Step(90);
  EXPECT_FLOAT_EQ(ContentX(), 100 - 800);
}

TEST_F(ScrollViewTest, DragStartingOnAButtonScrollsInsteadOfClicking) {
  auto* button = MakeWidget<nw::ui::Button>(&content->Object(), "Hero_0", {20, 20, 160, 160});
  int clicks = 0;
  button->AddClickListener([&] { ++clicks; });
  Tap(1, {200, 200});
  EXPECT_EQ(clicks, 1);
  // The row follows by at most 80, so the button is still under the finger at release; it is the
  // drag that cancels the click.
  Drag({200, 200}, {120, 200});
  EXPECT_EQ(clicks, 1);
  EXPECT_GT(scroll->HorizontalNormalizedPosition(), 0.05f);
  // Parts of the row outside the viewport are clipped: neither drawn over nor pressable.
  scroll->SetNormalizedPosition(0.0f);
  // Sits at x 1000 to 1160 on screen, while the viewport ends at 500, so the tap at 1050 is on the
  // button but outside the mask.
  auto* far = MakeWidget<nw::ui::Button>(&content->Object(), "Hero_5", {900, 20, 160, 160});
  int farClicks = 0;
  far->AddClickListener([&] { ++farClicks; });
  Tap(2, {1050, 200});
  EXPECT_EQ(farClicks, 0);
  EXPECT_FALSE(ui->IsPointOverUi({1050, 200}));
}

}  // namespace

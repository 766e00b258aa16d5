/*
 * Drives a toggle and a slider with synthetic touches and mouse clicks, and also sets their values
 * from code. Input is injected first and takes effect on the next frame, so a Step must come
 * between an event and its checks. Each listener appends to a values list, which proves how often
 * a change was reported as well as the final state.
 */
#include "UiFixture.h"

using namespace uitest;
using nw::ui::Slider;
using nw::ui::Toggle;

namespace {

TEST_F(UiTest, ToggleReportsItsNewValueAndShowsIt) {
  auto* canvas = MakeCanvas();
  auto* toggle = MakeWidget<Toggle>(canvas, "Sound", {100, 100, 80, 80});
  auto* check = Place(&toggle->Object(), "Check", {0, 0, 20, 20});
  toggle->_Graphic = check;
  toggle->_OnSprite = "green";
  toggle->_OffSprite = "red";
  toggle->SetIsOnWithoutNotify(true);
  std::vector<bool> values;
  toggle->AddValueChangedListener([&](bool on) { values.push_back(on); });

  Tap(1, {120, 120});
  EXPECT_EQ(values, (std::vector<bool>{false}));
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(check->ActiveSelf());
  EXPECT_EQ(toggle->TargetImage()->SpriteName(), "red");

  // Press and release are both queued before one Step, so a click that fits in a single frame must
  // still flip the toggle.
  Mouse(SDL_MOUSEBUTTONDOWN, {150, 150});
  Mouse(SDL_MOUSEBUTTONUP, {150, 150});
  Step();
  EXPECT_EQ(values, (std::vector<bool>{false, true}));
  EXPECT_TRUE(check->ActiveSelf());
  EXPECT_EQ(toggle->TargetImage()->SpriteName(), "green");

  // Setting the value it already has tells nobody; a change from code does.
  toggle->SetIsOn(true);
  toggle->SetIsOn(false);
  EXPECT_EQ(values, (std::vector<bool>{false, true, false}));
}

class SliderTest : public UiTest {
 protected:
  // The base SetUp must run first, since it creates the engine whose world MakeCanvas uses.
  void SetUp() override {
    UiTest::SetUp();
    auto* canvas = MakeCanvas();
    slider = MakeWidget<Slider>(canvas, "Volume", {100, 300, 400, 40});
    auto* fillArea = Place(&slider->Object(), "FillArea", {0, 0, 400, 40});
    auto* fill = World().CreateObject("Fill", fillArea);
    fillRect = fill->AddComponent<nw::ui::RectTransform>();
    fillRect->SetSizeDelta({0, 0});
    fill->AddComponent<nw::ui::Image>();
    slider->_FillRect = fillRect;
    slider->SetRange(0, 10);
    // Added after SetRange, so the list holds only what the tests themselves cause.
    slider->AddValueChangedListener([this](float v) { values.push_back(v); });
  }
  Slider* slider = nullptr;
  nw::ui::RectTransform* fillRect = nullptr;
  std::vector<float> values;
};

TEST_F(SliderTest, ValueFollowsADragAndClamps) {
  TouchDown(1, {200, 320});  // a quarter of the way
  Step();
  EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
  TouchMove(1, {400, 330});
  Step();
  // The track starts at x 100 and is 400 wide: (400 - 100) / 400 = 0.75, and 0.75 of the range 0
  // to 10 is 7.5.
  EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
  EXPECT_FLOAT_EQ(fillRect->ScreenRect().w, 300) << "the fill spans from the start to the value";
  TouchMove(1, {900, 500});  // far past the end, off the slider
  Step();
  EXPECT_FLOAT_EQ(slider->Value(), 10);
  TouchMove(1, {-50, 320});
  Step();
  EXPECT_FLOAT_EQ(slider->Value(), 0);
  TouchUp(1, {-50, 320});
  Step();
  // Four entries: the release at the last position reports nothing more.
  EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f, 10, 0}));
}

TEST_F(SliderTest, WholeNumbersRoundAndCodeClampsToo) {
  slider->_WholeNumbers = true;
  // (213 - 100) / 400 * 10 = 2.825, which rounds to 3.
  TouchDown(1, {213, 320});  // 2.825
  Step();
  EXPECT_FLOAT_EQ(slider->Value(), 3);
  slider->SetValue(42);
  EXPECT_FLOAT_EQ(slider->Value(), 10);
  slider->SetValue(-1);
  EXPECT_FLOAT_EQ(slider->Value(), 0);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0);
}

}  // namespace

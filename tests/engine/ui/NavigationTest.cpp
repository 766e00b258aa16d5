#include <functional>

#include "UiFixture.h"

using namespace uitest;
using nw::ui::Button;

namespace {

// Three buttons: A top-left, B top-middle, C below A; D far right.
class NavigationTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto* canvas = MakeCanvas();
    a = Make(canvas, "A", {100, 100, 100, 60});
    b = Make(canvas, "B", {400, 100, 100, 60});
    c = Make(canvas, "C", {100, 400, 100, 60});
    d = Make(canvas, "D", {700, 100, 100, 60});
  }
  Button* Make(nw::GameObject* parent, const std::string& name, Rect r) {
    auto* w = MakeWidget<Button>(parent, name, r);
    w->AddClickListener([this, name] { clicked += name; });
    return w;
  }
  void PadButton(SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = nw::kScriptPadBase;
    e.cbutton.button = static_cast<uint8_t>(button);
    input->Inject(e);
    Step();
    e.type = SDL_CONTROLLERBUTTONUP;
    input->Inject(e);
    Step();
  }
  /// The left stick of the scripted pad, pushed to `x` (-1..1) and left there.
  void Stick(float x) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = nw::kScriptPadBase;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = static_cast<Sint16>(x * 32767);
    input->Inject(e);
  }
  Button *a, *b, *c, *d;
  std::string clicked;
};

TEST_F(NavigationTest, ArrowsMoveTheFocusAndConfirmClicks) {
  EXPECT_EQ(ui->Focused(), nullptr);
  TapKey(SDL_SCANCODE_RIGHT);  // the first move only shows the focus
  EXPECT_EQ(ui->Focused(), a);
  EXPECT_TRUE(ui->FocusVisible());
  EXPECT_EQ(a->CurrentState(), nw::ui::SelectionState::Selected);
  TapKey(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(ui->Focused(), b);
  EXPECT_FALSE(a->IsFocused());
  TapKey(SDL_SCANCODE_DOWN);
  EXPECT_EQ(ui->Focused(), c) << "the only widget below";
  TapKey(SDL_SCANCODE_LEFT);
  EXPECT_EQ(ui->Focused(), c) << "nothing to the left: the focus stays";
  TapKey(SDL_SCANCODE_UP);
  EXPECT_EQ(ui->Focused(), a) << "straight up beats up and to the side";
  TapKey(SDL_SCANCODE_RETURN);
  TapKey(SDL_SCANCODE_SPACE);
  EXPECT_EQ(clicked, "AA");
  PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  PadButton(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(clicked, "AAB");
}

TEST_F(NavigationTest, AStickHeldOverManyFramesMovesTheFocusOncePerPush) {
  ui->SetFocus(a);
  Stick(1);
  Step(20);
  EXPECT_EQ(ui->Focused(), b);
  Stick(0.2f);  // back inside half way
  Step(5);
  Stick(0.9f);
  Step(20);
  EXPECT_EQ(ui->Focused(), d);
  Stick(-1);  // straight across, without resting
  Step(20);
  EXPECT_EQ(ui->Focused(), b);
  // A pad that goes while pushed lets go of its stick; the next push counts.
  SDL_Event gone{};
  gone.type = SDL_CONTROLLERDEVICEREMOVED;
  gone.cdevice.which = nw::kScriptPadBase;
  input->Inject(gone);
  Step(5);
  Stick(-1);
  Step(5);
  EXPECT_EQ(ui->Focused(), a);
}

TEST_F(NavigationTest, FocusSkipsWidgetsThatCannotBeUsed) {
  b->SetInteractable(false);
  c->SetNavigable(false);
  ui->SetFocus(a);
  TapKey(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(ui->Focused(), d);
  TapKey(SDL_SCANCODE_LEFT);
  EXPECT_EQ(ui->Focused(), a);
  TapKey(SDL_SCANCODE_DOWN);
  EXPECT_EQ(ui->Focused(), a);
  // A focused widget that goes away loses the focus; confirm then clicks nothing.
  a->Object().SetActive(false);
  TapKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(ui->Focused(), nullptr);
  EXPECT_EQ(clicked, "");
}

// A frame with no input at all still lets go of a focus whose widget can no longer be used: when the
// widget comes back it is not focused, and a confirm clicks nothing.
TEST_F(NavigationTest, AFocusThatCannotBeUsedGoesInAFrameWithoutInput) {
  nw::ui::CanvasGroup* group = a->Object().AddComponent<nw::ui::CanvasGroup>();
  const struct {
    const char* what;
    std::function<void(bool)> usable;
  } cases[] = {
      {"made non-interactable", [&](bool on) { a->SetInteractable(on); }},
      {"deactivated", [&](bool on) { a->Object().SetActive(on); }},
      {"its canvas group switched off", [&](bool on) { group->_Interactable = on; }},
  };
  for (const auto& change : cases) {
    ui->SetFocus(a);
    Step();
    ASSERT_EQ(ui->Focused(), a) << change.what;
    change.usable(false);
    Step();
    change.usable(true);
    Step();
    EXPECT_EQ(ui->Focused(), nullptr) << change.what;
    EXPECT_FALSE(a->IsFocused()) << change.what;
    TapKey(SDL_SCANCODE_RETURN);
    EXPECT_EQ(clicked, "") << change.what;
  }
}

TEST_F(NavigationTest, PointingHidesTheFocusSoSpaceDoesNotPressTheLastWidget) {
  ui->SetFocus(b);
  Tap(1, {150, 130});
  EXPECT_EQ(clicked, "A");
  EXPECT_FALSE(ui->FocusVisible());
  TapKey(SDL_SCANCODE_SPACE);
  EXPECT_EQ(clicked, "A");
}

TEST_F(NavigationTest, BackListenersHearEscapeAndThePadEvenWithNavigationOff) {
  int backs = 0;
  auto id = ui->AddBackListener([&] { ++backs; });
  ui->SetNavigationEnabled(false);
  TapKey(SDL_SCANCODE_RIGHT);
  TapKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(ui->Focused(), nullptr);
  TapKey(SDL_SCANCODE_ESCAPE);
  PadButton(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(backs, 2);
  id.Disconnect();
  TapKey(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(backs, 2);
  EXPECT_EQ(clicked, "");
}

TEST_F(NavigationTest, FocusHighlightIsDrawnAroundTheWidget) {
  ui->SetFocus(a);
  const nw::Image shot = renderer->CaptureScreen();
  const nw::Rgb8 edge = shot.At(98, 130);  // just left of A
  EXPECT_EQ(edge.r, 255);
  EXPECT_GT(edge.g, 180);
  EXPECT_LT(edge.b, 100);
  ui->SetFocus(nullptr);
  EXPECT_EQ(renderer->CaptureScreen().At(98, 130), (nw::Rgb8{0, 0, 0}));
}

}  // namespace

/*
 * Plays pointer input against buttons: a test sends touch or mouse events, steps frames so that
 * the UI handles them, then checks click counts, the pressed state and the image. The fixture sets
 * up a canvas with one button and counts its clicks through a listener. The tests cover what makes
 * a click, several fingers at once, removal of listeners, covered and disabled buttons, the
 * pressed look, and a hold button that reports each frame.
 */
#include "UiFixture.h"

using namespace uitest;
using nw::ui::Button;

namespace {

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    // The rectangle is x, y, width and height, so the button spans 100 to 300 across and 100 to
    // 180 down: (150, 130) and (250, 150) hit it, (600, 400) misses.
    button = MakeWidget<Button>(canvas, "Play", {100, 100, 200, 80});
    button->AddClickListener([this] { ++clicks; });
  }
  nw::GameObject* canvas = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, TouchAndMouseClickEachFireOnce) {
  TouchDown(3, {150, 130});
  Step();
  EXPECT_EQ(clicks, 0) << "a press alone does not click";
  EXPECT_TRUE(button->IsPressed());
  TouchUp(3, {150, 130});
  Step(3);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsPressed());

  Mouse(SDL_MOUSEBUTTONDOWN, {250, 150});
  Step();
  Mouse(SDL_MOUSEBUTTONUP, {250, 150});
  Step(3);
  EXPECT_EQ(clicks, 2);

  // Down and up within one frame still clicks once.
  Mouse(SDL_MOUSEBUTTONDOWN, {250, 150});
  Mouse(SDL_MOUSEBUTTONUP, {250, 150});
  Step(2);
  EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, PressThatLeavesTheButtonBeforeReleaseDoesNotClick) {
  TouchDown(1, {150, 130});
  Step();
  TouchMove(1, {600, 400});
  Step();
  EXPECT_FALSE(button->IsPressed()) << "pressed look ends when the finger leaves";
  TouchUp(1, {600, 400});
  Step();
  EXPECT_EQ(clicks, 0);

  // Coming back before the release still clicks; a press that starts outside never does.
  TouchDown(1, {150, 130});
  Step();
  TouchMove(1, {600, 400});
  Step();
  TouchMove(1, {160, 140});
  Step();
  TouchUp(1, {160, 140});
  Step();
  EXPECT_EQ(clicks, 1);
  TouchDown(2, {600, 400});
  Step();
  TouchMove(2, {150, 130});
  Step();
  TouchUp(2, {150, 130});
  Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, FingersWorkIndependently) {
  int otherClicks = 0;
  auto* other = MakeWidget<Button>(canvas, "Shop", {400, 100, 200, 80});
  other->AddClickListener([&] { ++otherClicks; });
  TouchDown(1, {150, 130});
  Step();
  TouchDown(2, {450, 130});
  Step();
  TouchUp(2, {450, 130});
  Step();
  EXPECT_EQ(otherClicks, 1) << "the second finger clicks while the first still holds";
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(button->IsPressed());
  // A finger lifted over the other button does not click either of them.
  TouchUp(1, {450, 130});
  Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(otherClicks, 1);
}

TEST_F(ButtonTest, ListenersCanBeRemovedAndNonInteractableButtonsIgnoreInput) {
  int second = 0;
  nw::Connection id = button->AddClickListener([&] { ++second; });
  const nw::Connection copy = id;
  button->AddClickListener([&] { id.Disconnect(); });  // after the second one ran
  Tap(1, {150, 130});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(second, 1);
  // The last listener cut off the second one from inside the first click, while the listeners were
  // being called. This tap must therefore raise `clicks` alone.
  Tap(1, {150, 130});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(id.Disconnect());
  EXPECT_FALSE(copy.Connected()) << "every copy of a connection reads as disconnected";

  button->SetInteractable(false);
  Tap(1, {150, 130});
  // A direct call is refused as well, not just pointer input.
  button->Click();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(button->CurrentState(), nw::ui::SelectionState::Disabled);
  EXPECT_TRUE(ui->IsPointOverUi({150, 130})) << "a disabled button still covers what is behind it";
}

TEST_F(ButtonTest, ButtonBehindAnotherGraphicIsNotPressed) {
  auto* cover = Place(canvas, "Cover", {0, 0, 1136, 640});
  auto* coverImage = cover->AddComponent<nw::ui::Image>();
  Tap(1, {150, 130});
  EXPECT_EQ(clicks, 0) << "the later sibling is drawn on top and takes the press";
  // The cover stays in place and on top, but no longer takes part in finding what was pressed, so
  // the tap reaches the button.
  coverImage->SetRaycastTarget(false);
  Tap(1, {150, 130});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TintFadesOnRealTimeWhileTheGameIsFrozen) {
  engine->GetTime().SetTimeScale(0);
  auto* image = button->Object().GetComponent<nw::ui::Image>();
  TouchDown(1, {150, 130});
  // Enough steps for the fade to finish, so the tint can be compared exactly with the pressed
  // colour.
  Step(20);
  EXPECT_EQ(image->Tint(), button->_PressedColor);
  TouchUp(1, {150, 130});
  Step(20);
  EXPECT_EQ(image->Tint(), button->_NormalColor);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, SpriteSwapShowsThePressedSprite) {
  auto* image = button->Object().GetComponent<nw::ui::Image>();
  image->SetSpriteByName("red");
  button->SetTransition(nw::ui::Transition::SpriteSwap);
  // The second name is the one shown while pressed. The swap must not replace the image's own
  // sprite for good, since red has to return on release.
  button->SetSpriteState({"green", "blue", "green", ""});
  TouchDown(1, {150, 130});
  Step();
  ASSERT_NE(image->GetSprite(), nullptr);
  EXPECT_EQ(image->GetSprite()->name, "blue");
  TouchUp(1, {150, 130});
  Step();
  EXPECT_EQ(image->GetSprite()->name, "red");
}

TEST_F(ButtonTest, HoldButtonReportsEveryFrameWhileHeld) {
  auto* hold = MakeWidget<nw::ui::HoldButton>(canvas, "Right", {700, 100, 100, 100});
  std::vector<bool> reports;
  int pressed = 0, released = 0;
  hold->AddHoldListener([&](bool held) { reports.push_back(held); });
  hold->AddPressedListener([&] { ++pressed; });
  hold->AddReleasedListener([&] { ++released; });
  engine->GetTime().SetTimeScale(0);  // the shop scrolls while the game is frozen
  TouchDown(1, {750, 150});
  Step();
  EXPECT_TRUE(hold->IsHeld());
  Step(2);
  TouchUp(1, {750, 150});
  Step(3);
  // One true for each of the three frames held, then a single false on release; the two idle
  // frames after it report nothing.
  EXPECT_EQ(reports, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(hold->IsHeld());

  // Deactivated while held: it lets go at once.
  reports.clear();
  TouchDown(1, {750, 150});
  Step();
  hold->Object().SetActive(false);
  Step(2);
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
  // The button let go when it was deactivated, so the finger lifting later must not report a
  // second release.
  TouchUp(1, {750, 150});
  Step();
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(ButtonTest, AMouseNoLongerReportedLetsGoWithoutClicking) {
  Mouse(SDL_MOUSEBUTTONDOWN, {150, 130});
  Step(5);
  EXPECT_TRUE(button->IsPressed());
  // A touch screen takes over: SDL's made-up mouse is not a pointer of its own.
  SDL_Event made{};
  made.type = SDL_MOUSEMOTION;
  made.motion.which = SDL_TOUCH_MOUSEID;
  input->Inject(made);
  Step();
  EXPECT_FALSE(button->IsHeldDown());
  // The press was already dropped, so this late release finds nothing to complete, even though it
  // lands on the button.
  Mouse(SDL_MOUSEBUTTONUP, {150, 130});
  Step(2);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, PointerOverUiReportsTouchesOnWidgets) {
  TouchDown(1, {150, 130});
  // The second finger lands on bare canvas, clear of the button, so it must not count as UI.
  TouchDown(2, {800, 500});
  Step();
  EXPECT_TRUE(ui->IsPointerOverUi(1));
  EXPECT_FALSE(ui->IsPointerOverUi(2));
  // A finger that went down on a widget keeps counting as UI while it slides off.
  TouchMove(1, {800, 300});
  Step();
  EXPECT_TRUE(ui->IsPointerOverUi(1));
  TouchUp(1, {800, 300});
  TouchUp(2, {800, 500});
  Step(2);
  EXPECT_FALSE(ui->IsPointerOverUi(1));
}

}  // namespace

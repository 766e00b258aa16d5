/*
 * Injects finger and game controller events and checks the state that the Input module builds from
 * them, frame by frame. Touches are followed from their first phase until they leave the list,
 * including brief and cancelled ones. Controller tests check how stick and d-pad combine into one
 * horizontal value, and how buttons and sticks of several pads are merged and what remains after
 * one is unplugged.
 */
#include "InputFixture.h"

using namespace inputtest;
using nw::TouchPhase;

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
  input->Inject(Finger(SDL_FINGERDOWN, 7, 100, 200));
  Frame();
  ASSERT_EQ(input->TouchCount(), 1u);
  // This is a copy, so it has to be fetched again after each Frame() to show the new state.
  nw::Touch t = input->Touches()[0];
  EXPECT_EQ(t.fingerId, 7);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  // The position went through a fraction of the screen and back, so it is compared with a
  // tolerance.
  EXPECT_NEAR(t.position.x, 100, 1e-3);
  EXPECT_NEAR(t.position.y, 200, 1e-3);
  EXPECT_FLOAT_EQ(t.timeSinceChange, 0);

  Frame();
  t = input->Touches()[0];
  EXPECT_EQ(t.phase, TouchPhase::Stationary);
  EXPECT_NEAR(t.timeSinceChange, 1.0 / 60, 1e-5);

  // Two motions within one frame add up to a single move: 100 to 110 to 130 gives 30 across, and
  // 200 to 190 gives -10.
  input->Inject(Finger(SDL_FINGERMOTION, 7, 110, 200));
  input->Inject(Finger(SDL_FINGERMOTION, 7, 130, 190));
  Frame();
  t = input->Touches()[0];
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_NEAR(t.deltaPosition.x, 30, 1e-3);
  EXPECT_NEAR(t.deltaPosition.y, -10, 1e-3);
  EXPECT_NEAR(t.timeSinceChange, 2.0 / 60, 1e-5);  // since it began, two frames ago

  input->Inject(Finger(SDL_FINGERUP, 7, 130, 190));
  Frame();
  // A lifted finger stays listed for one frame as Ended and is gone in the next.
  EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(input->TouchCount(), 0u);
}

// Finger 3 is seen as Began, Stationary and Ended in the first three frames and is gone in the
// fourth, although both its events came before the first. Finger 1, lifted normally, ends in the
// second frame.
TEST_F(InputTest, SeveralFingersKeepTheirOrderAndABriefTouchIsSeen) {
  input->Inject(Finger(SDL_FINGERDOWN, 1, 100, 100));
  input->Inject(Finger(SDL_FINGERDOWN, 2, 900, 500));
  input->Inject(Finger(SDL_FINGERDOWN, 3, 500, 300));
  input->Inject(Finger(SDL_FINGERUP, 3, 500, 300));  // down and up within one frame
  Frame();
  ASSERT_EQ(input->TouchCount(), 3u);
  EXPECT_EQ(input->Touches()[0].fingerId, 1);
  EXPECT_EQ(input->Touches()[1].fingerId, 2);
  EXPECT_EQ(input->Touches()[2].phase, TouchPhase::Began) << "down for its frame, so the tap is not lost";
  input->Inject(Finger(SDL_FINGERUP, 1, 100, 100));
  input->Inject(Finger(SDL_FINGERMOTION, 99, 1, 1));  // an unknown finger is ignored
  Frame();  // no physics step ran yet: the brief touch waits one more frame, held
  ASSERT_EQ(input->TouchCount(), 3u);
  EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(input->Touches()[1].phase, TouchPhase::Stationary);
  EXPECT_EQ(input->Touches()[2].phase, TouchPhase::Stationary);
  Frame();
  ASSERT_EQ(input->TouchCount(), 2u);
  // Finger 1 has left the list, so finger 3 moved from index 2 to index 1; indexes are not stable
  // between frames, finger ids are.
  EXPECT_EQ(input->Touches()[1].fingerId, 3);
  EXPECT_EQ(input->Touches()[1].phase, TouchPhase::Ended);
  Frame();
  ASSERT_EQ(input->TouchCount(), 1u);
  EXPECT_EQ(input->Touches()[0].fingerId, 2);
}

TEST_F(InputTest, GoingToTheBackgroundCancelsTouches) {
  input->Inject(Finger(SDL_FINGERDOWN, 1, 100, 100));
  Frame();
  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  // No finger-up event is sent here: the background event alone has to end the touch, as Cancelled
  // rather than Ended.
  input->Inject(bg);
  Frame();
  ASSERT_EQ(input->TouchCount(), 1u);
  EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Cancelled);
  Frame();
  EXPECT_EQ(input->TouchCount(), 0u);
}

// One stick position and d-pad state, with the horizontal value they must give together.
struct AxisCase {
  float stick;
  bool left, right;  // d-pad held
  float horizontal;
};

void PrintTo(const AxisCase& c, std::ostream* os) {
  *os << "stick " << c.stick << (c.left ? " dpad-left" : "") << (c.right ? " dpad-right" : "");
}

class ControllerMapping : public InputTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(ControllerMapping, HorizontalFromStickAndDpad) {
  const auto& c = GetParam();
  input->Inject(PadAxis(4, SDL_CONTROLLER_AXIS_LEFTX, c.stick));
  if (c.left) input->Inject(PadButton(4, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
  if (c.right) input->Inject(PadButton(4, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
  Frame();
  EXPECT_NEAR(input->Pads().Horizontal(), c.horizontal, 1e-3);
  // The dead zone belongs to Horizontal() only: a stick at 0.2 gives 0 there, while Axis() still
  // reports 0.2.
  EXPECT_NEAR(input->Pads().Axis(SDL_CONTROLLER_AXIS_LEFTX), c.stick, 1e-3);
}

// Outside the dead zone the stick value passes unscaled, so 0.6 stays 0.6. A held d-pad direction
// replaces it with a full -1 or 1, and left and right held together cancel to 0.
INSTANTIATE_TEST_SUITE_P(Cases, ControllerMapping,
                         ::testing::Values(AxisCase{0, false, false, 0},
                                           AxisCase{0.2f, false, false, 0},  // dead zone
                                           AxisCase{-0.2f, false, false, 0},
                                           AxisCase{0.6f, false, false, 0.6f}, AxisCase{-1, false, false, -1},
                                           AxisCase{0.6f, true, false, -1},  // d-pad wins
                                           AxisCase{0, false, true, 1}, AxisCase{0, true, true, 0}));

// No pad is announced as plugged in: its first event is enough to make it count. The mapped values
// are drawn from both pads, so jump comes from pad 1 while the horizontal value comes from pad 2.
TEST_F(InputTest, MappedButtonsAcrossPadsAndUnplugging) {
  input->Inject(PadButton(1, SDL_CONTROLLER_BUTTON_A, true));
  input->Inject(PadAxis(2, SDL_CONTROLLER_AXIS_LEFTX, -0.9f));
  Frame();
  const nw::Controllers& pads = input->Pads();
  EXPECT_EQ(pads.Count(), 2u);
  EXPECT_TRUE(pads.Jump().pressed);
  EXPECT_FALSE(pads.Pause().held);
  EXPECT_NEAR(pads.Horizontal(), -0.9f, 1e-3);
  input->Inject(PadButton(2, SDL_CONTROLLER_BUTTON_START, true));
  Frame();
  EXPECT_TRUE(pads.Jump().held);
  EXPECT_FALSE(pads.Jump().pressed);
  EXPECT_TRUE(pads.Pause().pressed);
  // Pad 1 is unplugged with A held: A reads released in that frame, then the pad is gone.
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // For a removal SDL gives the joystick instance id here, the same id that button and axis events
  // carry.
  removed.cdevice.which = 1;
  input->Inject(removed);
  Frame();
  EXPECT_TRUE(pads.Jump().released);
  EXPECT_FALSE(pads.Jump().held);
  Frame();
  EXPECT_EQ(pads.Count(), 1u);
  // Pad 2 sent nothing new, so its stick value must outlast the removal of pad 1.
  EXPECT_NEAR(pads.Horizontal(), -0.9f, 1e-3);
}

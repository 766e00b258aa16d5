#include "InputFixture.h"
#include "nw/core/GameObject.h"
#include "nw/core/World.h"

using namespace inputtest;
using nw::ButtonState;

namespace {
bool Same(ButtonState a, bool held, bool pressed, bool released) {
  return a.held == held && a.pressed == pressed && a.released == released;
}

// Counts the physics steps in which Space is held, as the game pad reads it.
class StepWatcher : public nw::Component {
 public:
  int heldSteps = 0;
  void OnFixedUpdate() override { heldSteps += GetEngine().Get<nw::Input>()->KeyHeld(SDL_SCANCODE_SPACE); }
};
}  // namespace

TEST_F(InputTest, KeyEdgesLastOneFrameAndHeldLastsUntilRelease) {
  input->Inject(Key(SDL_SCANCODE_A, true));
  Frame();
  EXPECT_TRUE(Same(input->Key(SDL_SCANCODE_A), true, true, false));
  input->Inject(Key(SDL_SCANCODE_A, true, /*repeat=*/true));  // auto-repeat is not a new press
  Frame();
  EXPECT_TRUE(Same(input->Key(SDL_SCANCODE_A), true, false, false));
  Frame();
  EXPECT_TRUE(input->KeyHeld(SDL_SCANCODE_A));
  input->Inject(Key(SDL_SCANCODE_A, false));
  Frame();
  EXPECT_TRUE(Same(input->Key(SDL_SCANCODE_A), false, false, true));
  Frame();
  EXPECT_TRUE(Same(input->Key(SDL_SCANCODE_A), false, false, false));
  EXPECT_FALSE(input->KeyHeld(SDL_SCANCODE_D));
}

// A key pressed and released between two frames reads as held for its frame, and until a physics step
// has run: code that reads held keys in physics steps (the game pad) dropped such taps.
TEST_F(InputTest, TapWithinOneFrameIsHeldUntilAPhysicsStepSawIt) {
  nw::GameObject* o = engine->GetWorld().CreateObject("Pad");
  auto* pad = o->AddComponent<StepWatcher>();
  input->Inject(Key(SDL_SCANCODE_SPACE, true));
  input->Inject(Key(SDL_SCANCODE_SPACE, false));
  Frame();  // 1/60 s: no physics step yet
  EXPECT_TRUE(Same(input->Key(SDL_SCANCODE_SPACE), true, true, true)) << "both edges, and held";
  Frame();  // the first step runs and sees it
  Frame();
  EXPECT_EQ(pad->heldSteps, 1);
  EXPECT_FALSE(input->KeyHeld(SDL_SCANCODE_SPACE));
  // Without an engine (no steps) the release waits one frame at most.
  input->Inject(Key(SDL_SCANCODE_D, true));
  input->Inject(Key(SDL_SCANCODE_D, false));
  input->Advance(100, 1);
  EXPECT_TRUE(Same(input->Key(SDL_SCANCODE_D), true, true, true));
  input->Advance(101, 1);
  EXPECT_TRUE(Same(input->Key(SDL_SCANCODE_D), true, false, false));
  input->Advance(102, 1);
  EXPECT_TRUE(Same(input->Key(SDL_SCANCODE_D), false, false, false));
  // A second tap while the first still reads as held is a new press.
  input->Inject(Key(SDL_SCANCODE_D, true));
  input->Inject(Key(SDL_SCANCODE_D, false));
  input->Advance(103, 1);
  input->Inject(Key(SDL_SCANCODE_D, true));
  input->Advance(104, 1);
  EXPECT_TRUE(Same(input->Key(SDL_SCANCODE_D), true, true, false));
  // A release without a press (the key went down before we listened) has no edge.
  input->Inject(Key(SDL_SCANCODE_W, false));
  Frame();
  EXPECT_TRUE(Same(input->Key(SDL_SCANCODE_W), false, false, false));
}

TEST_F(InputTest, MouseButtonAndPosition) {
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 300;
  move.motion.y = 200;
  input->Inject(move);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 310;
  down.button.y = 210;
  input->Inject(down);
  SDL_Event right = down;
  right.button.button = SDL_BUTTON_RIGHT;  // only the primary button counts
  input->Inject(right);
  Frame();
  EXPECT_EQ(input->MousePosition(), (nw::Vec2{310, 210}));
  EXPECT_TRUE(Same(input->MouseButton(), true, true, false));
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  input->Inject(up);
  Frame();
  EXPECT_TRUE(Same(input->MouseButton(), false, false, true));
}

TEST_F(InputTest, LosingFocusReleasesWhatIsHeld) {
  input->Inject(Key(SDL_SCANCODE_D, true));
  Frame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input->Inject(focus);
  Frame();
  EXPECT_TRUE(Same(input->Key(SDL_SCANCODE_D), false, false, true));
}

TEST_F(InputTest, BackComesFromEscapeTheBackKeyOrTheEastButton) {
  for (SDL_Scancode sc : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    input->Inject(Key(sc, true));
    Frame();
    EXPECT_TRUE(input->BackPressed());
    input->Inject(Key(sc, false));
    Frame();
    EXPECT_FALSE(input->BackPressed());
  }
  input->Inject(PadButton(3, SDL_CONTROLLER_BUTTON_B, true));
  Frame();
  EXPECT_TRUE(input->BackPressed());
}

TEST_F(InputTest, LastDeviceFollowsDeliberateUse) {
  input->SetPhoneOverride(false);
  EXPECT_EQ(input->LastDevice(), nw::InputDevice::KeyboardMouse);
  input->Inject(Finger(SDL_FINGERDOWN, 1, 100, 100));
  Frame();
  EXPECT_EQ(input->LastDevice(), nw::InputDevice::Touch);
  // The mouse SDL makes up from that touch does not claim the device.
  SDL_Event fake{};
  fake.type = SDL_MOUSEBUTTONDOWN;
  fake.button.button = SDL_BUTTON_LEFT;
  fake.button.which = SDL_TOUCH_MOUSEID;
  input->Inject(fake);
  Frame();
  EXPECT_EQ(input->LastDevice(), nw::InputDevice::Touch);
  EXPECT_TRUE(input->MouseButton().held);
  input->Inject(PadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, 0.1f));  // stick drift
  Frame();
  EXPECT_EQ(input->LastDevice(), nw::InputDevice::Touch);
  input->Inject(PadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, 0.9f));
  Frame();
  EXPECT_EQ(input->LastDevice(), nw::InputDevice::Controller);
  input->Inject(Key(SDL_SCANCODE_LEFT, true));
  Frame();
  EXPECT_EQ(input->LastDevice(), nw::InputDevice::KeyboardMouse);
}

TEST_F(InputTest, PhoneFlagCanBeForcedAndPicksTheFirstDevice) {
  EXPECT_FALSE(input->IsPhoneOrTablet());  // a desktop test machine
  input->SetPhoneOverride(true);
  EXPECT_TRUE(input->IsPhoneOrTablet());
  EXPECT_EQ(input->LastDevice(), nw::InputDevice::Touch);
  input->SetPhoneOverride(std::nullopt);
  EXPECT_FALSE(input->IsPhoneOrTablet());
}

TEST_F(InputTest, ListenersSeeEveryEventInOrderUntilRemoved) {
  std::vector<Uint32> seen;
  auto id = input->AddEventListener([&](const SDL_Event& e) { seen.push_back(e.type); });
  input->Inject(Key(SDL_SCANCODE_F11, true));
  ASSERT_TRUE(input->LoadScriptText("0 quit\n"));
  Frame();
  EXPECT_EQ(seen, (std::vector<Uint32>{SDL_QUIT, SDL_KEYDOWN}));  // script first, then queued events
  id.Disconnect();
  input->Inject(Key(SDL_SCANCODE_F11, false));
  Frame();
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(InputTest, PollsSdlOnlyWhenTold) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event e = Key(SDL_SCANCODE_J, true);
  SDL_PushEvent(&e);
  Frame();  // headless: the event stays in SDL's queue
  EXPECT_FALSE(input->KeyHeld(SDL_SCANCODE_J));
  input->SetPollEvents(true);
  Frame();
  EXPECT_TRUE(input->KeyPressed(SDL_SCANCODE_J));
  input->SetPollEvents(false);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The game pad's commands step by step, from keys, controllers, touches and the mouse, and the
// on-screen buttons it shows.
#include <gtest/gtest.h>

#include "HeroTestFixture.h"
#include "actors/GamePad.h"
#include "data/GameConfigs.h"
#include "nw/ui/Image.h"
#include "nw/ui/RectTransform.h"

using namespace nightwick;
using Cmd = GamePad::COMMAND_TYPE;

namespace {

/// The game's pad template; frames of one physics step each, so script frame N is physics step N.
struct Pad : herotest::HeroFixture {
  Pad() {
    CopyContent("templates/ui/GamePad.json");
    nw::GameObject* o = engine->Instantiate(nw::TemplateRef{"templates/ui/GamePad"});
    pad = o ? o->GetComponent<GamePad>() : nullptr;
  }
  /// Loads a script whose frame numbers count from the next frame.
  void Script(const std::string& text) {
    std::istringstream lines(text);
    std::string line, shifted;
    while (std::getline(lines, line)) {
      const size_t space = line.find(' ');
      shifted += std::to_string(std::stoull(line.substr(0, space)) + framesRun) + line.substr(space) + "\n";
    }
    std::string error;
    ASSERT_TRUE(input->LoadScriptText(shifted, &error)) << error;
  }
  void Step(int n = 1) {
    framesRun += n;
    HeroFixture::Step(n);
  }
  float Get(Cmd c) const { return pad->GetCommand(c); }
  nw::ui::Image* Button(const char* child) const {
    return pad->Object().FindChild(child)->GetComponent<nw::ui::Image>();
  }
  const std::string& Sprite(const char* child) const { return Button(child)->SpriteName(); }
  /// The three pictures as "L+ R- J-": the letter in lower case when the picture is off, '+' for the
  /// pressed sprite and '-' for the released one.
  std::string Pictures() const {
    std::string seen;
    for (const char* child : {"LeftButton", "RightButton", "JumpButton"}) {
      const nw::ui::Image* image = Button(child);
      const std::string& sprite = image->SpriteName();
      const bool pressed = sprite.size() > 8 && sprite.ends_with("_pressed");
      if (!seen.empty()) seen += ' ';
      seen += image->Enabled() ? child[0] : static_cast<char>(child[0] - 'A' + 'a');
      seen += pressed ? '+' : '-';
    }
    return seen;
  }
  /// Runs `script`, then checks the pictures after each step against `expected`.
  void ExpectPictures(const std::string& script, std::initializer_list<const char*> expected) {
    Script(script);
    int step = 0;
    for (const char* want : expected) {
      Step();
      EXPECT_EQ(Pictures(), want) << "step " << step++;
    }
  }
  GamePad* pad = nullptr;
  uint64_t framesRun = 0;
};

// Inside the move area (x 0..380, y 380..640, centre x 190) and the jump area (x 796..1136).
constexpr const char* kLeft = "100 600";
constexpr const char* kRight = "300 600";
constexpr const char* kJump = "1000 560";

TEST_F(Pad, TemplateAreasAreLargerThanTheirButtons) {
  ASSERT_NE(pad, nullptr);
  Step();
  const nw::Rect move = pad->MoveButtonBounds(), jump = pad->JumpButtonBounds();
  EXPECT_EQ(move, (nw::Rect{0, 380, 380, 260}));
  for (const char* b : {"LeftButton", "RightButton"}) {
    const nw::Rect r = pad->Object().FindChild(b)->GetComponent<nw::ui::RectTransform>()->ScreenRect();
    EXPECT_TRUE(move.Contains({r.x, r.y}) && move.Contains({r.x + r.w - 1, r.y + r.h - 1})) << b;
  }
  const nw::Rect j =
      pad->Object().FindChild("JumpButton")->GetComponent<nw::ui::RectTransform>()->ScreenRect();
  EXPECT_GT(jump.w * jump.h, 4 * j.w * j.h);
  EXPECT_TRUE(jump.Contains({j.x + j.w / 2, j.y + j.h / 2}));
}

TEST_F(Pad, KeysMoveAndLeftWinsOverRight) {
  Script(
      "0 key down D\n"
      "1 key down A\n"
      "2 key up A\n"
      "3 key up D\n"
      "4 key down Left\n");
  const float expected[] = {1, -1, 1, 0, -1};
  for (float e : expected) {
    Step();
    EXPECT_EQ(Get(Cmd::MOVE), e) << "frame " << engine->GetTime().FrameCount();
  }
}

// The settings' bindings: a key moved to another action steers that action at once, and the
// controller's jump follows its button.
TEST_F(Pad, ReboundKeysAndPadButtonSteerAtOnce) {
  ASSERT_TRUE(GameConfigs::SetKey(GameAction::LEFT, 0, SDL_SCANCODE_J));
  ASSERT_TRUE(GameConfigs::SetPadJump(SDL_CONTROLLER_BUTTON_X));
  Script(
      "0 key down A\n"
      "1 key up A\n"
      "1 key down J\n"
      "2 key up J\n"
      "2 pad down south\n"
      "3 pad up south\n"
      "3 pad down x\n");
  const float move[] = {0, -1, 0, 0};
  const float jump[] = {0, 0, 0, 1};
  for (int i = 0; i < 4; ++i) {
    Step();
    EXPECT_EQ(Get(Cmd::MOVE), move[i]) << "step " << i;
    EXPECT_EQ(Get(Cmd::JUMP), jump[i]) << "step " << i;
  }
  GameConfigs::Reset();
}

TEST_F(Pad, JumpHeldRaisesDashOnlyPastTheMinimumHoldTime) {
  Script("0 key down Space\n10 key up Space\n");
  // Hold times 0.02 .. 0.20 s; DASH stays 0 up to 0.1 s, then equals the hold time.
  for (int step = 1; step <= 10; ++step) {
    Step();
    EXPECT_EQ(Get(Cmd::JUMP), 1) << step;
    const float held = 0.02f * step;
    if (held <= 0.1f + 1e-6f)
      EXPECT_EQ(Get(Cmd::DASH), 0) << step;
    else
      EXPECT_NEAR(Get(Cmd::DASH), held, 1e-5) << step;
  }
  Step();
  EXPECT_EQ(Get(Cmd::JUMP), 0);
  EXPECT_EQ(Get(Cmd::DASH), 0);
  EXPECT_EQ(pad->JumpPressTime(), 0);
}

TEST_F(Pad, AConsumedJumpNeedsAReleaseAndANewPress) {
  Script(
      "0 key down W\n"
      "4 key up W\n"
      "5 key down Up\n");
  Step();
  EXPECT_EQ(Get(Cmd::JUMP), 1);
  pad->ConsumeJumpCmd();
  for (int i = 0; i < 3; ++i) {
    Step();
    EXPECT_EQ(Get(Cmd::JUMP), 0) << "still the same press";
  }
  Step();  // released for one step
  EXPECT_EQ(Get(Cmd::JUMP), 0);
  Step();
  EXPECT_EQ(Get(Cmd::JUMP), 1) << "a new press";
}

TEST_F(Pad, TouchesOnPhones) {
  input->SetPhoneOverride(true);
  struct Case {
    std::string fingers;  // "x y" of each finger, in the order they touch
    float move;
    float jump;
  };
  const Case cases[] = {
      {std::string(kLeft) + "," + kRight, 1, 0},  // the last finger in the move area wins
      {std::string(kRight) + "," + kLeft, -1, 0},
      {std::string(kLeft) + "," + kJump, -1, 1},  // moving and jumping at once
      {"600 100", 0, 0},                          // outside both areas
  };
  for (const Case& c : cases) {
    std::string down, up;
    std::istringstream fingers(c.fingers);
    std::string at;
    for (int id = 1; std::getline(fingers, at, ','); ++id) {
      down += "0 touch down " + std::to_string(id) + " " + at + "\n";
      up += "1 touch up " + std::to_string(id) + "\n";
    }
    Script(down + up);
    Step();
    EXPECT_EQ(Get(Cmd::MOVE), c.move) << c.fingers;
    EXPECT_EQ(Get(Cmd::JUMP), c.jump) << c.fingers;
    Step();
    EXPECT_EQ(Get(Cmd::MOVE), 0) << "lifted fingers press nothing";
    EXPECT_EQ(Get(Cmd::JUMP), 0);
  }
  Script("0 key down A\n0 key down Space\n");
  Step();
  EXPECT_EQ(Get(Cmd::MOVE), 0) << "phones read no keys";
  EXPECT_EQ(Get(Cmd::JUMP), 0);
}

TEST_F(Pad, ControllersDriveTheSameCommands) {
  Script(
      "0 pad axis leftx -0.8\n"
      "1 pad axis leftx 0.1\n"
      "1 pad down dpright\n"
      "2 pad up dpright\n"
      "2 pad down south\n"
      "3 pad up south\n");
  Step();
  EXPECT_EQ(Get(Cmd::MOVE), -1);
  Step();
  EXPECT_EQ(Get(Cmd::MOVE), 1);
  Step();
  EXPECT_EQ(Get(Cmd::MOVE), 0) << "a stick inside the dead zone is no input";
  EXPECT_EQ(Get(Cmd::JUMP), 1);
  Step();
  EXPECT_EQ(Get(Cmd::JUMP), 0);
}

TEST_F(Pad, MouseOnTheButtonsOffPhones) {
  Script(std::string("0 mouse down ") + kJump + "\n1 mouse up\n2 mouse down " + kLeft + "\n");
  Step();
  EXPECT_EQ(Get(Cmd::JUMP), 1);
  Step();
  EXPECT_EQ(Get(Cmd::JUMP), 0);
  Step();
  EXPECT_EQ(Get(Cmd::MOVE), -1);
}

TEST_F(Pad, ButtonsShowForTouchAndHideForKeysAndControllers) {
  input->SetPhoneOverride(true);
  Script(std::string("0 touch down 1 ") + kRight + "\n" + "0 touch down 2 " + kJump + "\n" +
         "1 touch up 1\n1 touch up 2\n2 key down D\n3 touch down 1 " + kLeft + "\n4 pad down south\n");
  EXPECT_FALSE(Button("JumpButton")->Enabled()) << "hidden until touch is seen";
  Step();
  EXPECT_TRUE(pad->ButtonsShown());
  EXPECT_TRUE(Button("JumpButton")->Enabled());
  EXPECT_EQ(Sprite("RightButton"), "ui_touch_right_pressed");
  EXPECT_EQ(Sprite("LeftButton"), "ui_touch_left_normal");
  EXPECT_EQ(Sprite("JumpButton"), "ui_touch_jump_pressed");
  Step();
  EXPECT_EQ(Sprite("RightButton"), "ui_touch_right_normal");
  EXPECT_EQ(Sprite("JumpButton"), "ui_touch_jump_normal");
  Step();
  EXPECT_FALSE(pad->ButtonsShown()) << "a key was used";
  Step();
  EXPECT_TRUE(pad->ButtonsShown());
  EXPECT_EQ(Sprite("LeftButton"), "ui_touch_left_pressed");
  Step();
  EXPECT_FALSE(pad->ButtonsShown()) << "a controller was used";
  EXPECT_FALSE(Button("JumpButton")->Enabled());
}

// The pictures are set only when what they show changes, so each part of it must reach them on its own:
// one arrow, the jump, being shown. Presses made while they are hidden leave them released, and show once
// they are drawn again.
TEST_F(Pad, PicturesFollowEachChangeOfWhatTheyShow) {
  input->SetPhoneOverride(true);
  ExpectPictures(
      std::string("0 touch down 1 ") + kLeft + "\n" +  //
          "1 touch down 2 " + kJump + "\n" +           //
          "2 touch up 2\n" +                           //
          "3 pad down south\n" +                       // a controller hides them
          "4 pad up south\n" +                         //
          "5 touch down 2 " + kJump + "\n" +           // finger 1 still holds left
          "6 touch up 1\n6 touch up 2\n" +             //
          "7 touch down 1 " + kRight + "\n",
      {"L+ R- J-", "L+ R- J+", "L+ R- J-", "l- r- j-", "l- r- j-", "L+ R- J+", "L- R- J-", "L- R+ J-"});
}

// Off phones the mouse brings the pictures and an action key puts them away; keys pressed while they are
// away keep them away.
TEST_F(Pad, MouseShowsThePicturesAndActionKeysPutThemAway) {
  ExpectPictures(
      std::string("0 key tap D 1\n") +         // nothing to put away yet
          "1 mouse down " + kLeft + "\n" +     //
          "2 mouse up\n" +                     // still in use
          "3 key down D\n" +                   //
          "4 key up D\n" +                     //
          "5 mouse down " + kJump + "\n" +     //
          "6 mouse up\n6 key tap Space 1\n" +  // a jump key puts them away too
          "7 mouse down " + kRight + "\n",
      {"l- r- j-", "L+ R- J-", "L- R- J-", "l- r- j-", "l- r- j-", "L- R- J+", "l- r- j-", "L- R+ J-"});
}

}  // namespace

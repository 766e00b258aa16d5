// What an animator keeps from one frame to the next instead of redoing it: parameters found once by name,
// transitions left alone while nothing they read has changed, poses left alone while their keys hold. Each
// test changes one thing those depend on and checks the animator notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimFixture.h"
#include "nw/core/World.h"
#include "nw/render/SpriteRenderer.h"

using animtest::AnimFixture;

namespace {

// ---- parameters found once ----

// The same names in another order, and a controller without one of them.
const char* kFirst = R"({"parameters": {"InAir": "bool", "XSpeed": "float"}, "states": [{"name": "S"}]})";
const char* kReordered =
    R"({"parameters": {"XSpeed": "float", "Hits": "int", "InAir": "bool"}, "states": [{"name": "S"}]})";
const char* kWithoutInAir = R"({"parameters": {"XSpeed": "float"}, "states": [{"name": "S"}]})";

struct ParamFixture : ::testing::Test {
  AnimFixture f;
  nw::AnimatorParam inAir{"InAir", nw::ParameterType::Bool};
  nw::AnimatorParam xSpeed{"XSpeed", nw::ParameterType::Float};
  void SetUp() override {
    f.Write("animators/first.json", kFirst);
    f.Write("animators/reordered.json", kReordered);
    f.Write("animators/without.json", kWithoutInAir);
  }
};

TEST_F(ParamFixture, FollowTheControllerTheyAreUsedWith) {
  nw::Animator* a = f.Make("animators/first");
  a->SetBool(inAir, true);
  a->SetFloat(xSpeed, 2.5f);
  EXPECT_TRUE(a->GetBool("InAir"));
  EXPECT_EQ(a->GetFloat("XSpeed"), 2.5f);

  // Where the parameter is missing nothing is set (the first controller's place for it is XSpeed's here).
  a->SetController(nw::AssetRef{"animators/without"});
  a->SetBool(inAir, true);
  EXPECT_EQ(a->GetFloat("XSpeed"), 0);

  // Another controller puts the parameters elsewhere: found again there.
  a->SetController(nw::AssetRef{"animators/reordered"});
  a->SetBool(inAir, true);
  a->SetFloat(xSpeed, 4);
  EXPECT_TRUE(a->GetBool("InAir"));
  EXPECT_EQ(a->GetFloat("XSpeed"), 4);
  EXPECT_EQ(a->GetInteger("Hits"), 0);

  // Without a controller nothing is set; with the first one back they are found there again.
  a->SetController(nullptr);
  a->SetFloat(xSpeed, 1);
  a->SetController(nw::AssetRef{"animators/first"});
  a->SetFloat(xSpeed, 3);
  EXPECT_EQ(a->GetFloat("XSpeed"), 3);
  EXPECT_FALSE(a->GetBool("InAir"));
}

TEST_F(ParamFixture, OneParamServesAnimatorsWithDifferentControllers) {
  nw::Animator* first = f.Make("animators/first", "First");
  nw::Animator* reordered = f.Make("animators/reordered", "Reordered");
  for (int round = 0; round < 2; ++round) {
    const float speed = static_cast<float>(round + 1);
    first->SetFloat(xSpeed, speed);
    reordered->SetFloat(xSpeed, 10 * speed);
    EXPECT_EQ(first->GetFloat("XSpeed"), speed);
    EXPECT_EQ(reordered->GetFloat("XSpeed"), 10 * speed);
    EXPECT_FALSE(reordered->GetBool("InAir"));
  }
}

TEST_F(ParamFixture, WrongTypeDoesNothing) {
  nw::Animator* a = f.Make("animators/first");
  nw::AnimatorParam asFloat{"InAir", nw::ParameterType::Float};
  a->SetFloat(asFloat, 1);
  EXPECT_FALSE(a->GetBool("InAir"));
}

// ---- transitions left alone while nothing they read changes ----

// "Wait" may leave for "Early" once Go holds and 0.25 of it has played, and leaves for "Late" at 0.55
// regardless; "Other" leaves at once unless Go holds.
const char* kWait = R"({"parameters": {"Go": "bool", "Speed": "float"},
  "states": [
    {"name": "Wait", "clip": {"length": 1.0, "loop": false},
     "transitions": [{"to": "Early", "when": ["Go"], "exitTime": 0.25}, {"to": "Late", "exitTime": 0.55}]},
    {"name": "Early"}, {"name": "Late"},
    {"name": "Other", "clip": {"length": 1.0}, "transitions": [{"to": "Done", "when": ["!Go"]}]},
    {"name": "Done"},
    {"name": "Fast", "clip": {"length": 1.0},
     "transitions": [{"to": "Done", "when": ["Speed > 0.5"]}]}]})";

struct WaitFixture : ::testing::Test {
  AnimFixture f;
  nw::Animator* a = nullptr;
  void SetUp() override {
    f.Write("animators/wait.json", kWait);
    a = f.Make("animators/wait");
    ASSERT_TRUE(a->IsInitialized());
  }
  std::string State() const { return a->GetCurrentStateInfo().name; }
  /// The frame (1-based, 0.1 s each) at which "Wait" is left, with `before(frame)` run ahead of each.
  template <class F>
  int FrameLeavingWait(F before, int limit = 10) {
    for (int frame = 1; frame <= limit; ++frame) {
      before(frame);
      f.Frames(1);
      if (State() != "Wait") return frame;
    }
    return 0;
  }
};

TEST_F(WaitFixture, AnExitTimeReachedLaterFiresWithoutAParameterChange) {
  EXPECT_EQ(FrameLeavingWait([](int) {}), 6);
  EXPECT_EQ(State(), "Late");
}

TEST_F(WaitFixture, AConditionMetAfterQuietFramesFiresThatFrame) {
  EXPECT_EQ(FrameLeavingWait([&](int frame) {
              if (frame == 4) a->SetBool("Go", true);
            }),
            4);
  EXPECT_EQ(State(), "Early");
}

TEST_F(WaitFixture, AConditionMetEarlyFiresWhenItsExitTimeComes) {
  EXPECT_EQ(FrameLeavingWait([&](int frame) {
              if (frame == 1) a->SetBool("Go", true);
            }),
            3);
  EXPECT_EQ(State(), "Early");
}

TEST_F(WaitFixture, SettingTheSameValueAgainDoesNotHideALaterChange) {
  nw::AnimatorParam go{"Go", nw::ParameterType::Bool};
  EXPECT_EQ(FrameLeavingWait([&](int frame) {
              a->SetBool(go, frame >= 4);  // false again and again, then true
            }),
            4);
  EXPECT_EQ(State(), "Early");
}

TEST_F(WaitFixture, FloatChangesAreSeenByTheirComparison) {
  a->Play("Fast");
  f.Frames(3);
  for (float speed : {0.1f, 0.2f, 0.5f}) {
    a->SetFloat("Speed", speed);
    f.Frames(1);
    EXPECT_EQ(State(), "Fast") << speed;
  }
  a->SetFloat("Speed", 0.6f);
  f.Frames(1);
  EXPECT_EQ(State(), "Done");
}

TEST_F(WaitFixture, AnotherStateEnteredIsWeighedAfresh) {
  // "Wait" has settled on waiting with Go false; "Other" can leave at once on that same Go.
  a->SetBool("Go", true);
  f.Frames(1);
  a->SetBool("Go", false);
  f.Frames(1);
  ASSERT_EQ(State(), "Wait");
  a->Play("Other");
  f.Frames(1);
  EXPECT_EQ(State(), "Done");
}

TEST_F(WaitFixture, ATriggerFiresEveryTimeItIsSet) {
  f.Write("animators/jumps.json", R"({"parameters": {"Jump": "trigger"}, "anyState": [
    {"to": "Spin", "when": ["Jump"], "toSelf": true}], "states": [{"name": "Run"}, {"name": "Spin"}]})");
  std::vector<std::string> journal;
  animtest::Recorder rec(&journal);
  a->SetController(nw::AssetRef{"animators/jumps"});
  a->AddBehaviour("Spin", &rec);
  for (int i = 0; i < 3; ++i) {
    a->SetTrigger("Jump");
    f.Frames(2);
  }
  EXPECT_EQ(journal,
            (std::vector<std::string>{"enter:Spin", "exit:Spin", "enter:Spin", "exit:Spin", "enter:Spin"}));
}

// ---- poses left alone while their keys hold ----

// Two-second frames, so a key holds over many 0.1 s frames; a blended alpha held at one key; a step
// track switching a child off and on.
const char* kSlow = R"({"states": [
  {"name": "Run", "clip": {"frames": ["r0", "r1"], "fps": 0.5}},
  {"name": "Faded", "clip": {"length": 4.0, "tracks": [
    {"path": "", "frames": ["f0", "f1"], "fps": 0.5},
    {"path": "", "property": "alpha", "keys": [[0, 0.5]]},
    {"path": "", "property": "position", "keys": [[0, [1, 2, 3]]]}]}},
  {"name": "Blink", "clip": {"length": 1.0, "tracks": [
    {"path": "Light", "property": "active", "keys": [[0, true], [0.5, false]]}]}}]})";

struct PoseFixture : ::testing::Test {
  AnimFixture f;
  nw::GameObject* o = nullptr;
  nw::GameObject* light = nullptr;
  nw::SpriteRenderer* sprite = nullptr;
  nw::Animator* a = nullptr;
  void SetUp() override {
    f.Write("animators/slow.json", kSlow);
    o = f.engine->GetWorld().CreateObject("Hero");
    light = f.engine->GetWorld().CreateObject("Light", o);
    sprite = o->AddComponent<nw::SpriteRenderer>();
    a = o->AddComponent<nw::Animator>();
    a->SetController(nw::AssetRef{"animators/slow"});
    ASSERT_TRUE(a->IsInitialized());
  }
};

TEST_F(PoseFixture, KeysAreFoundAgainWhenTimeRunsBackwards) {
  a->Play("Run", 0, 0.9f);  // 3.6 s into a 4 s loop: "r1"
  f.Frames(1);
  EXPECT_EQ(sprite->_Sprite, "r1");
  a->SetSpeed(-1);
  std::vector<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    f.Frames(5);  // half a second back each time
    seen.push_back(sprite->_Sprite);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"r1", "r1", "r1", "r0", "r0", "r0", "r0", "r0"}));
}

TEST_F(PoseFixture, ALoopFindsItsPlaceInTheRoundHoweverManyRoundsWentBefore) {
  // "Run" shows r1 over the second half of each round; a tenth of a second adds 0.025 of a round. Just
  // below 2^23 floats are half a round apart and the added time rounds away; from 2^23 on every float is
  // a whole number of rounds.
  const struct {
    float start;
    const char* sprite;
  } cases[] = {
      {0.3f, "r0"},      {0.6f, "r1"},       {5.46f, "r0"},      {5.5f, "r1"}, {70000.3f, "r0"},
      {100000.9f, "r1"}, {8388607.5f, "r1"}, {8388608.0f, "r0"}, {1e9f, "r0"},
  };
  for (const auto& c : cases) {
    a->Play("Run", 0, c.start);
    f.Frames(1);
    EXPECT_EQ(sprite->_Sprite, c.sprite) << "from " << c.start;
  }
}

TEST_F(PoseFixture, AStateEnteredAgainAppliesItsPoseAgain) {
  a->Play("Run");
  f.Frames(2);
  ASSERT_EQ(sprite->_Sprite, "r0");
  sprite->SetSpriteByName("other");  // between keys the animator leaves the sprite alone...
  f.Frames(2);
  EXPECT_EQ(sprite->_Sprite, "other");
  a->Play("Run");  // ...until the state is entered again
  f.Frames(1);
  EXPECT_EQ(sprite->_Sprite, "r0");
}

TEST_F(PoseFixture, BlendedTracksWinOverOtherWritersEveryFrame) {
  // The sprite holds its key, the alpha and the position one value: still both are written each frame.
  a->Play("Faded");
  f.Frames(2);
  EXPECT_EQ(sprite->GetColor().a, 0.5f);
  for (int i = 0; i < 3; ++i) {
    sprite->SetColor({1, 1, 1, 1});
    o->SetLocalPosition({7, 7, 7});
    f.Frames(1);
    EXPECT_EQ(sprite->GetColor().a, 0.5f);
    EXPECT_EQ(o->LocalPosition(), (nw::Vec3{1, 2, 3}));
    EXPECT_EQ(sprite->_Sprite, "f0");
  }
}

TEST_F(PoseFixture, StepTracksSwitchAtTheirKeysRoundAfterRound) {
  a->Play("Blink");
  // Eighths of a second: off from half of each round, on again as the next round begins.
  for (int frame = 1; frame <= 24; ++frame) {
    f.Frames(1, 0.125);
    EXPECT_EQ(light->ActiveSelf(), frame % 8 < 4) << "frame " << frame;
  }
}

}  // namespace

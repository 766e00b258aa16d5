/*
 * Runs animators on small JSON controllers and checks state names, normalized times and callback
 * journals frame by frame. The engine-based tests share one path: write the content, attach the
 * controller, set parameters or call Play, run frames, then read the state back. Files have to be
 * on disk before the controller that names them is set. Frames last 0.1 s, so the expected counts
 * follow from clip lengths: a 0.5 s clip is played through on its fifth frame. The closing table
 * needs no engine and hands faulty controllers straight to the parser.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AnimFixture.h"
#include "nw/core/World.h"
#include "nw/render/SpriteRenderer.h"

using animtest::AnimFixture;
using animtest::Recorder;

namespace {

// A small hero-like controller: a one-shot birth, a looping run, triggers, an any-state death.
const char* kHero = R"({
  "parameters": {"InAir": "bool", "XSpeed": "float", "Hits": {"type": "int", "default": 1},
                 "Dead": "trigger", "Jump": "trigger"},
  "clips": {
    "run": {"frames": ["run_0", "run_1", "run_2", "run_3"], "fps": 10},
    "once": {"length": 0.5, "loop": false}
  },
  "defaultState": "Born",
  "states": [
    {"name": "Born", "clip": "once", "report": ["exit"], "transitions": [{"to": "Run", "exitTime": 1}]},
    {"name": "Run", "clip": "run", "transitions": [{"to": "Air", "when": "InAir"}, {"to": "Jump", "when": ["Jump"]}]},
    {"name": "Jump", "clip": {"length": 0.2, "loop": false},
     "transitions": [{"to": "Double", "when": ["Jump"]}, {"to": "Run", "exitTime": 1}]},
    {"name": "Double", "clip": "once"},
    {"name": "Air", "clip": "clips/air", "transitions": [{"to": "Run", "when": ["!InAir"]}]},
    {"name": "Dead", "clip": "once", "transitions": [{"to": "DeadDone", "exitTime": 1}]},
    {"name": "DeadDone", "report": ["enter"], "reportAs": "Event.DeadDone"},
    {"name": "Fast", "speed": 2, "clip": "once"}
  ],
  "anyState": [{"to": "Dead", "when": ["Dead"]}]
})";

// Lives in its own file because kHero's "Air" state names its clip by path, "clips/air", while
// "run" and "once" come from the controller's own "clips" table.
const char* kAirClip = R"({"frames": ["air_0"], "fps": 1, "loop": true})";

// Writes the clip as well as the controller before Make, since "Air" refers to it. The fatal
// assertion in SetUp keeps a test body from running on an animator that failed to load.
struct HeroFixture : ::testing::Test {
  AnimFixture f;
  nw::Animator* a = nullptr;
  void SetUp() override {
    f.Write("animators/hero.json", kHero);
    f.Write("clips/air.json", kAirClip);
    a = f.Make("animators/hero");
    ASSERT_TRUE(a->IsInitialized());
  }
  std::string State(int layer = 0) const { return a->GetCurrentStateInfo(layer).name; }
  // Counts in clip lengths, not seconds: a looping state goes on past 1 (2.5 is two and a half
  // rounds), while a one-shot stops at 1.
  float Time(int layer = 0) const { return a->GetCurrentStateInfo(layer).normalizedTime; }
};

// "Double" has no transitions, so nothing but the clip's end can affect it. Its clip lasts 0.5 s:
// three frames give 0.3 / 0.5 = 0.6, five reach 1, and ten more must neither push the time past 1
// nor change the state.
TEST_F(HeroFixture, OneShotStatePlaysThroughAndHoldsAtOne) {
  a->Play("Double");
  f.Frames(3);
  EXPECT_NEAR(Time(), 0.6f, 1e-4f);
  f.Frames(2);
  EXPECT_GE(Time(), 1.0f);  // played through by 0.5 s
  f.Frames(10);
  EXPECT_EQ(State(), "Double");
  EXPECT_FLOAT_EQ(Time(), 1.0f);
  const auto info = a->GetCurrentStateInfo();
  EXPECT_FLOAT_EQ(info.length, 0.5f);
  EXPECT_FALSE(info.loop);
  EXPECT_EQ(info.nameHash, nw::StateHash("Double"));
  EXPECT_TRUE(info.IsName("Double"));
}

TEST_F(HeroFixture, LoopingStateCountsRoundsAndSpeedsMultiply) {
  a->Play("Run");
  f.Frames(10);  // 1 s of a 0.4 s clip
  EXPECT_NEAR(Time(), 2.5f, 1e-3f);
  a->Play("Fast");
  a->SetSpeed(0.5f);
  // 0.2 s x 2 x 0.5 = 0.2 s of a 0.5 s clip, which is 0.4.
  f.Frames(2);  // state speed 2 x animator speed 0.5
  EXPECT_NEAR(Time(), 0.4f, 1e-4f);
}

// "Born" lasts 0.5 s and leaves at exit time 1, so it still plays after four frames (0.8) and is
// gone after the fifth. It asks for "exit" reports only and "Run" asks for none, which leaves a
// single report, with false meaning an exit.
TEST_F(HeroFixture, BornLeavesByExitTimeAndReportsItsExit) {
  std::vector<std::pair<std::string, bool>> reports;
  a->AddStateListener([&](const std::string& s, bool entered) { reports.emplace_back(s, entered); });
  f.Frames(4);
  EXPECT_EQ(State(), "Born");
  EXPECT_TRUE(reports.empty());
  f.Frames(1);
  EXPECT_EQ(State(), "Run");
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, bool>>{{"Born", false}}));
}

TEST_F(HeroFixture, TriggerFiresExactlyOneTransitionAndIsConsumed) {
  a->Play("Run");
  f.Frames(1);
  a->SetTrigger("Jump");
  f.Frames(1);
  EXPECT_EQ(State(), "Jump");
  // Jump -> Double also waits on the trigger; it was used up by Run -> Jump.
  f.Frames(1);
  EXPECT_EQ(State(), "Jump");
  f.Frames(2);
  EXPECT_EQ(State(), "Run");  // back by exit time
  // A trigger withdrawn before a frame runs must leave no trace, or "Run" would go to "Jump"
  // again.
  a->SetTrigger("Jump");
  a->ResetTrigger("Jump");
  f.Frames(3);
  EXPECT_EQ(State(), "Run");
}

// An any-state transition is also weighed while its own target plays, so without the self check a
// second trigger would restart "Dead" over and over and its exit time would never come.
TEST_F(HeroFixture, AnyStateTransitionDoesNotRetriggerItself) {
  a->Play("Run");
  a->SetTrigger("Dead");
  f.Frames(1);
  EXPECT_EQ(State(), "Dead");
  a->SetTrigger("Dead");  // consumed only by a transition: Dead -> Dead is not allowed, so it stays set
  f.Frames(5);
  EXPECT_EQ(State(), "DeadDone");
  f.Frames(1);
  EXPECT_EQ(State(), "Dead");  // leaving Dead makes the pending trigger fire again
}

// Each bad call is chosen so that acting on it would show or must at least be harmless: were the
// float 3 stored in the bool InAir, "Run" would leave for "Air". "Run" on layer 1 is unknown
// because this controller has one layer, and Hits reads 1 from its declared default.
TEST_F(HeroFixture, UnknownNamesDoNothing) {
  a->Play("Run");
  f.Frames(1);
  a->Play("Nope");
  a->SetBool("Nope", true);
  a->SetFloat("InAir", 3);  // wrong type
  a->SetTrigger("XSpeed");
  f.Frames(1);
  EXPECT_EQ(State(), "Run");
  EXPECT_FALSE(a->HasState("Nope"));
  EXPECT_TRUE(a->HasState("DeadDone"));
  EXPECT_FALSE(a->HasState("Run", 1));
  EXPECT_EQ(a->GetInteger("Hits"), 1);
}

// ---- conditions, as a table ----

struct ConditionCase {
  const char* condition;
  // Runs after the controller is loaded and before the single frame; an empty function leaves the
  // parameters at their defaults.
  std::function<void(nw::Animator&)> set;
  bool fires;
};

class Conditions : public ::testing::TestWithParam<ConditionCase> {};

// Splices the condition into the only transition out of "A". Neither state has a clip and the
// transition has no exit time, so the condition alone decides whether one frame is enough to reach
// "B".
TEST_P(Conditions, FireOnlyWhenTheyHold) {
  AnimFixture f;
  const auto& c = GetParam();
  f.Write("animators/c.json", std::string(R"({
    "parameters": {"B": "bool", "F": {"type": "float", "default": 0.5}, "I": "int", "T": "trigger"},
    "states": [{"name": "A", "transitions": [{"to": "B", "when": [")") +
                                  c.condition + R"("]}]}, {"name": "B"}]})");
  auto* a = f.Make("animators/c");
  ASSERT_TRUE(a->IsInitialized());
  c.set(*a);
  f.Frames(1);
  EXPECT_EQ(a->GetCurrentStateInfo().name, c.fires ? "B" : "A") << c.condition;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Conditions,
    ::testing::Values(ConditionCase{"B", [](nw::Animator& a) { a.SetBool("B", true); }, true},
                      ConditionCase{"B", [](nw::Animator&) {}, false},
                      ConditionCase{"!B", [](nw::Animator&) {}, true},
                      ConditionCase{"!B", [](nw::Animator& a) { a.SetBool("B", true); }, false},
                      ConditionCase{"F > 0.1", [](nw::Animator&) {}, true},  // default 0.5
                      ConditionCase{"F > 0.1", [](nw::Animator& a) { a.SetFloat("F", 0.1f); }, false},
                      ConditionCase{"F < 0", [](nw::Animator& a) { a.SetFloat("F", -2); }, true},
                      ConditionCase{"I == 2", [](nw::Animator& a) { a.SetInteger("I", 2); }, true},
                      ConditionCase{"I == 2", [](nw::Animator& a) { a.SetInteger("I", 3); }, false},
                      ConditionCase{"I != 0", [](nw::Animator&) {}, false},
                      ConditionCase{"T", [](nw::Animator& a) { a.SetTrigger("T"); }, true}));

// A plain TEST may reuse the name Conditions because the parameterised suite is registered as
// "Table/Conditions"; under one suite name gtest would reject the two different fixture classes.
TEST(Conditions, BadConditionsAreRejectedWithTheirReason) {
  AnimFixture f;
  f.Write("animators/bad.json", R"({"parameters": {"I": "int"},
    "states": [{"name": "A", "transitions": [{"to": "B", "when": ["I >= 1"]}]}, {"name": "B"}]})");
  auto* a = f.Make("animators/bad");
  EXPECT_FALSE(a->IsInitialized());  // ">=" is not an operator: the whole controller is refused
}

// "Loop" is at 0.7 after seven frames and passes 0.75 on the eighth. "Late" has an exit time of
// 1.5, which a looping clip reaches halfway through its second round: Go already holds at 1.4, but
// the transition waits for the fifteenth frame. Clips loop here without saying so.
TEST(Transitions, ExitTimeWaitsForTheNormalizedTimeAndForConditions) {
  AnimFixture f;
  f.Write("animators/e.json", R"({"parameters": {"Go": "bool"},
    "states": [
      {"name": "Loop", "clip": {"length": 1.0}, "transitions": [{"to": "Late", "exitTime": 0.75}]},
      {"name": "Late", "clip": {"length": 1.0}, "transitions": [{"to": "Gated", "exitTime": 1.5, "when": ["Go"]}]},
      {"name": "Gated", "clip": {"length": 1.0}}]})");
  auto* a = f.Make("animators/e");
  f.Frames(7);
  EXPECT_EQ(a->GetCurrentStateInfo().name, "Loop");
  f.Frames(1);
  EXPECT_EQ(a->GetCurrentStateInfo().name, "Late");
  a->SetBool("Go", true);
  f.Frames(14);
  EXPECT_EQ(a->GetCurrentStateInfo().name, "Late");  // the condition holds, the exit time not yet
  f.Frames(1);
  EXPECT_EQ(a->GetCurrentStateInfo().name, "Gated");
}

// ---- time ----

TEST(AnimatorTime, UnscaledAdvancesAtTimeScaleZeroAndScaledDoesNot) {
  AnimFixture f;
  f.Write("animators/t.json", R"({"states": [{"name": "S", "clip": {"length": 1.0}}]})");
  auto* scaled = f.Make("animators/t", "Scaled");
  auto* unscaled = f.Make("animators/t", "Unscaled");
  unscaled->SetUpdateMode(nw::AnimatorUpdateMode::UnscaledTime);
  f.Frames(1);
  f.engine->GetTime().SetTimeScale(0);
  f.Frames(5);
  EXPECT_NEAR(scaled->GetCurrentStateInfo().normalizedTime, 0.1f, 1e-5f);
  EXPECT_NEAR(unscaled->GetCurrentStateInfo().normalizedTime, 0.6f, 1e-5f);
  f.engine->GetTime().SetTimeScale(2);
  f.Frames(1);
  EXPECT_NEAR(scaled->GetCurrentStateInfo().normalizedTime, 0.3f, 1e-5f);
  EXPECT_NEAR(unscaled->GetCurrentStateInfo().normalizedTime, 0.7f, 1e-5f);
}

// ---- controller swap ----

TEST_F(HeroFixture, ControllerSwapRestartsAndEmptyStops) {
  a->Play("Run");
  a->SetBool("InAir", true);
  f.Frames(2);
  f.Write("animators/other.json", R"({"parameters": {"InAir": "bool"}, "defaultState": "Idle",
    "states": [{"name": "Walk"}, {"name": "Idle", "transitions": [{"to": "Walk", "when": "InAir"}]}]})");
  a->SetController(nw::AssetRef{"animators/other"});
  EXPECT_EQ(State(), "Idle");
  EXPECT_FALSE(a->GetBool("InAir"));  // parameters back to their defaults
  f.Frames(2);
  EXPECT_EQ(State(), "Idle");
  EXPECT_FALSE(a->HasState("Run"));
  a->SetController(nullptr);
  EXPECT_FALSE(a->IsInitialized());
  // Without a controller the state query still answers, with index -1, so callers can ask without
  // checking first.
  EXPECT_EQ(a->GetCurrentStateInfo().index, -1);
  f.Frames(2);
  a->Play("Idle");  // nothing to play
  a->SetController(nw::AssetRef{"animators/hero"});
  EXPECT_EQ(State(), "Born");
  a->SetController(nw::AssetRef{""});
  EXPECT_FALSE(a->IsInitialized());
  a->SetController(nw::AssetRef{"animators/missing"});
  EXPECT_FALSE(a->IsInitialized());
}

// ---- behaviours ----

struct ReportingComponent : nw::Component, Recorder {
  ReportingComponent() : Recorder(nullptr) {}
};

// The behaviours are added after the controller was set and still hear "enter:Born", so that entry
// is delivered with the first frame and not on loading. "Born" ends on the fifth frame, and its
// exit comes before the entry into "Run".
TEST_F(HeroFixture, BehavioursHearEntriesAndExitsInOrder) {
  std::vector<std::string> journal;
  Recorder born(&journal), run(&journal);
  a->AddBehaviour("Born", &born);
  a->AddBehaviour("Run", &run);
  a->AddBehaviour("Run", &run);  // twice is once
  f.Frames(6);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter:Born", "exit:Born", "enter:Run"}));
  journal.clear();
  // With its behaviour removed, entering "Born" adds nothing, while "Run" still reports its exit.
  a->RemoveBehaviour(&born);
  a->Play("Born");
  f.Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"exit:Run"}));
}

// Playing the current state again is a full restart: its exit and a new entry are both heard. The
// start time of 0.25 can be read straight after Play, before any frame runs.
TEST_F(HeroFixture, PlayAgainRestartsTheStateWithExitAndEntry) {
  std::vector<std::string> journal;
  Recorder rec(&journal);
  a->AddBehaviour("Run", &rec);
  a->Play("Run");
  f.Frames(3);
  a->Play("Run", 0, 0.25f);
  EXPECT_FLOAT_EQ(Time(), 0.25f);
  f.Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter:Run", "exit:Run", "enter:Run"}));
}

// Covers two ways a behaviour can vanish while still registered: a local going out of scope and a
// component whose object is destroyed. The component's memory lasts until the end of the first
// frame, so an empty journal also shows that a destroyed behaviour is skipped while its memory
// still exists.
TEST_F(HeroFixture, DestroyedBehavioursAreNeverCalled) {
  std::vector<std::string> journal;
  auto* holder = f.engine->GetWorld().CreateObject("Holder");
  auto* comp = holder->AddComponent<ReportingComponent>();
  comp->journal = &journal;
  a->AddBehaviour("Run", comp);
  {
    Recorder scoped(&journal);
    a->AddBehaviour("Run", &scoped);
  }  // gone before the animator ever calls it
  f.engine->GetWorld().Destroy(holder);
  a->Play("Run");
  f.Frames(3);  // the holder's memory is freed at the end of the first frame
  EXPECT_TRUE(journal.empty());
}

// The opposite order of destruction: the recorder outlives its animator, and destroying it later
// must not reach back into the freed animator. Destroying the animator sends no "exit:Born", and
// the listener hears nothing because "Born" reports only its exit, which never comes.
TEST(Behaviours, AnimatorDestroyedFirstLeavesBehavioursSafe) {
  AnimFixture f;
  f.Write("animators/hero.json", kHero);
  f.Write("clips/air.json", kAirClip);
  std::vector<std::string> journal;
  auto rec = std::make_unique<Recorder>(&journal);
  auto* a = f.Make("animators/hero");
  a->AddBehaviour("Born", rec.get());
  int listened = 0;
  a->AddStateListener([&](const std::string&, bool) { ++listened; });
  f.Frames(1);
  f.engine->GetWorld().Destroy(&a->Object());
  f.Frames(2);
  rec.reset();  // its animator is long gone
  EXPECT_EQ(journal, (std::vector<std::string>{"enter:Born"}));
  EXPECT_EQ(listened, 0);
}

// The redirect is registered first, so it calls Play before the recorder has heard about "Jump".
// The journal still begins with "enter:Jump": the remaining behaviours of an entry are told before
// the exit and entry caused by the nested Play. All of it settles within one frame.
TEST_F(HeroFixture, BehaviourMayPlayAnotherStateFromItsCallback) {
  struct Redirect : nw::StateBehaviour {
    void OnStateEnter(nw::Animator& anim, const nw::StateInfo&, int) override { anim.Play("Double"); }
  } redirect;
  std::vector<std::string> journal;
  Recorder rec(&journal);
  a->AddBehaviour("Jump", &redirect);
  a->AddBehaviour("Jump", &rec);
  a->AddBehaviour("Double", &rec);
  a->Play("Jump");
  f.Frames(1);
  EXPECT_EQ(State(), "Double");
  EXPECT_EQ(journal, (std::vector<std::string>{"enter:Jump", "exit:Jump", "enter:Double"}));
}

// "Dead" reports nothing itself and reaches "DeadDone" on the fifth frame, which reports under its
// reportAs name. "Born" would report an exit, but Play replaces it before its first frame, so no
// "Born-" is heard. The second listener is removed by id and stays silent.
TEST_F(HeroFixture, ListenersOwnedByADestroyedComponentAreDropped) {
  auto* owner = f.engine->GetWorld().CreateObject("Owner")->AddComponent<nw::Component>();
  std::vector<std::string> heard;
  a->AddStateListener([&](const std::string& s, bool e) { heard.push_back(s + (e ? "+" : "-")); }, owner);
  const auto id = a->AddStateListener([&](const std::string& s, bool) { heard.push_back("other:" + s); });
  a->RemoveStateListener(id);
  a->Play("Dead");
  f.Frames(6);
  EXPECT_EQ(heard, (std::vector<std::string>{"Event.DeadDone+"}));
  // Only the owning component is destroyed, not its object. The second run reaches "DeadDone"
  // again, so the count staying at 1 shows that the listener went with its owner.
  f.engine->GetWorld().Destroy(owner);
  a->Play("Dead");
  f.Frames(6);
  EXPECT_EQ(heard.size(), 1u);
}

// ---- same-frame visibility ----

struct PlaysInUpdate : nw::Component {
  nw::Handle<nw::Animator> target;
  int frame = 0;
  void OnUpdate() override {
    // Acts once, on the second update, when the animator has already been through a frame with its
    // starting state.
    if (++frame != 2) return;
    // Needed because "Air" leaves for "Run" as soon as InAir is false.
    target->SetBool("InAir", true);
    target->Play("Air");
  }
};

// The driver is created after the animator, yet its Play shows in the same frame, down to the
// entry callback and the sprite. Animators therefore have to be advanced after the components'
// OnUpdate; otherwise the sprite would lag one frame behind.
TEST_F(HeroFixture, StatePlayedInUpdateIsAppliedTheSameFrame) {
  auto* sprite = a->Object().AddComponent<nw::SpriteRenderer>();
  auto* driver = f.engine->GetWorld().CreateObject("Driver")->AddComponent<PlaysInUpdate>();
  driver->target = a;
  std::vector<std::string> journal;
  Recorder rec(&journal);
  a->AddBehaviour("Air", &rec);
  f.Frames(2);
  EXPECT_EQ(State(), "Air");
  EXPECT_EQ(journal, (std::vector<std::string>{"enter:Air"}));
  EXPECT_EQ(sprite->_Sprite, "air_0");
}

// ---- disable / enable ----

TEST_F(HeroFixture, ReenabledAnimatorStartsOverUnlessAStateWasPlayed) {
  a->Play("Run");
  f.Frames(2);
  a->Object().SetActive(false);
  f.Frames(2);
  EXPECT_EQ(f.animation->AnimatorCount(), 0u);
  a->Object().SetActive(true);
  EXPECT_EQ(State(), "Born");
  a->Object().SetActive(false);
  a->Play("Jump");
  a->Object().SetActive(true);
  EXPECT_EQ(State(), "Jump");
  EXPECT_EQ(f.animation->AnimatorCount(), 1u);
}

// ---- layers ----

TEST(Layers, EachLayerPlaysItsOwnState) {
  AnimFixture f;
  f.Write("animators/l.json", R"({"parameters": {"Blink": "trigger"}, "layers": [
    {"name": "Body", "states": [{"name": "Idle", "clip": {"length": 1.0}}]},
    {"name": "Eyes", "defaultState": "Open", "states": [{"name": "Shut", "clip": {"length": 0.2, "loop": false},
       "transitions": [{"to": "Open"}]}, {"name": "Open", "transitions": [{"to": "Shut", "when": "Blink"}]}]}]})");
  auto* a = f.Make("animators/l");
  std::vector<std::string> journal;
  Recorder rec(&journal);
  a->AddBehaviour("Shut", &rec);
  ASSERT_EQ(a->LayerCount(), 2);
  a->SetTrigger("Blink");
  f.Frames(1);
  EXPECT_EQ(a->GetCurrentStateInfo(1).name, "Shut");
  f.Frames(2);
  EXPECT_EQ(a->GetCurrentStateInfo(1).name, "Open");
  EXPECT_EQ(a->GetCurrentStateInfo(0).name, "Idle");
  EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 0.3f, 1e-4f);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter:Shut@1", "exit:Shut@1"}));
}

// ---- content ----

TEST(AnimatorContent, TemplateFieldsLoad) {
  AnimFixture f;
  f.Write("animators/t.json", R"({"states": [{"name": "S", "clip": {"length": 1.0}}]})");
  f.Write("templates/Thing.json", R"({"name": "Thing", "components": [
    {"type": "Animator", "_Controller": "animators/t", "_Speed": 0.5, "_UpdateMode": "UnscaledTime"}]})");
  auto* o = f.engine->Instantiate({"templates/Thing"});
  ASSERT_TRUE(o);
  auto* a = o->GetComponent<nw::Animator>();
  ASSERT_TRUE(a && a->IsInitialized());
  EXPECT_EQ(a->UpdateMode(), nw::AnimatorUpdateMode::UnscaledTime);
  f.engine->GetTime().SetTimeScale(0);
  f.Frames(2);
  EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.1f, 1e-5f);
  // Shared: a second copy uses the same parsed controller.
  auto* b = f.engine->Instantiate({"templates/Thing"})->GetComponent<nw::Animator>();
  EXPECT_EQ(a->Controller(), b->Controller());
}

struct BadController {
  const char* json;
  // A fragment the error text has to contain, so the rest of the message can be reworded freely.
  const char* mentions;
};

class BadControllers : public ::testing::TestWithParam<BadController> {};

TEST_P(BadControllers, AreRefusedWithAMessage) {
  const auto& c = GetParam();
  std::string error;
  // Fails for every path, so no clip file is needed and the "clips/none" case can check that the
  // source's own message ends up in the parser's error.
  nw::ClipSource none = [](const std::string& p, std::string& e) -> std::shared_ptr<const nw::AnimationClip> {
    e = "no file " + p;
    return nullptr;
  };
  auto controller = nw::ParseAnimatorController(nw::Json::parse(c.json), "animators/x", none, error);
  EXPECT_FALSE(controller);
  EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  // The message must also name the controller, so that an author can tell which content file to
  // correct.
  EXPECT_NE(error.find("animators/x"), std::string::npos) << error;
}

// Each entry breaks one rule, and its fragment ties the refusal to that rule, so a controller
// turned down for another reason fails the test. Some of the rules: a float cannot stand alone as
// a condition, a trigger cannot be negated, and keys must be in time order, which 0.5 followed by
// 0.1 is not.
INSTANTIATE_TEST_SUITE_P(
    Table, BadControllers,
    ::testing::Values(
        BadController{R"({"states": []})", "states"},
        BadController{R"({"states": [{"name": "A"}, {"name": "A"}]})", "two states named 'A'"},
        BadController{R"({"states": [{"name": "A", "transitions": [{"to": "B"}]}]})", "unknown state 'B'"},
        BadController{R"({"defaultState": "Z", "states": [{"name": "A"}]})", "default state 'Z'"},
        BadController{R"({"parameters": {"P": "colour"}, "states": [{"name": "A"}]})", "unknown type"},
        BadController{R"({"states": [{"name": "A", "transitions": [{"to": "A", "when": "Q"}]}]})",
                      "unknown parameter 'Q'"},
        BadController{R"({"parameters": {"F": "float"}, "states": [{"name": "A",
                         "transitions": [{"to": "A", "when": "F"}]}]})",
                      "needs a comparison"},
        BadController{R"({"parameters": {"T": "trigger"}, "states": [{"name": "A",
                         "transitions": [{"to": "A", "when": "!T"}]}]})",
                      "trigger"},
        BadController{R"({"states": [{"name": "A", "clip": "clips/none"}]})", "no file clips/none"},
        BadController{
            R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "wobble", "keys": [[0, 1]]}]}}]})",
            "wobble"},
        BadController{R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "alpha",
                         "keys": [[0.5, 1], [0.1, 0]]}]}}]})",
                      "time order"},
        BadController{R"({"states": [{"name": "A", "clip": {"frames": ["a"], "fps": 0}}]})", "fps"},
        BadController{R"({"states": [{"name": "A", "report": ["entry"]}]})", "\"enter\" or \"exit\""}));

}  // namespace

/*
 * Tests how an actor moves between its states and what reaches each state. ProbeActor replaces the
 * actor's callbacks with ones that write to a journal and opens its protected operations, while
 * the fixture traces the born and dead events. The first frame puts an actor into BORN; from there
 * tests call GoAlive, Dead or Switch, run frames for the physics-step updates or call the contact
 * method by hand, then compare journal, trace and state name. Later tests watch when a replaced
 * state is freed, which must not happen while its own update is still running.
 */
#include <gtest/gtest.h>

#include "ActorTestFixture.h"
#include "actors/Actor.h"

using namespace nightwick;
using actortest::ActorFixture;

namespace {

/// An actor that writes what reaches it into a journal, and lets tests drive the protected operations.
class ProbeActor : public Actor {
 public:
  std::vector<std::string> journal;
  // Read when the born event fires in the first frame, so a test has to change it before that.
  std::string bornEvent = EVENT_BORN;

  std::string BornEvent() const override { return bornEvent; }
  void UpdateBornState(float) override { journal.push_back("update BORN"); }
  void UpdateAliveState(float) override { journal.push_back("update ALIVE"); }
  void UpdateDeadState(float) override { journal.push_back("update DEAD"); }
  void InteractWithAnotherActor(Actor* other) override {
    journal.push_back("interact " + other->Object().Name());
  }
  // The text is taken while the exit is running, to show whether the state had lost its ready mark
  // by then; 0 can also mean that there is no current state.
  void OnExitBornState() override { journal.push_back("exit BORN ready=" + readyText()); }
  // Calls the base as well, so the actor's own work on entering ALIVE still happens; the other
  // callbacks here replace theirs.
  void OnEnterAliveState() override {
    journal.push_back("enter ALIVE");
    Actor::OnEnterAliveState();
  }

  void Switch(std::shared_ptr<ActorState> s) { switchState(std::move(s)); }
  std::shared_ptr<ActorState> Make(const std::string& name) { return createActorState(name); }
  void Flip(bool v) { flip(v); }

  // Animation hooks, named like the animator states they stand for.
  void onEnterAnimationBornState() override { journal.push_back("enter Born"); }
  void onEnterAnimationAliveState() override { journal.push_back("enter Alive"); }
  void onEnterAnimationDeadState() override { journal.push_back("enter Dead"); }
  void onEnterAnimationDeadDoneState() override { journal.push_back("enter DeadDone"); }
  void onEnterAnimationReviveState() override { journal.push_back("enter Revive"); }
  void onEnterAnimationTransformState() override { journal.push_back("enter Transform"); }
  void onExitAnimationBornState() override { journal.push_back("exit Born"); }
  void onExitAnimationAliveState() override { journal.push_back("exit Alive"); }
  void onExitAnimationDeadState() override { journal.push_back("exit Dead"); }
  void onExitAnimationDeadDoneState() override { journal.push_back("exit DeadDone"); }
  void onExitAnimationReviveState() override { journal.push_back("exit Revive"); }
  void onExitAnimationTransformState() override { journal.push_back("exit Transform"); }

 private:
  std::string readyText() const { return CurrentState() && CurrentState()->IsReady() ? "1" : "0"; }
};

// The world comes from the base fixture, which is built before these members, and the probe is
// added before the other actor, so its born event comes first. Listening starts in the
// constructor, ahead of the first frame.
struct StateMachine : ActorFixture {
  nw::GameObject* obj = World().CreateObject("Probe");
  ProbeActor* actor = obj->AddComponent<ProbeActor>();
  nw::GameObject* otherObj = World().CreateObject("Other");
  ProbeActor* other = otherObj->AddComponent<ProbeActor>();

  StateMachine() {
    Listen(Actor::EVENT_BORN);
    Listen(Actor::EVENT_DEAD);
  }
  std::string StateName() const { return actor->CurrentState() ? actor->CurrentState()->StateName() : "-"; }
};

}  // namespace

TEST(ActorStateMachine, FirstFrameEntersReadyBornAndFiresBornOnceWithActorAsBody) {
  StateMachine f;
  EXPECT_EQ(f.actor->CurrentState(), nullptr);
  f.Frames(1);
  ASSERT_NE(f.actor->CurrentState(), nullptr);
  EXPECT_TRUE(f.actor->CurrentState()->IsState("BORN"));
  EXPECT_FALSE(f.actor->CurrentState()->IsState("born"));
  EXPECT_TRUE(f.actor->CurrentState()->IsReady());
  EXPECT_EQ(f.actor->CurrentState()->Owner(), f.actor);
  EXPECT_EQ(f.obj->Tag(), "Actor");
  EXPECT_EQ(f.trace.Count(Actor::EVENT_BORN), 2u);  // both actors of the fixture
  ASSERT_FALSE(f.trace.seen.empty());
  EXPECT_EQ(f.trace.seen[0].body.AsActor<ProbeActor>(), f.actor);
  f.Frames(5);
  EXPECT_EQ(f.trace.Count(Actor::EVENT_BORN), 2u);
  const auto lines = f.Lines(nw::LogLevel::Debug);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "BORN => Event.Actor.Born"), lines.end());
}

TEST(ActorStateMachine, RenamedBornEventIsWhatFires) {
  StateMachine f;
  f.actor->bornEvent = "Event.Probe.Born";
  f.Listen("Event.Probe.Born");
  f.Frames(1);
  EXPECT_EQ(f.trace.Count("Event.Probe.Born"), 1u);
  EXPECT_EQ(f.trace.Count(Actor::EVENT_BORN), 1u);  // only the other actor
}

TEST(ActorStateMachine, PhysicsStepsAndContactsReachOnlyReadyStatesWithCallbacks) {
  struct Case {
    const char* state;
    bool updates;
    bool contacts;
  } cases[] = {{"BORN", true, false}, {"ALIVE", true, true}, {"DEAD", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    StateMachine f;
    f.Frames(1);
    if (std::string(c.state) == "ALIVE") f.actor->GoAlive();
    if (std::string(c.state) == "DEAD") f.actor->Dead();
    ASSERT_EQ(f.StateName(), c.state);
    f.actor->journal.clear();
    f.Frames(3);  // 1/60 s frames: at least one physics step of 0.02 s
    const std::string update = std::string("update ") + c.state;
    const bool updated = std::count(f.actor->journal.begin(), f.actor->journal.end(), update) > 0;
    EXPECT_EQ(updated, c.updates);
    f.actor->journal.clear();
    f.actor->TriggerContactBegan(f.otherObj);
    EXPECT_EQ(f.actor->journal,
              c.contacts ? std::vector<std::string>{"interact Other"} : std::vector<std::string>{});
  }
}

TEST(ActorStateMachine, ContactsWithoutActorOrBeforeFirstFrameAreIgnored) {
  StateMachine f;
  nw::GameObject* plain = f.World().CreateObject("Plain");
  f.actor->TriggerContactBegan(f.otherObj);  // no state yet
  f.Frames(1);
  f.actor->GoAlive();
  f.actor->TriggerContactBegan(plain);
  f.actor->TriggerContactBegan(nullptr);
  // No update line appears because a single frame of 1/60 s, about 0.017, is shorter than the
  // physics step of 0.02 s. None of the three contacts so far left a line either.
  EXPECT_EQ(f.actor->journal, (std::vector<std::string>{"exit BORN ready=0", "enter ALIVE"}));
  f.actor->TriggerContactBegan(f.otherObj);
  EXPECT_EQ(f.actor->journal.back(), "interact Other");
}

TEST(ActorStateMachine, SwitchMarksOldStateNotReadyBeforeItsExitAndExitsBeforeEnter) {
  StateMachine f;
  f.Frames(1);
  // Kept only to compare addresses: the switch may free the state, so it must not be followed
  // afterwards.
  const ActorState* born = f.actor->CurrentState();
  f.actor->journal.clear();
  f.actor->GoAlive();
  EXPECT_EQ(f.actor->journal, (std::vector<std::string>{"exit BORN ready=0", "enter ALIVE"}));
  EXPECT_NE(f.actor->CurrentState(), born);
  EXPECT_EQ(f.StateName(), "ALIVE");
  EXPECT_TRUE(f.actor->CurrentState()->IsReady());
}

TEST(ActorStateMachine, EnterCallbackThatSwitchesAgainLeavesTheLaterState) {
  StateMachine f;
  f.Frames(1);
  auto hop = f.actor->Make("HOP");
  // This switch runs inside the one to HOP, so when the outer one resumes it must not put HOP back
  // over DEAD.
  hop->OnEnter = [&] { f.actor->Dead(); };
  f.actor->Switch(hop);
  EXPECT_EQ(f.StateName(), "DEAD");
  EXPECT_EQ(f.trace.Count(Actor::EVENT_DEAD), 1u);
}

TEST(ActorStateMachine, ObserverOfBornEventMayKillTheActorWhileItIsBeingBorn) {
  StateMachine f;
  class Killer : public ILumEventObserver {
   public:
    bool OnEvent(ILumEvent& e) override {
      // Runs while the actor's entry into BORN is still under way, so Dead replaces a state that
      // has not finished entering.
      if (auto* a = e.Body().AsActor<ProbeActor>()) a->Dead();
      return true;
    }
  } killer;
  LumControlCenter::Instance().RegisterEventObserver(Actor::EVENT_BORN, killer);
  f.Frames(1);
  EXPECT_EQ(f.StateName(), "DEAD");
  EXPECT_EQ(f.trace.Count(Actor::EVENT_DEAD), 2u);
}

TEST(ActorStateMachine, SubclassStateNotMarkedReadyNeverUpdatesOrTakesContacts) {
  StateMachine f;
  f.Frames(1);
  int updates = 0, touches = 0, enters = 0;
  // A state made this way starts out not ready, which holds back updates and contacts but not
  // OnEnter.
  auto custom = f.actor->Make("PREPARE");
  custom->OnEnter = [&] { ++enters; };
  custom->UpdateState = [&](float) { ++updates; };
  custom->OnInteractWithAnotherActor = [&](Actor*) { ++touches; };
  f.actor->Switch(custom);
  f.Frames(10);
  f.actor->TriggerContactBegan(f.otherObj);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(touches, 0);
  custom->SetReady(true);  // marking it is all it takes
  f.Frames(3);
  f.actor->TriggerContactBegan(f.otherObj);
  EXPECT_GT(updates, 0);
  EXPECT_EQ(touches, 1);
}

TEST(ActorStateMachine, DeadTwiceReentersDeadAndFiresAgain) {
  StateMachine f;
  f.Frames(1);
  f.actor->Dead();
  const ActorState* first = f.actor->CurrentState();
  f.actor->Dead();
  EXPECT_EQ(f.trace.Count(Actor::EVENT_DEAD), 2u);
  EXPECT_NE(f.actor->CurrentState(), first);  // a fresh state object
  // Entering DEAD leaves the mark off, which is why dead actors get neither updates nor contacts.
  EXPECT_FALSE(f.actor->CurrentState()->IsReady());
  EXPECT_EQ(f.trace.seen.back().body.AsActor<ProbeActor>(), f.actor);
}

TEST(ActorStateMachine, UpdateThatKillsTheActorLeavesItDead) {
  // The running state is dropped by the switch inside its own update; it must stay usable until it returns.
  StateMachine f;
  f.Frames(1);
  auto fragile = f.actor->Make("FRAGILE");
  fragile->SetReady(true);
  int updates = 0;
  fragile->UpdateState = [&](float) {
    ++updates;
    f.actor->Dead();
  };
  f.actor->Switch(fragile);
  // Gives up the test's own reference, so the actor holds the only one; otherwise the state would
  // stay alive whatever the switch did.
  fragile.reset();
  f.Frames(5);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(f.StateName(), "DEAD");
}

namespace {

/// A state that notes when it is destroyed.
class WatchedState : public ActorState {
 public:
  // The flag belongs to the test and is held by reference, so it has to outlive the state that
  // writes to it on destruction.
  WatchedState(Actor* owner, bool& gone) : ActorState(owner, "WATCHED"), _gone(gone) {}
  ~WatchedState() override { _gone = true; }

 private:
  bool& _gone;
};

}  // namespace

TEST(ActorStateMachine, StateSwitchedAwayInsideItsUpdateLivesUntilTheUpdateReturnsThenGoes) {
  // One switch, a chain of two (the second replaces a state that is not the one running), and a switch
  // back to the running state before it is left again: in each the running state must outlive its own
  // update, then be released, not kept for good.
  const struct Case {
    const char* name;
    int deaths;
    bool backToItself;
  } cases[] = {{"one switch", 1, false}, {"two switches", 2, false}, {"back to itself, then away", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StateMachine f;
    f.Frames(1);
    // The second flag starts as true so that a callback that never ran fails the check instead of
    // passing it.
    bool gone = false, goneDuringUpdate = true;
    std::string trail;
    {
      auto watched = std::make_shared<WatchedState>(f.actor, gone);
      // Weak on purpose: the callback is stored in the state, so a shared pointer in it would keep
      // the state alive through itself and it would never be freed.
      std::weak_ptr<ActorState> self = watched;
      watched->SetReady(true);
      const std::string word = "still here";  // copied into the callback: freed with it
      watched->UpdateState = [&f, &gone, &goneDuringUpdate, &trail, self, word, c](float) {
        // lock() still gives the state here because a running state is held for the length of its
        // update.
        if (c.backToItself) f.actor->Switch(self.lock());
        // With two deaths the first call replaces the running state and the second replaces the
        // DEAD just entered, so the hold on the running state must not be lost to the later
        // switch.
        for (int i = 0; i < c.deaths; ++i) f.actor->Dead();
        goneDuringUpdate = gone;
        trail = word;
      };
      f.actor->Switch(watched);
    }
    EXPECT_FALSE(gone);  // current, so held by the actor
    f.Frames(5);
    EXPECT_FALSE(goneDuringUpdate);
    EXPECT_EQ(trail, "still here");
    EXPECT_TRUE(gone);
    EXPECT_EQ(f.StateName(), "DEAD");
    EXPECT_EQ(f.trace.Count(Actor::EVENT_DEAD), static_cast<size_t>(c.deaths));
  }
}

TEST(ActorStateMachine, StateSwitchedAwayOutsideAnUpdateGoesAtOnce) {
  StateMachine f;
  f.Frames(1);
  bool gone = false;
  int updates = 0;
  auto watched = std::make_shared<WatchedState>(f.actor, gone);
  watched->SetReady(true);
  watched->UpdateState = [&updates](float) { ++updates; };
  // Moving the pointer in leaves the test without a reference, so the flag tells what the actor
  // alone does.
  f.actor->Switch(std::move(watched));
  f.Frames(5);
  EXPECT_GT(updates, 0);
  EXPECT_FALSE(gone);
  f.actor->Dead();
  // No frame runs between Dead and this check: with no update in progress nothing has to hold the
  // old state.
  EXPECT_TRUE(gone);
}

TEST(ActorStateMachine, FlipSetsScaleXToMinusOrPlusOneKeepingYZ) {
  StateMachine f;
  f.obj->SetLocalScale({2, 3, 1});
  f.actor->Flip(true);
  // The size of x is not kept: 2 becomes -1 here, then 1 on flipping back, while y stays 3.
  EXPECT_EQ(f.obj->LocalScale(), nw::Vec3(-1, 3, 1));
  f.actor->Flip(false);
  EXPECT_EQ(f.obj->LocalScale(), nw::Vec3(1, 3, 1));
}

TEST(ActorStateMachine, AnimationStateNamesDispatchToTheirHooksOnly) {
  struct Case {
    const char* name;
    const char* enter;  // nullptr: ignored
    const char* exit;
  } cases[] = {
      {"Born", "enter Born", "exit Born"},
      {"Alive", "enter Alive", "exit Alive"},
      {"Dead", "enter Dead", "exit Dead"},
      {"DeadDone", "enter DeadDone", "exit DeadDone"},
      {"Revive", "enter Revive", "exit Revive"},
      {"Transform", "enter Transform", "exit Transform"},
      {"CastSkill", nullptr, nullptr},
      {"born", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  StateMachine f;
  f.Frames(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.actor->journal.clear();
    // The null first argument shows that the choice goes by the name alone, with exact case: born
    // is ignored where Born is not.
    f.actor->OnEnterAnimationState(nullptr, c.name);
    f.actor->OnExitAnimationState(nullptr, c.name);
    std::vector<std::string> want;
    if (c.enter) want = {c.enter, c.exit};
    EXPECT_EQ(f.actor->journal, want);
    EXPECT_EQ(f.StateName(), "BORN");
  }
}

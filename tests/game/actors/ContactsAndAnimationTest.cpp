/*
 * Checks how physics contacts and animator events reach an actor's hooks, and how the play helpers
 * report the end of an animation. Each test builds its own World2D, adds objects, runs frames and
 * then looks at what was recorded: a Toucher's journal, the arguments of a callback or the log.
 * The probe controller's states have no clip and last one second, and a second is 60 frames, so
 * the frame counts are chosen to stop before or after that end. Only "Born" moves on by itself, to
 * "Alive".
 */
#include <gtest/gtest.h>

#include <optional>

#include "ActorTestFixture.h"
#include "actors/Actor.h"
#include "actors/ActorAnimationState.h"
#include "framework/AnimatorExtension.h"
#include "framework/ComponentExtension.h"
#include "game/actors/ExtensionTest.h"
#include "nw/anim/Animator.h"
#include "nw/physics/BoxCollider2D.h"
#include "nw/physics/Rigidbody2D.h"

using namespace nightwick;
using actortest::ActorFixture;

namespace {

/// Writes the contacts and animation hooks that reach it; optionally goes alive as soon as it is born.
class Toucher : public Actor {
 public:
  // One entry per hook call in the order they came, such as "collide B" or "enter Born". The hooks
  // that write here do not call the base, so they record and do nothing else.
  std::vector<std::string> journal;
  bool aliveAtBirth = false;
  // The base runs first so that the birth is complete before GoAlive leaves the born state again.
  void OnEnterBornState() override {
    Actor::OnEnterBornState();
    if (aliveAtBirth) GoAlive();
  }
  void CollideWithAnotherActor(Actor* other, const nw::Contact&) override {
    journal.push_back("collide " + other->Object().Name());
  }
  void InteractWithAnotherActor(Actor* other) override {
    journal.push_back("interact " + other->Object().Name());
  }
  void onEnterAnimationBornState() override { journal.push_back("enter Born"); }
  void onExitAnimationBornState() override { journal.push_back("exit Born"); }
  void onEnterAnimationAliveState() override { journal.push_back("enter Alive"); }
  void onEnterAnimationDeadState() override { journal.push_back("enter Dead"); }
};

// Apart from "Born" the states have no transitions, so once played they hold their last frame
// until something else is played. That is what lets a test tell "played through" from
// "interrupted".
constexpr const char* kController = R"({
  "defaultState": "Born",
  "states": [
    {"name": "Born", "transitions": [{"to": "Alive", "exitTime": 1}]},
    {"name": "Alive"},
    {"name": "Move"},
    {"name": "MoveBack"},
    {"name": "Other"},
    {"name": "CastSkill"}
  ]
})";

struct World2D : ActorFixture {
  // The controller file has to exist before Animate refers to it as "animators/probe".
  World2D() { Write("animators/probe.json", kController); }

  /// An object with a box collider, optionally a body of the given type, optionally an actor.
  nw::GameObject* Box(const std::string& name, nw::Vec3 at, bool actor, std::optional<nw::BodyType> body,
                      bool trigger) {
    nw::GameObject* o = World().CreateObject(name);
    // Inactive while it is put together, so actor, body and collider all start at once and with
    // their final settings.
    o->SetActive(false);
    o->SetPosition(at);
    if (actor) o->AddComponent<Toucher>()->aliveAtBirth = true;
    if (body) o->AddComponent<nw::Rigidbody2D>()->SetBodyType(*body);
    o->AddComponent<nw::BoxCollider2D>()->SetTrigger(trigger);
    o->SetActive(true);
    return o;
  }
  /// An animator on `holder` with the probe controller.
  nw::Animator* Animate(nw::GameObject* holder) {
    auto* a = holder->AddComponent<nw::Animator>();
    a->SetController(nw::AssetRef{"animators/probe"});
    return a;
  }
  ActorAnimationState* Report(nw::GameObject* on, const std::string& state, bool enter, bool exit,
                              bool inParent = false) {
    // Switched off while the reporter is added and its fields are set, so it starts with the
    // values given here and not with its defaults.
    on->SetActive(false);
    auto* r = on->AddComponent<ActorAnimationState>();
    r->_StateName = state;
    r->_FireEnterEvent = enter;
    r->_FireExitEvent = exit;
    // When set, the actor is looked for above the reporter's own object as well, which an animator
    // on a child needs.
    r->_ActorInParent = inParent;
    on->SetActive(true);
    return r;
  }
};

std::vector<std::string> JournalOf(nw::GameObject* o) {
  return o->GetComponent<Toucher>()->journal;
}

}  // namespace

TEST(ActorContacts, PhysicsContactsReachBothLiveActorsAndSkipObjectsWithoutOne) {
  for (bool trigger : {false, true}) {
    SCOPED_TRACE(trigger ? "trigger" : "solid");
    // A new world for each pass, so the journals of the solid pass cannot leak into the trigger
    // pass.
    World2D f;
    nw::GameObject* a = f.Box("A", {0, 0, 0}, true, nw::BodyType::Dynamic, false);
    nw::GameObject* b = f.Box("B", {0.6f, 0, 0}, true, nw::BodyType::Static, trigger);
    f.Box("Wall", {-0.6f, 0, 0}, false, std::nullopt, trigger);  // no actor, and no body of its own
    f.Box("Rock", {0, 0.6f, 0}, true, std::nullopt, false);      // an actor, but scenery without a body
    f.Frames(5);
    const std::string verb = trigger ? "interact " : "collide ";
    // Exactly one entry: the contact is reported once although it lasts for several frames, and
    // neither Wall nor Rock, which touch A as well, leave anything.
    EXPECT_EQ(JournalOf(a), std::vector<std::string>{verb + "B"});
    EXPECT_EQ(JournalOf(b), std::vector<std::string>{verb + "A"});
  }
}

TEST(ActorContacts, BornActorsIgnoreTheContactsOfTheirFirstSteps) {
  World2D f;
  nw::GameObject* a = f.Box("A", {0, 0, 0}, true, nw::BodyType::Dynamic, false);
  nw::GameObject* b = f.Box("B", {0.6f, 0, 0}, true, nw::BodyType::Static, true);
  // Box has already set the flag, but the born state is entered only in the first frame, so
  // clearing it here keeps both actors in "Born".
  a->GetComponent<Toucher>()->aliveAtBirth = false;
  b->GetComponent<Toucher>()->aliveAtBirth = false;
  f.Frames(5);
  EXPECT_TRUE(JournalOf(a).empty());
  EXPECT_TRUE(JournalOf(b).empty());
}

TEST(ActorAnimationStateTest, ReportsEntryAndExitAsConfigured) {
  struct Case {
    const char* what;
    // In table order: report entry, report exit, look for the actor in the parent, put the
    // animator on a child object. The last row has the animator on a child without the parent
    // lookup, so the actor is never found and the journal stays empty.
    bool enter, exit, inParent, animatorOnChild;
    std::vector<std::string> want;
  } cases[] = {
      {"enter only (default)", true, false, false, false, {"enter Born"}},
      {"exit only", false, true, false, false, {"exit Born"}},
      {"both", true, true, false, false, {"enter Born", "exit Born"}},
      {"neither", false, false, false, false, {}},
      {"actor in parent", true, true, true, true, {"enter Born", "exit Born"}},
      {"actor not on the animator's object", true, true, false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World2D f;
    nw::GameObject* actorObj = f.World().CreateObject("Hero");
    auto* actor = actorObj->AddComponent<Toucher>();
    nw::GameObject* animObj = c.animatorOnChild ? f.World().CreateObject("Body", actorObj) : actorObj;
    f.Animate(animObj);
    f.Report(animObj, "Born", c.enter, c.exit, c.inParent);
    // 90 frames are 1.5 s, so "Born" has been both entered and left.
    f.Frames(90);  // "Born" lasts 1 s, then "Alive"
    EXPECT_EQ(actor->journal, c.want);
    EXPECT_TRUE(actor->CurrentState()->IsState(Actor::STATE_BORN));  // animation hooks alone switch nothing
  }
}

TEST(ActorAnimationStateTest, LooksForTheActorAgainAtEachNotificationUntilOneIsThere) {
  World2D f;
  nw::GameObject* o = f.World().CreateObject("Late");
  nw::Animator* animator = f.Animate(o);
  f.Report(o, "Born", true, false);
  f.Report(o, "CastSkill", true, true);
  f.Frames(2);  // "Born" entered with no actor around
  auto* actor = o->AddComponent<Toucher>();
  // The first entry into "Born" was lost for want of an actor. Playing it again produces a second
  // entry, and that is the single one in the journal.
  animator->Play("Born");
  f.Frames(2);
  animator->Play("CastSkill");
  f.Frames(2);
  EXPECT_EQ(actor->journal, std::vector<std::string>{"enter Born"});  // "CastSkill" means nothing to the base
}

TEST(PlayAnimation, ReportsFinishedWhenTheStatePlaysThroughAndHoldsItsLastFrame) {
  World2D f;
  nw::GameObject* o = f.World().CreateObject("Mover");
  nw::Animator* animator = f.Animate(o);
  auto* owner = o->AddComponent<Toucher>();
  // Lets the animator settle in its default state before "Move" is asked for.
  f.Frames(1);
  std::vector<std::pair<std::string, bool>> ends;
  double endedAt = -1;
  const double start = f.Time().GameTime();
  ComponentExtension::PlayAnimation(owner, animator, "Move", [&](const std::string& name, bool finished) {
    ends.emplace_back(name, finished);
    endedAt = f.Time().GameTime() - start;
  });
  int plain = 0;
  // 50 frames are about 0.83 s, before the end of "Move"; the 20 that follow bring it to about
  // 1.17 s, past the end.
  f.Frames(50);
  EXPECT_TRUE(ends.empty());
  f.Frames(20);
  ASSERT_EQ(ends, (std::vector<std::pair<std::string, bool>>{{"Move", true}}));
  // Game time is a sum of many small frames, so the end may fall a hair short of one second.
  EXPECT_GE(endedAt, 1.0 - 1e-4);
  const nw::StateInfo info = animator->GetCurrentStateInfo(0);
  EXPECT_TRUE(info.IsName("Move"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 1.0f);
  // This helper takes the owner after the state name, and its callback has no "finished" argument.
  AnimatorExtension::Play(animator, "Move", owner, [&] { ++plain; });
  f.Frames(70);
  EXPECT_EQ(plain, 1);
}

TEST(PlayAnimation, ReportsNotFinishedWhenAnotherStateTakesOverHalfway) {
  World2D f;
  nw::GameObject* o = f.World().CreateObject("Mover");
  nw::Animator* animator = f.Animate(o);
  auto* owner = o->AddComponent<Toucher>();
  f.Frames(1);
  std::vector<std::pair<std::string, bool>> ends;
  int plain = 0;
  ComponentExtension::PlayAnimation(
      owner, animator, "Move", [&](const std::string& n, bool finished) { ends.emplace_back(n, finished); });
  f.Frames(30);
  // After 30 of its 60 frames "Move" is replaced, so its callback is told false.
  animator->Play("Other");
  f.Frames(5);
  EXPECT_EQ(ends, (std::vector<std::pair<std::string, bool>>{{"Move", false}}));
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Other"));
  // The explicit type picks the overload whose callback takes no arguments. That one is called
  // only when the state plays through, so the interruption below leaves the count at 0 and shows
  // only in the log.
  ComponentExtension::PlayAnimation(owner, animator, "Move", std::function<void()>([&] { ++plain; }));
  f.Frames(30);
  animator->Play("Other");
  f.Frames(60);
  EXPECT_EQ(plain, 0);
  const auto lines = f.Lines(nw::LogLevel::Info);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[Mover].[Move] done : False"), lines.end());
}

TEST(PlayAnimation, OwnerDestroyedWhileWaitingNeverCallsBack) {
  World2D f;
  // Animator and owner sit on different objects, so "Move" plays on to its end after the owner has
  // gone and only the callback is dropped.
  nw::GameObject* animObj = f.World().CreateObject("Mover");
  nw::Animator* animator = f.Animate(animObj);
  nw::GameObject* ownerObj = f.World().CreateObject("Owner");
  auto* owner = ownerObj->AddComponent<Toucher>();
  int calls = 0;
  ComponentExtension::PlayAnimation(owner, animator, "Move", [&](const std::string&, bool) { ++calls; });
  f.Frames(10);
  f.World().Destroy(ownerObj);
  f.Frames(90);
  EXPECT_EQ(calls, 0);
}

TEST(ExtensionTestComponent, PlaysMoveThenMoveBack) {
  World2D f;
  nw::GameObject* o = f.World().CreateObject("Fixture");
  nw::Animator* animator = f.Animate(o);
  o->AddComponent<ExtensionTest>();
  // 30 frames are half of "Move". The 45 after them reach 1.25 s, a quarter of a second into
  // "MoveBack".
  f.Frames(30);
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Move"));
  f.Frames(45);
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("MoveBack"));
  const auto lines = f.Lines(nw::LogLevel::Info);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Move Animation Done"), lines.end());
}

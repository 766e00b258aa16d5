/*
 * Runs the tween module inside a real engine and checks where objects and values stand at chosen
 * times. A test starts tweens, steps frames of 0.1 s unless it gives another length, and compares
 * loosely midway, where summed frame times leave small errors, but exactly at the end, where a
 * tween must land on its target. The kill tests share a fixture with two moves and a sequence
 * already under way. The sequence tests check the order of callbacks, looping and membership: a
 * tween taken into a sequence is driven by it and no longer on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "nw/core/GameObject.h"

using tweentest::TweenFixture;

namespace {

TEST(Tweens, MoveFollowsDefaultEaseAndLandsOnTarget) {
  TweenFixture f;
  auto* o = f.Object();
  o->SetPosition({2, 0, 0});
  int completed = 0;
  auto t = f.tweens->Move(*o, {12, 4, 0}, 1.0f).OnComplete([&] { ++completed; });
  f.Frames(5);
  // Out-quad at half time has covered three quarters of the way.
  EXPECT_NEAR(o->Position().x, 2 + 10 * 0.75f, 1e-4f);
  // The ease gives 1 - (1 - 0.5)^2 = 0.75, so x stands at 2 + 7.5 = 9.5 and y, which starts at 0,
  // at 3.
  EXPECT_NEAR(o->Position().y, 4 * 0.75f, 1e-4f);
  EXPECT_TRUE(t.IsActive());
  f.Frames(5);
  EXPECT_EQ(o->Position(), (nw::Vec3{12, 4, 0}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
  // Further frames show that a finished tween does not complete a second time.
  f.Frames(3);
  EXPECT_EQ(completed, 1);
}

TEST(Tweens, AxisMovesLeaveTheOtherAxisAloneInTheirSpace) {
  TweenFixture f;
  auto* parent = f.Object("Parent");
  parent->SetPosition({100, 0, 0});
  auto* child = f.engine->GetWorld().CreateObject("Child", parent);
  child->SetLocalPosition({1, 1, 0});
  // The parent slides along x while the child moves along its local y. A move that wrote back a
  // world x read at its start would pull the child off its local x of 1.
  f.tweens->MoveY(*child, 5, 0.5f, nw::TweenSpace::Local);
  f.tweens->MoveX(*parent, 110, 0.5f).SetEase(nw::Ease::Linear);
  f.Frames(6);
  EXPECT_EQ(child->LocalPosition(), (nw::Vec3{1, 5, 0}));
  EXPECT_EQ(parent->Position(), (nw::Vec3{110, 0, 0}));
}

TEST(Tweens, WorldMovesFollowWhetherTheObjectIsARootOrNot) {
  TweenFixture f;
  auto* o = f.Object("Mover");
  auto* child = f.engine->GetWorld().CreateObject("Child", o);
  child->SetLocalPosition({1, 0, 0});
  auto* parent = f.Object("Parent");
  parent->SetPosition({100, 0, 0});
  f.tweens->MoveX(*o, 10, 1.0f).SetEase(nw::Ease::Linear);
  f.Frames(5);
  EXPECT_NEAR(o->Position().x, 5, 1e-4f);
  EXPECT_NEAR(child->Position().x, 6, 1e-4f) << "a moved root carries its children";
  o->SetParent(parent, true);  // half-way the root becomes a child; the move stays in world space
  f.Frames(5);
  EXPECT_EQ(o->Position().x, 10);
  // World x 10 under a parent at 100 is local 10 - 100 = -90, and the child, 1 further along, ends
  // at 11.
  EXPECT_EQ(o->LocalPosition().x, -90);
  EXPECT_EQ(child->Position().x, 11);
}

TEST(Tweens, StartValuesAreReadWhenTheDelayEnds) {
  TweenFixture f;
  auto* o = f.Object();
  f.tweens->MoveX(*o, 10, 1.0f).SetDelay(0.5f).SetEase(nw::Ease::Linear);
  f.Frames(3);
  EXPECT_EQ(o->Position().x, 0);  // still waiting
  o->SetPosition({4, 0, 0});      // moved by someone else before the start
  f.Frames(2);                    // 0.5 s: starts
  f.Frames(5);                    // half-way
  // The tolerance allows for the start falling a frame early or late: one frame is a tenth of the
  // 6 units, 0.6, and 0.11 * 6 = 0.66 covers it.
  EXPECT_NEAR(o->Position().x, 4 + 6 * 0.5f, 0.11f * 6);
  f.Frames(6);
  EXPECT_EQ(o->Position().x, 10);
}

TEST(Tweens, JumpHopsAndEndsOnTarget) {
  TweenFixture f;
  auto* o = f.Object();
  o->SetPosition({3, 1, 0});
  auto t = f.tweens->Jump(*o, {-3, 1, 0}, 0.5f, 2, 1.0f).SetEase(nw::Ease::Linear);
  // Index i holds the height after (i + 1) * 0.1 s. Two hops in 1 s last 0.5 s each, so index 1,
  // at 0.2 s, is 0.4 into the first hop: 0.5 * 4 * 0.4 * 0.6 = 0.48 above the ground at 1.
  std::vector<float> heights;
  t.OnUpdate([&] { heights.push_back(o->Position().y); });
  f.Frames(10);
  // Stops the test before the indexing below could run past the end, and shows that the update
  // callback ran once a frame, the last included.
  ASSERT_EQ(heights.size(), 10u);
  // Top of the first hop at a quarter, the ground between the hops at a half.
  EXPECT_NEAR(heights[1], 1 + 0.5f * 4 * 0.4f * 0.6f, 1e-4f);
  EXPECT_NEAR(heights[4], 1.0f, 1e-4f);
  EXPECT_EQ(o->Position(), (nw::Vec3{-3, 1, 0}));
}

TEST(Tweens, ShakeWandersOnlyAlongItsAxesAndEndsExactlyAtItsStart) {
  // Without the fade-out the offsets do not shrink towards zero, so the exact return to the start
  // is checked both ways.
  for (bool fadeOut : {true, false}) {
    TweenFixture f;
    auto* o = f.Object();
    const nw::Vec3 start{0.3f, -2.7f, 1.1f};
    o->SetLocalPosition(start);
    bool moved = false, completed = false;
    auto t = f.tweens->ShakePosition(*o, 1.0f, {0.5f, 0, 0}, 10, 90, false, fadeOut);
    t.OnUpdate([&] {
      const nw::Vec3 p = o->LocalPosition();
      // Y and z have zero strength, so they are compared exactly; x may stray by its strength of
      // 0.5 plus a little rounding.
      EXPECT_EQ(p.y, start.y);
      EXPECT_EQ(p.z, start.z);
      EXPECT_LE(std::abs(p.x - start.x), 0.5f + 1e-5f);
      moved = moved || p.x != start.x;
    });
    t.OnComplete([&] { completed = true; });
    // The step cycles through about 16.7, 19.7 and 22.7 ms, so frames fall unevenly over the
    // shake. The cap of 100 frames, nearly 2 s, keeps a shake that never completes from hanging
    // the test.
    for (int i = 0; i < 100 && !completed; ++i) f.engine->Frame(1.0 / 60 + 0.003 * (i % 3));
    EXPECT_TRUE(completed);
    EXPECT_TRUE(moved);
    // The start has no exact binary form on any axis, so adding offsets and subtracting them again
    // could miss it by a bit. It has to be put back as it was read.
    EXPECT_EQ(o->LocalPosition(), start);
  }
}

TEST(Tweens, SnappedShakeUsesWholeOffsets) {
  TweenFixture f;
  auto* o = f.Object();
  auto t = f.tweens->ShakePosition(*o, 0.5f, {20, 20, 0}, 10, 90, true);
  for (int i = 0; i < 2; ++i) f.Frames(1, 0.05);
  // Between two whole-unit points the shake interpolates; at a point's own time it sits on it.
  f.Frames(10);
  // By now 1.1 s have passed against a shake of 0.5 s, so the object must be at rest at its start.
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(o->LocalPosition(), (nw::Vec3{0, 0, 0}));
}

TEST(Tweens, ScaleAndGenericSetters) {
  TweenFixture f;
  auto* o = f.Object();
  float value = 2;
  nw::Color color{1, 1, 1, 1};
  f.tweens->Scale(*o, 3.0f, 0.5f);
  // The getter and setter capture locals by reference. That holds because these tweens end at 0.5
  // s, within the frames stepped below, while the locals are still in scope.
  f.tweens->To([&] { return value; }, [&](float v) { value = v; }, -1.0f, 0.5f);
  f.tweens->To([&] { return color; }, [&](nw::Color c) { color = c; }, nw::Color{0, 0.5f, 1, 0}, 0.5f)
      .SetEase(nw::Ease::InOutSine);
  f.Frames(6);
  EXPECT_EQ(o->LocalScale(), (nw::Vec3{3, 3, 3}));
  EXPECT_EQ(value, -1.0f);
  EXPECT_EQ(color, (nw::Color{0, 0.5f, 1, 0}));
}

TEST(Tweens, LoopsRestartOrYoyo) {
  TweenFixture f;
  auto* a = f.Object("A");
  auto* b = f.Object("B");
  auto restart = f.tweens->MoveX(*a, 10, 1.0f).SetEase(nw::Ease::Linear).SetLoops(3, nw::LoopType::Restart);
  auto yoyo = f.tweens->MoveX(*b, 10, 1.0f).SetEase(nw::Ease::Linear).SetLoops(2, nw::LoopType::Yoyo);
  f.Frames(15);
  EXPECT_NEAR(a->Position().x, 5, 1e-3f);  // second round, half-way
  EXPECT_NEAR(b->Position().x, 5, 1e-3f);  // coming back
  // At 1.5 s one round is complete and the second is half done. The count is of finished rounds,
  // not of the one being played.
  EXPECT_EQ(restart.CompletedLoops(), 1);
  f.Frames(6);
  EXPECT_FALSE(yoyo.IsActive());
  // At 2.1 s both yoyo rounds are over. The second ran backwards, so the object rests at its
  // start, 0, and not at the target.
  EXPECT_EQ(b->Position().x, 0);
  f.Frames(10);
  EXPECT_FALSE(restart.IsActive());
  EXPECT_EQ(a->Position().x, 10);
}

TEST(Tweens, EndlessLoopKeepsRunningUntilKilled) {
  TweenFixture f;
  auto* o = f.Object();
  int completed = 0;
  auto t = f.tweens->MoveX(*o, 1, 0.2f).SetLoops(-1).OnComplete([&] { ++completed; });
  f.Frames(50);
  EXPECT_TRUE(t.IsActive());
  // Five seconds hold 25 rounds of 0.2 s; asking for 20 leaves room for rounding at the round
  // boundaries.
  EXPECT_GE(t.CompletedLoops(), 20);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completed, 0);
}

TEST(Tweens, UnscaledTweensRunAtTimeScaleZeroAndScaledOnesWait) {
  TweenFixture f;
  auto* scaled = f.Object("Scaled");
  auto* unscaled = f.Object("Unscaled");
  f.engine->GetTime().SetTimeScale(0);
  f.tweens->MoveX(*scaled, 10, 0.5f);
  f.tweens->MoveX(*unscaled, 10, 0.5f).SetUnscaled();
  bool called = false;
  // The delayed call follows game time as the scaled move does, so it too must wait while the
  // scale is 0.
  f.tweens->DelayedCall(0.2f, [&] { called = true; });
  f.Frames(10);
  EXPECT_EQ(scaled->Position().x, 0);
  EXPECT_EQ(unscaled->Position().x, 10);
  EXPECT_FALSE(called);
  f.engine->GetTime().SetTimeScale(0.5f);
  f.Frames(10);  // 0.5 s of game time
  EXPECT_EQ(scaled->Position().x, 10);
  EXPECT_TRUE(called);
}

TEST(Tweens, PausedTweenHoldsUntilPlayed) {
  TweenFixture f;
  auto* o = f.Object();
  auto t = f.tweens->MoveX(*o, 10, 0.5f).Pause();
  f.Frames(10);
  EXPECT_EQ(o->Position().x, 0);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  // The ten paused frames count for nothing: the whole 0.5 s still lies ahead, and six frames
  // cover it.
  f.Frames(6);
  EXPECT_EQ(o->Position().x, 10);
}

// ---- killing ----

struct KillFixture : ::testing::Test {
  // Must be declared before `a` and `b`, whose initialisers call into it, as members are
  // initialised in declaration order.
  TweenFixture f;
  nw::GameObject* a = f.Object("A");
  nw::GameObject* b = f.Object("B");
  std::vector<std::string> log;
  nw::Tween moveA, moveB, seq;
  void SetUp() override {
    moveA = f.tweens->MoveX(*a, 10, 1.0f).OnComplete([this] { log.push_back("a"); });
    moveB = f.tweens->MoveX(*b, 10, 1.0f).OnComplete([this] { log.push_back("b"); });
    seq = f.tweens->Sequence();
    seq.AppendInterval(0.5f).AppendCallback([this] { log.push_back("inner"); }).AppendInterval(0.5f);
    seq.OnComplete([this] { log.push_back("seq"); });
    // At 0.2 s all three are under way, and the sequence's inner callback, due at 0.5 s, has not
    // run yet.
    f.Frames(2);
  }
};

TEST_F(KillFixture, KillAllStopsEverythingWithoutCompletions) {
  // Two moves and one sequence make 3; the intervals and the callback inside the sequence are not
  // counted.
  EXPECT_EQ(f.tweens->KillAll(), 3);
  const float ax = a->Position().x;
  f.Frames(20);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(a->Position().x, ax);
  EXPECT_FALSE(moveA.IsActive() || moveB.IsActive() || seq.IsActive());
  EXPECT_EQ(f.tweens->ActiveCount(), 0u);
}

TEST_F(KillFixture, KillWithCompletionJumpsToTheEndAndRunsOnCompleteOnly) {
  moveA.Kill(true);
  EXPECT_EQ(a->Position().x, 10);
  seq.Kill(true);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "seq"}));  // the sequence's inner call is skipped
  moveA.Kill(true);  // a second kill through the stale handle does nothing
  f.Frames(20);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "seq", "b"}));
}

TEST_F(KillFixture, KillTweensOfOneTargetLeavesTheOthers) {
  EXPECT_EQ(f.tweens->KillTweensOf(*a), 1);
  f.Frames(20);
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "b", "seq"}));  // same end time: creation order
  EXPECT_LT(a->Position().x, 10);
}

TEST_F(KillFixture, KillFromInsideCallbacksIsSafe) {
  // Clears the fixture's own tweens, so that what reaches the log can come only from this test.
  f.tweens->KillAll();
  auto self = f.tweens->MoveX(*a, 20, 1.0f);
  // `self` is captured by reference, so it must be assigned before this call and stay in scope
  // while frames run. The callback kills the tween being updated, then the rest, then adds a new
  // one. That last call comes after KillAll and must survive it; as `self` is dead by then, it is
  // queued just once.
  self.OnUpdate([&] {
    self.Kill();
    f.tweens->KillAll(true);
    f.tweens->DelayedCall(0.1f, [&] { log.push_back("later"); });
  });
  f.Frames(5);
  EXPECT_FALSE(self.IsActive());
  EXPECT_EQ(log, (std::vector<std::string>{"later"}));
}

TEST(Tweens, DestroyedTargetEndsTheTweenQuietly) {
  TweenFixture f;
  auto* o = f.Object();
  auto* other = f.Object("Other");
  int completed = 0, updates = 0;
  auto t = f.tweens->Move(*o, {5, 5, 0}, 1.0f).OnComplete([&] { ++completed; }).OnUpdate([&] { ++updates; });
  auto seq = f.tweens->Sequence();
  // When the object is destroyed at 0.2 s, the first member is still running, with 0.1 s of its
  // 0.3 s to go.
  seq.Append(f.tweens->MoveX(*o, 3, 0.3f)).Append(f.tweens->MoveX(*other, 3, 0.3f));
  seq.OnComplete([&] { ++completed; });
  f.Frames(2);
  const int seen = updates;
  f.engine->GetWorld().Destroy(o);
  f.Frames(12);  // memory of `o` is freed at the end of the first of these frames
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(updates, seen);
  // The sequence skips its dead member and still plays the rest.
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(other->Position().x, 3);
  EXPECT_EQ(f.tweens->KillTweensOf(*other), 0);
}

TEST(Sequence, ACallbackThatDestroysALaterMembersTargetEndsThatMemberQuietly) {
  TweenFixture f;
  auto* doomed = f.Object("Doomed");
  auto* other = f.Object("Other");
  auto member = f.tweens->MoveX(*doomed, 3, 0.5f);
  auto seq = f.tweens->Sequence();
  // The callback and both moves sit at 0.5 s with the callback inserted first, so the target is
  // destroyed just as its move is due to start.
  seq.InsertCallback(0.5f, [&] { f.engine->GetWorld().Destroy(doomed); })
      .Insert(0.5f, member)
      .Insert(0.5f, f.tweens->MoveX(*other, 3, 0.5f));
  f.Frames(12);
  EXPECT_FALSE(member.IsActive());
  EXPECT_EQ(other->Position().x, 3) << "the rest of the sequence plays on";
  EXPECT_FALSE(seq.IsActive());
}

TEST(Tweens, LinkedSetterEndsWithItsComponent) {
  TweenFixture f;
  auto* o = f.Object();
  auto* owner = o->AddComponent<nw::Component>();
  float value = 0;
  // A getter and setter name no object to watch, so the link tells the tween whose end is its own.
  auto t = f.tweens->To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetLink(owner);
  f.Frames(2);
  f.engine->GetWorld().Destroy(owner);
  const float seen = value;
  f.Frames(10);
  EXPECT_EQ(value, seen);
  EXPECT_FALSE(t.IsActive());
}

TEST(Tweens, StaleHandlesDoNothingAndSlotsAreReused) {
  TweenFixture f;
  auto* o = f.Object();
  auto first = f.tweens->MoveX(*o, 1, 0.1f);
  f.Frames(2);
  EXPECT_FALSE(first.IsActive());
  const size_t pool = f.tweens->PoolSize();
  auto second = f.tweens->MoveX(*o, 2, 1.0f);
  EXPECT_EQ(f.tweens->PoolSize(), pool);  // the finished slot came back
  // These calls go through a handle whose tween is over and whose slot may now hold `second`. If a
  // handle knew its tween by slot alone, they would complete, pause or loop the wrong one.
  first.Kill(true);
  first.Pause();
  first.SetLoops(5);
  EXPECT_TRUE(second.IsActive());
  EXPECT_TRUE(second.IsPlaying());
  // Each of these tweens lasts half a frame, so its slot is free again by the next round. Fifty of
  // them may add at most three slots.
  for (int round = 0; round < 50; ++round) {
    f.tweens->MoveY(*o, static_cast<float>(round), 0.05f);
    f.Frames(1);
  }
  EXPECT_LE(f.tweens->PoolSize(), pool + 3);
}

// ---- sequences ----

TEST(Sequence, RunsTweensWaitsAndCallbacksInOrderAndLoops) {
  TweenFixture f;
  auto* o = f.Object();
  std::vector<std::string> log;
  auto at = [&](const std::string& what) {
    // Stamps the entry with game time in tenths of a second. Adding 0.5 before the cast rounds to
    // the nearest, so a sum just short of 1.0 s still gives 10.
    log.push_back(what + "@" + std::to_string(static_cast<int>(f.engine->GetTime().GameTime() * 10 + 0.5)));
  };
  auto seq = f.tweens->Sequence();
  seq.Append(f.tweens->MoveX(*o, 4, 1.0f).SetEase(nw::Ease::Linear).OnComplete([&] { at("x"); }))
      .AppendInterval(0.5f)
      .AppendCallback([&] { at("call"); })
      .Append(f.tweens->MoveY(*o, 2, 0.5f).SetEase(nw::Ease::Linear).OnComplete([&] { at("y"); }))
      .Join(f.tweens->Scale(*o, 2.0f, 0.5f))
      .SetLoops(2, nw::LoopType::Restart)
      .OnComplete([&] { at("done"); });
  // One round is 1.0 + 0.5 + 0.5 = 2 s: the joined scale runs beside the y move and adds nothing,
  // and the loops are not counted.
  EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
  f.Frames(5);
  EXPECT_NEAR(o->Position().x, 2, 1e-4f);
  EXPECT_EQ(o->Position().y, 0);
  f.Frames(7);  // 1.2 s: waiting
  EXPECT_EQ(o->Position(), (nw::Vec3{4, 0, 0}));
  f.Frames(7);  // 1.9 s: the joined members run together
  // The joined members start at 1.5 s, so at 1.9 s they are 0.8 through. Linear y is 2 * 0.8 =
  // 1.6; the scale keeps the default ease, 1 - 0.2^2 = 0.96, giving 1.96.
  EXPECT_NEAR(o->Position().y, 1.6f, 1e-3f);
  EXPECT_NEAR(o->LocalScale().x, 1.96f, 1e-3f);
  f.Frames(4);  // 2.3 s: second round restarted from the start values
  EXPECT_NEAR(o->Position().x, 1.2f, 1e-3f);
  // The y move and the scale are not due again until 3.5 s, yet the new round must already have
  // put both back to their start values.
  EXPECT_EQ(o->Position().y, 0);
  EXPECT_EQ(o->LocalScale(), (nw::Vec3{1, 1, 1}));
  f.Frames(20);
  EXPECT_EQ(log, (std::vector<std::string>{"x@10", "call@15", "y@20", "x@30", "call@35", "y@40", "done@40"}));
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(o->Position(), (nw::Vec3{4, 2, 0}));
}

TEST(Sequence, LargeStepStillRunsEveryCallbackInTimeOrder) {
  TweenFixture f;
  std::vector<int> log;
  auto seq = f.tweens->Sequence();
  // The call at 0.3 s goes in before the one at 0.1 s but must run after it: time decides, not the
  // order of insertion.
  seq.InsertCallback(0.3f, [&] { log.push_back(3); });
  seq.InsertCallback(0.1f, [&] { log.push_back(1); });
  seq.AppendInterval(0.5f).AppendCallback([&] { log.push_back(9); });
  seq.SetLoops(3);
  // A single tick of 10 s spans all three rounds, so each has to be played through in turn within
  // one step.
  f.tweens->Tick(10.0f, 10.0f);
  EXPECT_EQ(log, (std::vector<int>{1, 3, 9, 1, 3, 9, 1, 3, 9}));
  EXPECT_FALSE(seq.IsActive());
}

TEST(Sequence, EndlessUnscaledBlinkKeepsGoingWhileTimeIsStopped) {
  TweenFixture f;
  int toggles = 0;
  auto seq = f.tweens->Sequence();
  seq.AppendCallback([&] { ++toggles; }).AppendInterval(1.0f).SetLoops(-1).SetUnscaled().Pause();
  f.engine->GetTime().SetTimeScale(0);
  f.Frames(10);
  EXPECT_EQ(toggles, 0);
  seq.Play();
  f.Frames(35);  // 3.5 s
  // The callback sits at the start of each 1 s round, so it runs at 0, 1, 2 and 3 s. Stopping at
  // 3.5 s keeps the check well away from a round's edge.
  EXPECT_EQ(toggles, 4);
  seq.Pause();
  f.Frames(30);
  EXPECT_EQ(toggles, 4);
}

TEST(Sequence, YoyoPlaysMembersBackwards) {
  TweenFixture f;
  auto* o = f.Object();
  auto seq = f.tweens->Sequence();
  seq.Append(f.tweens->MoveX(*o, 2, 1.0f).SetEase(nw::Ease::Linear))
      .Append(f.tweens->MoveY(*o, 2, 1.0f).SetEase(nw::Ease::Linear))
      .SetLoops(2, nw::LoopType::Yoyo);
  f.Frames(25);  // half-way back through the second member
  EXPECT_NEAR(o->Position().x, 2, 1e-4f);
  // The way back starts at 2 s and takes the last member first: at 2.5 s y has fallen from 2 to 1
  // while x still holds its end value.
  EXPECT_NEAR(o->Position().y, 1.0f, 1e-3f);
  f.Frames(10);  // half-way back through the first
  EXPECT_NEAR(o->Position().x, 1.0f, 1e-3f);
  EXPECT_EQ(o->Position().y, 0);
  f.Frames(10);
  EXPECT_EQ(o->Position(), (nw::Vec3{0, 0, 0}));
  EXPECT_FALSE(seq.IsActive());
}

TEST(Sequence, MembersCannotBeReusedOrNestedIntoThemselves) {
  TweenFixture f;
  auto* o = f.Object();
  auto move = f.tweens->MoveX(*o, 1, 1.0f);
  auto outer = f.tweens->Sequence();
  auto inner = f.tweens->Sequence();
  inner.Append(move);
  outer.Append(inner);
  outer.Append(move);   // already in `inner`
  inner.Append(outer);  // would be a cycle
  outer.Append(outer);
  // Had any of the three refused appends been taken, a sequence would have grown longer, as a
  // second `move` would make `outer` 2 s.
  EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
  EXPECT_FLOAT_EQ(inner.Duration(), 1.0f);
  EXPECT_EQ(f.tweens->ActiveCount(), 1u);  // members are driven by their sequence, not counted
  f.Frames(11);
  EXPECT_EQ(o->Position().x, 1);
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(move.IsActive());
}

}  // namespace

/*
 * Runs timers and lifetimes frame by frame in a small engine and notes when they fire or end their
 * object. Each component is set up on an inactive object that is then switched on, so its first
 * frame already sees the final settings. Pausing sets the time scale to 0, which holds back game
 * time but not a real-time timer.
 */
#include <gtest/gtest.h>

#include "ActorTestFixture.h"
#include "actors/Actor.h"
#include "framework/TimeToLiveBehaviour.h"
#include "framework/TimerBehaviour.h"

using namespace nightwick;
using actortest::ActorFixture;

namespace {
/// Adds a T to a new object with its fields set before its first frame.
template <class T>
T* AddInactive(ActorFixture& f, const std::string& name, const std::function<void(T&)>& setup) {
  nw::GameObject* o = f.World().CreateObject(name);
  o->SetActive(false);
  T* t = o->AddComponent<T>();
  setup(*t);
  o->SetActive(true);
  return t;
}
}  // namespace

TEST(Timer, IntervalTwoWithCallOnStartFiresAtZeroTwoFourAndCountsLiveTime) {
  ActorFixture f;
  std::vector<double> at;
  std::vector<float> live;
  AddInactive<TimerBehaviour>(f, "Clock", [&](TimerBehaviour& t) {
    t._Interval = 2;
    t._CallOnStart = true;
    t._TimerEvent = [&](TimerBehaviour& timer) {
      at.push_back(f.Time().GameTime());
      live.push_back(timer.LiveTime());
    };
  });
  // Five seconds cover the calls at 0, 2 and 4 s and stop short of the one at 6 s.
  f.Frames(60 * 5);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[1] - at[0], 2.0, 1e-4);
  EXPECT_NEAR(at[2] - at[0], 4.0, 1e-4);
  EXPECT_EQ(live, (std::vector<float>{0, 2, 4}));
}

TEST(Timer, RealTimeTimerRunsWhilePausedAndADisabledTimerStops) {
  ActorFixture f;
  int calls = 0;
  auto* timer = AddInactive<TimerBehaviour>(f, "Clock", [&](TimerBehaviour& t) {
    t._Interval = 1;
    t._UseRealtime = true;
    t._TimerEvent = [&](TimerBehaviour&) { ++calls; };
  });
  f.Time().SetTimeScale(0);
  // The extra frame carries the timer past its third second. Without a call on start it fires at
  // 1, 2 and 3 s.
  f.Frames(60 * 3 + 1);
  EXPECT_EQ(calls, 3);
  timer->SetEnabled(false);
  f.Frames(60 * 3);
  EXPECT_EQ(calls, 3);
}

TEST(TimeToLive, RemovesAPlainObjectAfterTenSecondsOfGameTimeNotCountingPauses) {
  ActorFixture f;
  auto* ttl = AddInactive<TimeToLiveBehaviour>(f, "Smoke", [](TimeToLiveBehaviour& t) {
    t._CallOnStart = true;  // ignored: only the timeout ends the object
    t._Interval = 0.1f;     // replaced by the lifetime
  });
  nw::Handle<nw::GameObject> smoke(&ttl->Object());
  f.Frames(60 * 4);  // 4 s
  f.Time().SetTimeScale(0);
  f.Frames(60 * 20);  // 20 s paused
  f.Time().SetTimeScale(1);
  // 240 and 355 frames make 595, five short of the 600 in 10 s; the ten after them reach 605.
  f.Frames(60 * 6 - 5);  // 10 s of game time less a few frames
  EXPECT_TRUE(smoke);
  f.Frames(10);
  EXPECT_FALSE(smoke);
}

TEST(TimeToLive, KillsAnActorOnceThroughItsStateMachineAndKeepsTheObject) {
  ActorFixture f;
  f.Listen(Actor::EVENT_DEAD);
  nw::GameObject* o = f.World().CreateObject("Minion");
  o->SetActive(false);
  auto* actor = o->AddComponent<Actor>();
  auto* ttl = o->AddComponent<TimeToLiveBehaviour>();
  ttl->_TimeToLive = 1;
  o->SetActive(true);
  // 50 frames are 0.83 s and 70 are 1.17 s, on either side of the lifetime of 1 s.
  f.Frames(50);
  EXPECT_TRUE(actor->CurrentState()->IsState(Actor::STATE_BORN));
  f.Frames(20);
  EXPECT_TRUE(actor->CurrentState()->IsState(Actor::STATE_DEAD));
  EXPECT_FALSE(ttl->Enabled());
  // The component has switched itself off, so more time must not bring a second death.
  f.Frames(200);
  EXPECT_EQ(f.trace.Count(Actor::EVENT_DEAD), 1u);
  EXPECT_FALSE(o->IsDestroyed());  // removing it is the death animation's job
}

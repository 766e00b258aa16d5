// The one listener mechanism (widgets, platform and input notifications) and the life tokens behind
// owner-tied listeners and the game's event observers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "nw/core/LifeToken.h"
#include "nw/core/Signal.h"

TEST(Signal, DisconnectDuringAnEmissionStopsLaterCallsAtOnce) {
  nw::Signal<int> signal;
  std::string heard;
  nw::Connection a, b, c;
  a = signal.Connect([&](int v) {
    heard += "a" + std::to_string(v);
    a.Disconnect();  // itself, while running
    c.Disconnect();  // one not reached yet
  });
  b = signal.Connect([&](int v) { heard += "b" + std::to_string(v); });
  c = signal.Connect([&](int v) { heard += "c" + std::to_string(v); });
  signal.Emit(1);
  signal.Emit(2);
  EXPECT_EQ(heard, "a1b1b2");
  EXPECT_FALSE(a.Connected());
  EXPECT_FALSE(c.Connected());
  EXPECT_TRUE(b.Connected());
  EXPECT_EQ(signal.Count(), 1u);
}

TEST(Signal, ListenersConnectedDuringAnEmissionWaitForTheNext) {
  nw::Signal<> signal;
  int added = 0;
  signal.Connect([&] {
    if (added == 0) signal.Connect([&] { ++added; });
  });
  signal.Emit();
  EXPECT_EQ(added, 0);
  signal.Emit();
  EXPECT_EQ(added, 1);
}

TEST(Signal, AListenerWhoseOwnerIsGoneIsSkippedAndDropped) {
  nw::Signal<> signal;
  auto owner = std::make_unique<nw::LifeToken>();
  int calls = 0;
  std::unique_ptr<nw::LifeToken> doomed = std::make_unique<nw::LifeToken>();
  // The first listener ends the second one's owner in the same emission.
  signal.Connect([&] { doomed.reset(); });
  const nw::Connection late = signal.Connect(doomed->Watch(), [&] { ++calls; });
  const nw::Connection tied = signal.Connect(owner->Watch(), [&] { ++calls; });
  signal.Emit();
  EXPECT_EQ(calls, 1) << "only the listener whose owner still lives";
  EXPECT_FALSE(late.Connected());

  owner.reset();
  EXPECT_FALSE(tied.Connected());
  EXPECT_EQ(signal.Count(), 1u);
  signal.Emit();
  EXPECT_EQ(calls, 1);
  // An owner that is already gone connects nothing.
  EXPECT_FALSE(signal.Connect(nw::LifeWatch{}, [&] { ++calls; }).Connected());
}

TEST(Signal, ConnectionsReadEmptyOnceDisconnectedOrTheSignalIsGone) {
  auto signal = std::make_unique<nw::Signal<>>();
  nw::Connection first = signal->Connect([] {});
  nw::Connection copy = first;
  EXPECT_TRUE(first.Connected());
  EXPECT_TRUE(first.Disconnect());
  EXPECT_FALSE(first.Connected());
  EXPECT_FALSE(copy.Connected());
  EXPECT_FALSE(copy.Disconnect()) << "a second disconnect does nothing";
  EXPECT_FALSE(nw::Connection{}.Connected());
  EXPECT_FALSE(signal->Connect(nullptr).Connected()) << "an empty function connects nothing";

  nw::Connection second = signal->Connect([] {});
  signal.reset();
  EXPECT_FALSE(second.Connected());
  EXPECT_FALSE(second.Disconnect()) << "safe after the signal is gone";
}

TEST(Signal, ACallbackLivesUntilItReturnsAndIsFreedRightAfter) {
  nw::Signal<> signal;
  auto resource = std::make_shared<int>(7);
  const std::weak_ptr<int> watch = resource;
  int seen = 0;
  nw::Connection self;
  self = signal.Connect([resource, &self, &seen] {
    self.Disconnect();
    seen = *resource;  // its own captures are still there after disconnecting itself
  });
  resource.reset();
  signal.Emit();
  EXPECT_EQ(seen, 7);
  EXPECT_TRUE(watch.expired()) << "a disconnected listener's captures are released, not kept till later";

  // A listener may even destroy the signal: the rest of that emission is skipped.
  auto owned = std::make_unique<nw::Signal<>>();
  int later = 0;
  owned->Connect([&] { owned.reset(); });
  owned->Connect([&] { ++later; });
  owned->Emit();
  EXPECT_FALSE(owned);
  EXPECT_EQ(later, 0);
}

TEST(LifeToken, ACopyIsAnotherOwner) {
  auto a = std::make_unique<nw::LifeToken>();
  nw::LifeToken b = *a;
  const nw::LifeWatch wa = a->Watch(), wb = b.Watch();
  EXPECT_TRUE(wa.SameOwner(a->Watch()));
  EXPECT_FALSE(wa.SameOwner(wb));
  b = *a;  // assigning keeps b's own life
  EXPECT_FALSE(b.Watch().SameOwner(wa));
  a.reset();
  EXPECT_FALSE(wa.Alive());
  EXPECT_TRUE(wb.Alive());
  b.End();
  EXPECT_FALSE(wb.Alive());
}

/*
 * Pins down the order in which the control center delivers events, applies registrations and runs
 * commands. Most rules are scenarios that write into a trace, which is compared whole, so both the
 * order and the absence of entries count. The recurring path is that an event goes to its
 * observers first, then queued registrations take effect and the name is offered to the waiting
 * command on top. Separate tests cover warnings, event bodies, observers that die or throw, and
 * the shared instance.
 */
#include "framework/LumControlCenter.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "CenterTestSupport.h"
#include "support/LogCapture.h"

namespace nightwick {
namespace {

using test::Simple;
using test::Trace;
using test::TraceObserver;

std::string Pending(const LumControlCenter& c) {
  return "pending=" + std::to_string(c.PendingCommandCount());
}

// ---- The center's delivery and command rules as a table of scenarios ----

struct CenterCase {
  const char* label;
  // The observers are locals of this function and are gone when it returns, so what a scenario
  // wants to check must be in the trace by then.
  std::function<void(LumControlCenter&, Trace&)> run;
  Trace expected;
};

void PrintTo(const CenterCase& c, std::ostream* os) {
  *os << c.label;
}

class CenterScenario : public ::testing::TestWithParam<CenterCase> {};

// Each scenario gets its own center, so pending commands and known event names cannot leak from
// one into the next.
TEST_P(CenterScenario, Trace) {
  LumControlCenter center;
  Trace trace;
  GetParam().run(center, trace);
  EXPECT_EQ(trace, GetParam().expected);
}

// The labels become test names, so they must be unique and hold nothing but letters, digits and
// underscores.
const CenterCase kCases[] = {
    {"false_stops_later_observers_but_the_later_steps_still_run",
     [](LumControlCenter& c, Trace& t) {
       TraceObserver a("a", t), b("b", t), late("late", t);
       // Returning false keeps b from seeing "E", but it does not cancel what follows the
       // observers. The registration of late is still applied, giving 3 observers, and the waiting
       // command is still closed, taking pending from 1 to 0.
       a.fn = [&](ILumEvent&) {
         c.RegisterEventObserver("E", late);  // a pending request
         return false;
       };
       c.RegisterEventObserver("E", a);
       c.RegisterEventObserver("E", b);
       c.RegisterCommand("Wait", Simple([&] { t.push_back("wait-run"); }, "E"));
       c.ExecuteCommand("Wait");
       t.push_back(Pending(c));
       c.FireEvent("E");
       t.push_back(Pending(c));
       t.push_back("observers=" + std::to_string(c.ObserverCount("E")));
     },
     {"wait-run", "pending=1", "a:E", "pending=0", "observers=3"}},

    {"registering_twice_keeps_one_entry",
     [](LumControlCenter& c, Trace& t) {
       TraceObserver a("a", t);
       c.RegisterEventObserver("E", a);
       // A second entry would write "a:E" twice for one event.
       c.RegisterEventObserver("E", a);
       c.FireEvent("E");
       t.push_back("observers=" + std::to_string(c.ObserverCount("E")));
     },
     {"a:E", "observers=1"}},

    {"self_unregistered_observer_stays_until_the_outermost_delivery_ends",
     [](LumControlCenter& c, Trace& t) {
       TraceObserver x("x", t), y("y", t);
       // Both removals are requested while "E" is being delivered, so they wait. The nested "N"
       // ends its own delivery but not the outermost one, and therefore still finds x. After "E"
       // has finished, x is gone from both names: the second "E" reaches y alone and the second
       // "N" writes nothing.
       x.fn = [&](ILumEvent& e) {
         if (e.Name() == "E") {
           c.UnregisterEventObserver("E", x);
           c.UnregisterEventObserver("N", x);
           c.FireEvent("N");  // nested: still reaches x
         }
         return true;
       };
       c.RegisterEventObserver("E", x);
       c.RegisterEventObserver("N", x);
       c.RegisterEventObserver("E", y);
       c.FireEvent("E");
       t.push_back("--");
       c.FireEvent("E");
       c.FireEvent("N");
     },
     {"x:E", "x:N", "y:E", "--", "y:E"}},

    {"observer_registered_during_a_delivery_misses_that_event",
     [](LumControlCenter& c, Trace& t) {
       TraceObserver a("a", t), b("b", t);
       // The request made here is applied after the delivery, so b is missing from the first round
       // and present in the second. The repeated request in the second round adds no further
       // entry.
       a.fn = [&](ILumEvent&) {
         c.RegisterEventObserver("E", b);
         return true;
       };
       c.RegisterEventObserver("E", a);
       c.FireEvent("E");
       t.push_back("--");
       c.FireEvent("E");
     },
     {"a:E", "--", "a:E", "b:E"}},

    {"removed_and_added_in_one_delivery_ends_registered_at_the_end",
     [](LumControlCenter& c, Trace& t) {
       TraceObserver a("a", t), b("b", t), z("z", t);
       // Limits the remove and add pair to the first delivery, so the second one shows the settled
       // order.
       bool once = true;
       a.fn = [&](ILumEvent&) {
         if (once) {
           once = false;
           // The two requests are carried out in the order they were made, after the delivery. b
           // therefore keeps its old place during the first round (a, b, z) and moves to the end
           // for the second (a, z, b). Applied the other way round, the add would find b already
           // there and the removal would then leave it unregistered.
           c.UnregisterEventObserver("E", b);
           c.RegisterEventObserver("E", b);
         }
         return true;
       };
       c.RegisterEventObserver("E", a);
       c.RegisterEventObserver("E", b);
       c.RegisterEventObserver("E", z);
       c.FireEvent("E");
       t.push_back("--");
       c.FireEvent("E");
     },
     {"a:E", "b:E", "z:E", "--", "a:E", "z:E", "b:E"}},

    {"unknown_name_is_dropped_even_when_a_command_waits_for_it",
     [](LumControlCenter& c, Trace& t) {
       TraceObserver o("o", t);
       c.RegisterCommand("Wait", Simple([] {}, "E"));
       c.ExecuteCommand("Wait");
       // No observer has ever been registered for "E", so the center drops the event before it
       // looks at waiting commands and the count stays 1.
       c.FireEvent("E");
       t.push_back(Pending(c));
       // Once known (even with an empty list) the name is offered to the waiting command.
       c.RegisterEventObserver("E", o);
       // Removing the last observer leaves the name known, and that is what lets the next "E"
       // reach the waiting command.
       c.UnregisterEventObserver("E", o);
       c.FireEvent("E");
       t.push_back(Pending(c));
     },
     {"pending=1", "pending=0"}},

    {"events_fired_in_an_action_arrive_after_it_in_order",
     [](LumControlCenter& c, Trace& t) {
       TraceObserver o("o", t);
       c.RegisterEventObserver("E1", o);
       c.RegisterEventObserver("E2", o);
       // Events fired inside an action are held until it has ended, so "action-end" comes before
       // "o:E1". They are still delivered before ExecuteCommand returns, as "returned" at the end
       // of the trace shows.
       c.RegisterCommand("Act", Simple([&] {
                           c.FireEvent("E1");
                           c.FireEvent("E2");
                           t.push_back("action-end");
                         }));
       c.ExecuteCommand("Act");
       t.push_back("returned");
     },
     {"action-end", "o:E1", "o:E2", "returned"}},

    {"inner_command_events_arrive_inside_the_outer_action",
     [](LumControlCenter& c, Trace& t) {
       TraceObserver o("o", t);
       for (const char* n : {"O1", "O2", "I"}) c.RegisterEventObserver(n, o);
       c.RegisterCommand("Inner", Simple([&] {
                           c.FireEvent("I");
                           t.push_back("inner-end");
                         }));
       // "O1" is held because Outer is still running. Inner has its own held events, which go out
       // when Inner ends, so "I" overtakes the earlier "O1". "O1" and "O2" then follow in firing
       // order once Outer has ended.
       c.RegisterCommand("Outer", Simple([&] {
                           c.FireEvent("O1");
                           c.ExecuteCommand("Inner");
                           t.push_back("outer-after-inner");
                           c.FireEvent("O2");
                         }));
       c.ExecuteCommand("Outer");
     },
     {"inner-end", "o:I", "outer-after-inner", "o:O1", "o:O2"}},

    {"empty_closure_finishes_on_any_event_once_on_top",
     [](LumControlCenter& c, Trace& t) {
       TraceObserver o("o", t);
       c.RegisterEventObserver("X", o);
       c.RegisterEventObserver("T", o);
       c.RegisterCommand("Any", Simple([] {}, ""));
       c.RegisterCommand("Top", Simple([] {}, "T"));
       // The order of these two calls decides the test, because waiting commands form a stack and
       // an event is offered to the top one alone. The first "X" meets "Top", which waits for "T",
       // so 2 stay pending. "T" closes "Top" but is not passed on to "Any" beneath it, leaving 1.
       // The last "X" finds "Any" on top and closes it.
       c.ExecuteCommand("Any");
       c.ExecuteCommand("Top");  // stands above "Any"
       c.FireEvent("X");         // offered to "Top" only
       t.push_back(Pending(c));
       c.FireEvent("T");
       t.push_back(Pending(c));
       c.FireEvent("X");
       t.push_back(Pending(c));
     },
     {"o:X", "pending=2", "o:T", "pending=1", "o:X", "pending=0"}},

    {"macro_waits_at_the_sub_command_that_needs_closure",
     [](LumControlCenter& c, Trace& t) {
       TraceObserver o("o", t);
       c.RegisterEventObserver("E", o);
       // The handler builds a new macro for every execution, since a command that has finished
       // does not run again.
       c.RegisterCommand("Macro", [&](const ILumEvent& e) -> std::unique_ptr<ILumCommand> {
         auto m = std::make_unique<LumMacroCommand>(e.Name());
         m->AddSubCommand("A", [&] { t.push_back("A"); });
         m->AddSubCommand(std::make_unique<LumSimpleCommand>(
             "B", [&] { t.push_back("B"); }, "E"));
         m->AddSubCommand("C", [&] { t.push_back("C"); });
         return m;
       });
       c.ExecuteCommand("Macro");
       t.push_back(Pending(c));
       // The observer comes before the closure, so "o:E" is written before the macro resumes and
       // runs C.
       c.FireEvent("E");
       t.push_back(Pending(c));
     },
     {"A", "B", "pending=1", "o:E", "C", "pending=0"}},

    {"observer_may_execute_a_command_during_a_delivery",
     [](LumControlCenter& c, Trace& t) {
       TraceObserver o("o", t), p("p", t);
       o.fn = [&](ILumEvent& e) {
         // The command is executed at once, in the middle of delivering "E". Its own event "F"
         // waits for the action to end but not for the outer delivery, so "o:F" appears before p
         // receives "E".
         if (e.Name() == "E") c.ExecuteCommand("Cmd");
         return true;
       };
       c.RegisterEventObserver("E", o);
       c.RegisterEventObserver("F", o);
       c.RegisterEventObserver("E", p);
       c.RegisterCommand("Cmd", Simple([&] {
                           c.FireEvent("F");
                           t.push_back("cmd");
                         }));
       c.FireEvent("E");
     },
     {"o:E", "cmd", "o:F", "p:E"}},
};

INSTANTIATE_TEST_SUITE_P(Rules, CenterScenario, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.label); });

// ---- Warnings and failure handling ----

TEST(LumControlCenter, CommandWithoutHandlerWarnsOnceAndChangesNothing) {
  test::LogCapture log;
  LumControlCenter c;
  Trace t;
  TraceObserver o("o", t);
  c.RegisterEventObserver("E", o);
  c.RegisterCommand("Wait", Simple([] {}, "E"));
  c.ExecuteCommand("Wait");
  c.ExecuteCommand("Command.Missing", int32_t{5});
  EXPECT_EQ(log.Count("Command [Command.Missing] has no handler"), 1u);
  // Together with the count above this proves that the missing handler gives one line and nothing
  // else is logged.
  EXPECT_EQ(log.lines.size(), 1u);
  // The command that was already waiting must survive the failed call.
  EXPECT_EQ(c.PendingCommandCount(), 1u);
  EXPECT_EQ(c.CommandDepth(), 0);
  EXPECT_FALSE(c.HasCommand("Command.Missing"));
  EXPECT_TRUE(t.empty());
}

TEST(LumControlCenter, ReplacingAHandlerWarnsAndTheNewOneRuns) {
  test::LogCapture log;
  LumControlCenter c;
  Trace t;
  c.RegisterCommand("Cmd", Simple([&] { t.push_back("old"); }));
  c.RegisterCommand("Cmd", Simple([&] { t.push_back("new"); }));
  c.ExecuteCommand("Cmd");
  EXPECT_EQ(log.Count("Command [Cmd] handler changed"), 1u);
  EXPECT_EQ(t, Trace({"new"}));
  c.UnregisterCommand("Cmd");
  c.UnregisterCommand("Cmd");  // absent: nothing
  EXPECT_FALSE(c.HasCommand("Cmd"));
}

TEST(LumControlCenter, CommandEventCarriesTheBody) {
  LumControlCenter c;
  std::optional<int64_t> seen;
  c.RegisterCommand("Pay", [&](const ILumEvent& e) -> std::unique_ptr<ILumCommand> {
    // The handler runs while the command is being created, so the body has to be read here; the
    // action itself takes no arguments.
    seen = e.Body().As<int64_t>();
    return std::make_unique<LumSimpleCommand>(e.Name(), nullptr);
  });
  // 5,000,000,000 is above the int32 maximum of 2,147,483,647, so a body narrowed on the way would
  // not compare equal.
  c.ExecuteCommand("Pay", int64_t{5'000'000'000});
  EXPECT_EQ(seen, 5'000'000'000);
}

TEST(LumControlCenter, HandlerReturningNoCommandOnlyWarns) {
  test::LogCapture log;
  LumControlCenter c;
  c.RegisterCommand("Null", [](const ILumEvent&) { return std::unique_ptr<ILumCommand>(); });
  // Calling an empty std::function throws std::bad_function_call, which must not reach the caller
  // of ExecuteCommand.
  c.RegisterCommand("Empty", LumCommandHandler());
  c.ExecuteCommand("Null");
  c.ExecuteCommand("Empty");
  EXPECT_EQ(log.Count("[Null]"), 1u);
  EXPECT_EQ(c.PendingCommandCount(), 0u);
}

TEST(LumControlCenter, EachObserverCallGetsItsOwnEventRecord) {
  LumControlCenter c;
  Trace t;
  TraceObserver a("a", t), b("b", t);
  std::optional<std::string> bodySeenByB;
  a.fn = [](ILumEvent& e) {
    // Changes a's own record. If the center passed one record along to all observers, b would read
    // "changed by a" instead of "original".
    e.SetBody(LumBox("changed by a"));
    return true;
  };
  b.fn = [&](ILumEvent& e) {
    bodySeenByB = e.Body().As<std::string>();
    return true;
  };
  c.RegisterEventObserver("E", a);
  c.RegisterEventObserver("E", b);
  c.FireEvent("E", "original");
  EXPECT_EQ(bodySeenByB, "original");
}

// An observer that names its own events, so one Ex call can register or unregister it for the
// whole list.
struct NamedObserver : ILumEventObserverEx {
  NamedObserver(Trace& t, std::vector<std::string> names_) : trace(t), names(std::move(names_)) {}
  bool OnEvent(ILumEvent& e) override {
    trace.push_back("n:" + e.Name());
    return true;
  }
  std::vector<std::string> InterestedEvents() const override { return names; }
  Trace& trace;
  std::vector<std::string> names;
};

TEST(LumControlCenter, ExRegistrationSkipsEmptyNames) {
  LumControlCenter c;
  Trace t;
  NamedObserver n(t, {"A", "", "B"});
  c.RegisterEventObserverEx(n);
  // An empty name must not even become known, because a known name is accepted for delivery.
  EXPECT_FALSE(c.KnowsEvent(""));
  c.FireEvent("A");
  c.FireEvent("B");
  c.UnregisterEventObserverEx(n);
  // Writes nothing if unregistering went through the same list of names; a leftover entry would
  // add a second "n:A".
  c.FireEvent("A");
  EXPECT_EQ(t, Trace({"n:A", "n:B"}));
}

TEST(LumControlCenter, ObserverDestroyedWithoutUnregisteringIsNeverCalled) {
  LumControlCenter c;
  Trace t;
  TraceObserver keep("keep", t);
  {
    // Dies at the closing brace while still registered. The later delivery must pass over it
    // without touching freed memory and still reach keep, which was registered after it.
    auto gone = std::make_unique<TraceObserver>("gone", t);
    c.RegisterEventObserver("E", *gone);
    c.RegisterEventObserver("E", keep);
  }
  c.FireEvent("E");
  EXPECT_EQ(t, Trace({"keep:E"}));
}

TEST(LumControlCenter, ObserverDestroyedDuringADeliveryIsSkipped) {
  LumControlCenter c;
  Trace t;
  auto victim = std::make_unique<TraceObserver>("victim", t);
  TraceObserver killer("killer", t);
  killer.fn = [&](ILumEvent&) {
    // The victim stands behind the killer in the same delivery, so it was alive when the event was
    // fired. Whether an observer still exists must therefore be checked just before its turn, not
    // once at the start.
    victim.reset();
    return true;
  };
  c.RegisterEventObserver("E", killer);
  c.RegisterEventObserver("E", *victim);
  c.FireEvent("E");
  EXPECT_EQ(t, Trace({"killer:E"}));
}

TEST(LumControlCenter, ThrowingObserverLeavesTheCenterUsable) {
  LumControlCenter c;
  Trace t;
  TraceObserver thrower("thrower", t), later("later", t);
  thrower.fn = [](ILumEvent&) -> bool { throw std::runtime_error("boom"); };
  c.RegisterEventObserver("E", thrower);
  // The exception passes through to the caller, so the center has to end its delivery state while
  // unwinding. If it still believed a delivery was running, the two registration changes below
  // would be queued, and the next "E" would reach thrower again instead of later.
  EXPECT_THROW(c.FireEvent("E"), std::runtime_error);
  // No delivery counts as running any more: registration applies at once.
  c.UnregisterEventObserver("E", thrower);
  c.RegisterEventObserver("E", later);
  c.FireEvent("E");
  EXPECT_EQ(t, Trace({"thrower:E", "later:E"}));

  c.RegisterCommand("Bad", Simple([] { throw std::runtime_error("bad action"); }));
  EXPECT_THROW(c.ExecuteCommand("Bad"), std::runtime_error);
  // A throwing action must also lower the depth again, or the center would go on as if a command
  // were still being processed.
  EXPECT_EQ(c.CommandDepth(), 0);
}

TEST(LumControlCenter, InstanceIsSharedUntilReset) {
  // The instance is shared by the whole process, so the test first drops whatever earlier tests
  // may have left in it.
  LumControlCenter::ResetInstance();
  LumControlCenter& first = LumControlCenter::Instance();
  EXPECT_EQ(&first, &LumControlCenter::Instance());
  first.RegisterCommand("Cmd", Simple([] {}));
  // Ends the use of first: the reference belongs to the old instance, so the next line asks for
  // the instance again.
  LumControlCenter::ResetInstance();
  EXPECT_FALSE(LumControlCenter::Instance().HasCommand("Cmd"));
}

}  // namespace
}  // namespace nightwick

#include <gtest/gtest.h>

#include "framework/LumMacroCommand.h"
#include "framework/LumSimpleCommand.h"

namespace nightwick {
namespace {

// Counts the depth changes a command reports around its action.
struct DepthCenter : ILumCommandCenter {
  // Names are recorded here and not at the end, so the list shows how often processing began,
  // while depth shows whether begin and end calls balance.
  void BeginProcessingCommand(const std::string& name) override {
    ++depth;
    names.push_back(name);
  }
  void EndProcessingCommand(const std::string&) override { --depth; }
  int depth = 0;
  std::vector<std::string> names;
};

TEST(LumSimpleCommand, ActionRunsOnceInsideBeginAndEnd) {
  DepthCenter center;
  // depthInside starts at -1, a depth that balanced calls never give, so an action that did not
  // run cannot look like one that ran at depth 0.
  int runs = 0, depthInside = -1;
  LumSimpleCommand cmd("Cmd", [&] {
    ++runs;
    depthInside = center.depth;
  });
  EXPECT_TRUE(cmd.ExecuteInCommandCenter(center));
  // Executing a finished command reports true again without a second run or a second begin, hence
  // the single name below.
  EXPECT_TRUE(cmd.ExecuteInCommandCenter(center));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(depthInside, 1);
  EXPECT_EQ(center.depth, 0);
  EXPECT_EQ(center.names, std::vector<std::string>({"Cmd"}));
}

TEST(LumSimpleCommand, NoActionStillFinishes) {
  DepthCenter center;
  LumSimpleCommand cmd("Cmd", nullptr);
  EXPECT_TRUE(cmd.ExecuteInCommandCenter(center));
  // With no action there is nothing to bracket, so the center hears no begin call.
  EXPECT_TRUE(center.names.empty());
}

struct ClosureCase {
  const char* label;
  std::optional<std::string> closure;
  const char* offered;
  bool needsClosure;
  bool finishedAfterOffer;
};

void PrintTo(const ClosureCase& c, std::ostream* os) {
  *os << c.label;
}

class ClosureTable : public ::testing::TestWithParam<ClosureCase> {};

TEST_P(ClosureTable, OfferedNameClosesOrNot) {
  const auto& c = GetParam();
  DepthCenter center;
  LumSimpleCommand cmd(
      "Cmd", [] {}, c.closure);
  EXPECT_EQ(cmd.NeedsClosure(), c.needsClosure);
  // Executing returns whether the command is finished, so one that needs a closure answers false
  // here.
  EXPECT_EQ(cmd.ExecuteInCommandCenter(center), !c.needsClosure);
  EXPECT_EQ(cmd.OnClosureEvent(c.offered, center), c.finishedAfterOffer);
  EXPECT_EQ(cmd.IsFinished(), c.finishedAfterOffer);
}

// The first row is already finished by its execution, so offering "X" simply reports true. With
// closure "E", offering "X" leaves the command open and offering "E" finishes it.
INSTANTIATE_TEST_SUITE_P(Closures, ClosureTable,
                         ::testing::Values(ClosureCase{"no_closure", std::nullopt, "X", false, true},
                                           ClosureCase{"empty_closes_on_any", std::string(), "X", true, true},
                                           ClosureCase{"other_name_stays_open", std::string("E"), "X", true,
                                                       false},
                                           ClosureCase{"own_name_closes", std::string("E"), "E", true, true}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(LumSimpleCommand, SettersReplaceActionAndClosure) {
  DepthCenter center;
  int runs = 0;
  LumSimpleCommand cmd("Cmd", nullptr, "E");
  cmd.Execution([&] { ++runs; });
  // Clearing the closure before execution turns the command into one that finishes at once.
  cmd.Closure(std::nullopt);
  EXPECT_FALSE(cmd.NeedsClosure());
  EXPECT_TRUE(cmd.ExecuteInCommandCenter(center));
  EXPECT_EQ(runs, 1);
}

TEST(LumMacroCommand, EmptyMacroIsFinished) {
  DepthCenter center;
  LumMacroCommand m("M");
  // A null sub-command is ignored, so the macro still counts as empty and finished.
  m.AddSubCommand(nullptr);
  EXPECT_FALSE(m.NeedsClosure());
  EXPECT_TRUE(m.IsFinished());
  EXPECT_TRUE(m.ExecuteInCommandCenter(center));
  EXPECT_TRUE(m.OnClosureEvent("X", center));
}

TEST(LumMacroCommand, RunsInOrderAndPausesAtClosure) {
  DepthCenter center;
  std::vector<std::string> ran;
  LumMacroCommand m("M");
  m.AddSubCommand("A", [&] { ran.push_back("A"); });
  EXPECT_FALSE(m.NeedsClosure());
  m.AddSubCommand(std::make_unique<LumSimpleCommand>(
      "B", [&] { ran.push_back("B"); }, "E"));
  // One sub-command with a closure is enough to make the whole macro need one.
  EXPECT_TRUE(m.NeedsClosure());
  m.AddSubCommand("C", [&] { ran.push_back("C"); });
  m.AddSubCommand(std::make_unique<LumSimpleCommand>(
      "D", [&] { ran.push_back("D"); }, "F"));

  EXPECT_FALSE(m.ExecuteInCommandCenter(center));
  EXPECT_EQ(ran, std::vector<std::string>({"A", "B"}));
  // "F" is the closure of D, but D has not started; the name is offered to the sub-command the
  // macro is waiting at and is not remembered for later.
  EXPECT_FALSE(m.OnClosureEvent("F", center));  // B waits for E, not F
  EXPECT_EQ(ran.size(), 2u);
  EXPECT_FALSE(m.OnClosureEvent("E", center));  // C runs, D waits for F
  EXPECT_EQ(ran, std::vector<std::string>({"A", "B", "C", "D"}));
  EXPECT_TRUE(m.OnClosureEvent("F", center));
  EXPECT_TRUE(m.IsFinished());
  EXPECT_EQ(center.depth, 0);
}

}  // namespace
}  // namespace nightwick

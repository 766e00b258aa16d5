// A frame walk stays right while the components it calls change the lists it walks: enough new components
// to move the list, and a later component disabled or destroyed from the same call.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestComponents.h"

using namespace nwtest;

namespace {

enum class Change { Disable, Destroy };

class WalkDuringChange : public ::testing::TestWithParam<Change> {};

TEST_P(WalkDuringChange, ALaterComponentChangedAfterTheListMovedIsNotCalled) {
  EngineFixture f;
  auto* first = f.World().CreateObject("First")->AddComponent<Recorder>();
  auto* later = f.World().CreateObject("Later")->AddComponent<Recorder>();
  f.World().CreateObject("Last")->AddComponent<Recorder>();
  f.Frames(1);
  bool changed = false;
  first->hook = [&](Recorder&, const std::string& what) {
    if (what != "update" || changed) return;
    changed = true;
    for (int i = 0; i < 100; ++i) f.World().CreateObject("New")->AddComponent<Recorder>();
    if (GetParam() == Change::Disable)
      later->SetEnabled(false);
    else
      f.World().Destroy(later);
  };
  f.journal.clear();
  f.Frames(1);
  std::vector<std::string> updates;
  for (const std::string& j : f.journal)
    if (j.ends_with(".update")) updates.push_back(j);
  EXPECT_EQ(updates, (std::vector<std::string>{"First.update", "Last.update"}))
      << "new components wait for the next walk; the changed one is passed by";

  f.journal.clear();
  f.Frames(1);
  EXPECT_EQ(std::count(f.journal.begin(), f.journal.end(), "New.update"), 100);
  EXPECT_EQ(std::count(f.journal.begin(), f.journal.end(), "Later.update"), 0);
}

INSTANTIATE_TEST_SUITE_P(Core, WalkDuringChange, ::testing::Values(Change::Disable, Change::Destroy));

}  // namespace

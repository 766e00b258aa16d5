// Contact reports go only to the components whose type overrides the hooks of that kind, and every
// one of those still hears each begin and end in component order, whichever hooks it overrides.
#include <gmock/gmock.h>

#include "PhysicsFixture.h"

namespace nwtest {
namespace {

using ::testing::ElementsAre;

/// Overrides no contact hook.
class Deaf : public nw::Component {};

/// Overrides only the end hooks, and privately: still a listener, so it must hear the ends.
class EndsOnly : public nw::Component {
 public:
  Journal journal;
  std::string tag;

 private:
  void OnContactEnd(const nw::Contact&) override { journal->push_back(tag + " ContactEnd"); }
  void OnTriggerEnd(nw::Collider&) override { journal->push_back(tag + " TriggerEnd"); }
};

/// Listens to triggers only.
class TriggerBeginsOnly : public nw::Component {
 public:
  Journal journal;
  void OnTriggerBegin(nw::Collider&) override { journal->push_back("TriggerBeginsOnly TriggerBegin"); }
};

struct KindCase {
  const char* name;
  bool trigger;
  const char* kind;  // "Contact" or "Trigger"
};

class ContactListenersTest : public PhysicsTest, public ::testing::WithParamInterface<KindCase> {
 protected:
  EndsOnly* Ends(nw::GameObject* o, const std::string& tag) {
    auto* e = o->AddComponent<EndsOnly>();
    e->journal = journal;
    e->tag = tag;
    return e;
  }
};

TEST_P(ContactListenersTest, ListenersAmongOthersHearBeginAndEndInComponentOrder) {
  physics->SetGravity({0, 0});
  nw::GameObject* gate = Object("Gate", {0, 0});
  Box(gate, {4, 4}, GetParam().trigger);
  gate->AddComponent<Deaf>();
  Ends(gate, "first");
  gate->AddComponent<Deaf>();
  Log(gate);
  gate->AddComponent<TriggerBeginsOnly>()->journal = journal;
  gate->AddComponent<Deaf>();
  Ends(gate, "last");

  nw::GameObject* runner = Object("Runner", {0, 2.2f});  // overlapping the gate's top edge
  Body(runner);
  Box(runner, {0.5f, 0.5f});
  Steps(1);
  runner->SetPosition(nw::Vec3(20, 0, 0));
  Steps(2);

  const std::string kind = GetParam().kind;
  std::vector<std::string> expected = {"Gate " + kind + "Begin Runner"};
  if (GetParam().trigger) expected.push_back("TriggerBeginsOnly TriggerBegin");
  expected.insert(expected.end(),
                  {"first " + kind + "End", "Gate " + kind + "End Runner", "last " + kind + "End"});
  std::vector<std::string> gateLines;
  for (const std::string& line : *journal)
    if (line.rfind("Runner", 0) != 0) gateLines.push_back(line);
  EXPECT_EQ(gateLines, expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContactListenersTest,
                         ::testing::Values(KindCase{"Solid", false, "Contact"},
                                           KindCase{"Trigger", true, "Trigger"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, AnObjectWithoutListenersHearsNothingWhileTheOtherSideStillHearsAll) {
  physics->SetGravity({0, 0});
  nw::GameObject* gate = Object("Gate", {0, 0});
  Box(gate, {4, 4}, true);
  gate->AddComponent<Deaf>();
  nw::GameObject* runner = Object("Runner", {0, 0});
  Body(runner);
  Box(runner, {0.5f, 0.5f});
  Log(runner);
  Steps(1);
  // A listener added while touching hears nothing of a begin it missed, and so no end either.
  Log(gate);
  runner->SetPosition(nw::Vec3(20, 0, 0));
  Steps(1);
  runner->SetPosition(nw::Vec3(0, 0, 0));
  Steps(1);
  EXPECT_THAT(LinesOf("Runner"),
              ElementsAre("Runner TriggerBegin Gate", "Runner TriggerEnd Gate", "Runner TriggerBegin Gate"));
  EXPECT_THAT(LinesOf("Gate"), ElementsAre("Gate TriggerBegin Runner"));
}

}  // namespace
}  // namespace nwtest

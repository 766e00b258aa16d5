/*
 * Checks a factory component that turns template files into live actors and mob groups. The
 * fixture writes small JSON templates, and each test builds a factory object from content through
 * Make and then asks it for copies. Results are judged by the returned objects, the captured log,
 * the objects left in the world and the number of content files read. A first factory stays in the
 * world and later ones remove themselves, so a test that needs a second working factory must
 * destroy the first and run a frame.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ActorTestFixture.h"
#include "actors/Actor.h"
#include "actors/ActorFactory.h"
#include "nw/anim/Animator.h"
#include "nw/core/GameObject.h"

using namespace nightwick;
using actortest::ActorFixture;

namespace {

struct Factory : ActorFixture {
  Factory() {
    for (const char* name : {"CoinA", "CoinB", "CoinC", "Killer", "Shadow"})
      Write(std::string("templates/") + name + ".json",
            std::string(R"({"name": ")") + name +
                R"(", "position": [4, 5, 0], "components": [{"type": "Actor", "_actorType": "PICKUP"}]})");
    for (const char* name : {"Group0", "Group1", "Group2", "Group3"})
      Write(std::string("templates/") + name + ".json", std::string(R"({"name": ")") + name + R"("})");
    Write("templates/Plain.json", R"({"name": "Plain"})");
  }
  /// A factory built from content, as a scene would hold it.
  ActorFactory* Make(const std::string& groups, const std::string& mobGroups = "[]") {
    Write("templates/Factory.json", R"({"name": "Factory", "components": [{"type": "ActorFactory",
        "_ActorTypeGroups": )" + groups +
                                        R"(, "_MobGroupDefines": )" + mobGroups + "}]}");
    // Without this a second call could get the earlier Factory.json from the cache instead of the
    // text just written.
    engine->GetContent().ClearCache();
    nw::GameObject* obj = engine->Instantiate(nw::TemplateRef{"templates/Factory"});
    // Null also when the new factory removed itself on creation because another one was already
    // there.
    return obj ? obj->GetComponent<ActorFactory>() : nullptr;
  }
};

}  // namespace

TEST(ActorFactoryTest, DuplicateKindWarnsOnceByNameAndFirstGroupWins) {
  Factory f;
  ActorFactory* factory = f.Make(R"([{"Type": "PICKUP", "Actors": ["templates/CoinA"]},
                                     {"Type": "PICKUP", "Actors": ["templates/CoinB"]},
                                     {"Type": "SHADOW", "Actors": ["templates/Shadow"]}])");
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(f.Lines(), (std::vector<std::string>{"!! Actor Type [PICKUP] already exists !!"}));
  // Twenty draws make a mix-up visible: if both PICKUP groups were pooled, drawing CoinA each time
  // would have a chance of about one in a million.
  for (int i = 0; i < 20; ++i) {
    Actor* a = factory->CreateActor(ActorType::PICKUP);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Object().Name(), "CoinA");
  }
}

TEST(ActorFactoryTest, CopiesAreActiveUnbornAtTheTemplatePositionAndSpreadOverAllTemplates) {
  Factory f;
  ActorFactory* factory =
      f.Make(R"([{"Type": "PICKUP", "Actors": ["templates/CoinA", "templates/CoinB", "templates/CoinC"]}])");
  std::map<std::string, int> shares;
  // With an even pick each of the three templates is expected 100 times with a standard deviation
  // of about 8, so the limits of 60 and 140 below lie nearly five deviations away.
  for (int i = 0; i < 300; ++i) {
    Actor* a = factory->CreateActor(ActorType::PICKUP);
    ASSERT_NE(a, nullptr);
    ++shares[a->Object().Name()];
    EXPECT_TRUE(a->Object().ActiveInHierarchy());
    EXPECT_EQ(a->Object().Parent(), nullptr);
    EXPECT_EQ(a->Object().Position(), nw::Vec3(4, 5, 0));
    EXPECT_EQ(a->CurrentState(), nullptr);  // its first frame comes later
  }
  // Checked before the shares, since a template that was never picked has no entry and the loop
  // would pass over it.
  ASSERT_EQ(shares.size(), 3u);
  for (auto& [name, n] : shares) {
    SCOPED_TRACE(name);
    EXPECT_GT(n, 60);
    EXPECT_LT(n, 140);
  }
  Actor* a = factory->CreateActor(ActorType::PICKUP);
  f.Frames(1);
  ASSERT_NE(a->CurrentState(), nullptr);
  EXPECT_TRUE(a->CurrentState()->IsState(Actor::STATE_BORN));
}

TEST(ActorFactoryTest, MissingKindsAndEmptyListsYieldNothing) {
  struct Case {
    ActorType type;
    const char* warning;  // nullptr: none
  } cases[] = {
      {ActorType::UNKNOWN, "!! Actor Type [UNKNOWN] not exists !!"},
      {ActorType::DIAMOND, "!! Actor Type [DIAMOND] not exists !!"},
      {ActorType::HERO, nullptr},  // a group with no templates
  };
  Factory f;
  ActorFactory* factory = f.Make(R"([{"Type": "HERO", "Actors": []}])");
  for (const auto& c : cases) {
    SCOPED_TRACE(ActorTypeName(c.type));
    // The log only grows, so it is emptied to leave just the lines of this case.
    f.log.clear();
    const size_t objects = f.World().ObjectCount();
    EXPECT_EQ(factory->CreateActor(c.type), nullptr);
    EXPECT_EQ(f.World().ObjectCount(), objects);
    EXPECT_EQ(f.Lines(), c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
  }
  // Without mob groups there is nothing to draw from, so even an index that asks for a random pick
  // gives null.
  EXPECT_EQ(factory->CreateMobGroup(-1), nullptr);
}

TEST(ActorFactoryTest, NoGroupsWarnsAndTemplatesWithoutActorLeaveNothingBehind) {
  Factory f;
  f.Make("[]");
  EXPECT_EQ(f.Lines(), (std::vector<std::string>{"!! No Actor Type Defined !!"}));
  // The first factory must be gone before the next Make, or the new one would find an instance
  // already in charge and remove itself.
  f.World().Destroy(f.World().FindRoot("Factory"));
  f.Frames(1);
  ActorFactory* factory = f.Make(R"([{"Type": "MOB", "Actors": ["templates/Plain"]}])");
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->CreateActor(ActorType::MOB), nullptr);
  // Plain has no Actor to return, so its copy is discarded; the frame lets that removal take
  // effect before the search.
  f.Frames(1);
  EXPECT_EQ(f.World().FindRoot("Plain"), nullptr);
}

TEST(ActorFactoryTest, MobGroupsByIndexOrAtRandomWhenOutOfRange) {
  Factory f;
  ActorFactory* factory = f.Make("[]", R"(["templates/Group0", "templates/Group1", "templates/Group2",
                                           "templates/Group3"])");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(factory->CreateMobGroup(2)->Name(), "Group2");
  // Valid indices are 0 to 3, so these are one below, one above and far above the range.
  for (int idx : {-1, 4, 99}) {
    SCOPED_TRACE(idx);
    std::map<std::string, int> seen;
    // Eighty even draws from four groups miss one of them with a chance of roughly 4 * 0.75^80,
    // which is below one in a billion.
    for (int i = 0; i < 80; ++i) {
      nw::GameObject* g = factory->CreateMobGroup(idx);
      ASSERT_NE(g, nullptr);
      EXPECT_TRUE(g->ActiveInHierarchy());
      ++seen[g->Name()];
    }
    EXPECT_EQ(seen.size(), 4u);
  }
}

TEST(ActorFactoryTest, FirstFactorySurvivesScenesAndALaterCopyRemovesItself) {
  Factory f;
  ActorFactory* first = f.Make(R"([{"Type": "PICKUP", "Actors": ["templates/CoinA"]}])");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Object().IsPersistent());
  ActorFactory* second = f.Make(R"([{"Type": "SHADOW", "Actors": ["templates/Shadow"]}])");
  EXPECT_EQ(second, nullptr);  // destroyed on creation, object and all
  EXPECT_EQ(f.World().FindAll<ActorFactory>(), std::vector<ActorFactory*>{first});
  EXPECT_EQ(ActorFactory::Instance(f.World()), first);
  // The scene holds no factory of its own, so the one found after loading can only be the
  // persistent first.
  f.Write("scenes/Next.json", R"({"objects": [{"name": "Floor"}]})");
  ASSERT_TRUE(f.engine->Scenes().LoadNow("Next"));
  f.Frames(1);
  EXPECT_EQ(ActorFactory::Instance(f.World()), first);
  EXPECT_NE(first->CreateActor(ActorType::PICKUP), nullptr);
}

TEST(ActorFactoryTest, EverythingACopyNeedsIsReadWhenTemplatesArePreparedAndNothingWhenCopiesAre) {
  Factory f;
  // A kind whose animator sits on an inactive child and plays a clip kept in a file of its own, and a
  // mob group holding a template with an animator of its own.
  f.Write("clips/walk.json", R"({"length": 1, "loop": true})");
  f.Write("animators/walker.json",
          R"({"clips": {"still": {"length": 1, "loop": true}}, "defaultState": "Still",
      "states": [{"name": "Still", "clip": "still"}, {"name": "Walk", "clip": "clips/walk"}]})");
  f.Write("animators/imp.json", R"({"clips": {"still": {"length": 1}}, "defaultState": "Still",
      "states": [{"name": "Still", "clip": "still"}]})");
  f.Write("templates/Walker.json",
          R"({"name": "Walker", "components": [{"type": "Actor", "_actorType": "MOB"}],
      "children": [{"name": "Body", "active": false,
                    "components": [{"type": "Animator", "_Controller": "animators/walker"}]}]})");
  f.Write("templates/Imp.json",
          R"({"name": "Imp", "components": [{"type": "Animator", "_Controller": "animators/imp"}]})");
  f.Write("templates/Patrol.json", R"({"name": "Patrol", "children": [{"template": "templates/Imp"}]})");
  ActorFactory* factory = f.Make(R"([{"Type": "MOB", "Actors": ["templates/Walker"]},
                                     {"Type": "PICKUP", "Actors": ["templates/CoinA", "templates/CoinB"]}])",
                                 R"(["templates/Patrol", "templates/Group0"])");
  ASSERT_NE(factory, nullptr);
  const nw::Content& content = f.engine->GetContent();
  const size_t made = content.FilesRead();
  factory->PrepareTemplates();
  // The six templates are Walker, CoinA, CoinB, Patrol, Group0 and Imp, which is reached only
  // through Patrol; with the walker and imp controllers and walk.json that makes 6 + 2 + 1 = 9.
  // The clip named still lives inside the controllers and costs no read.
  EXPECT_EQ(content.FilesRead() - made, 9u) << "six templates, two controllers and a clip of their own";
  const size_t read = content.FilesRead();
  factory->PrepareTemplates();
  EXPECT_EQ(content.FilesRead(), read) << "ready already";

  std::vector<nw::GameObject*> copies;
  for (int i = 0; i < 6; ++i)
    for (ActorType kind : {ActorType::MOB, ActorType::PICKUP}) {
      Actor* a = factory->CreateActor(kind);
      ASSERT_NE(a, nullptr);
      copies.push_back(&a->Object());
    }
  for (int idx : {0, 1}) copies.push_back(factory->CreateMobGroup(idx));
  // The inactive Body would not start its animator, so it is switched on to prove that even this
  // late start reads no file.
  for (nw::GameObject* o : copies)
    if (nw::GameObject* body = o->FindChild("Body")) body->SetActive(true);
  f.Frames(2);
  EXPECT_EQ(content.FilesRead(), read);

  // What was read beforehand is what the copies play.
  for (nw::GameObject* o : copies) {
    std::vector<nw::Animator*> animators;
    o->GetComponentsInChildren(animators);
    for (const nw::Animator* a : animators) {
      SCOPED_TRACE(a->Object().Path());
      EXPECT_TRUE(a->IsInitialized());
    }
  }
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(f.Lines().empty()) << f.Lines().front();
}

TEST(ActorFactoryTest, ATemplateThatFailsIsLeftForTheCopyThatAsksForIt) {
  Factory f;
  ActorFactory* factory = f.Make(R"([{"Type": "PICKUP", "Actors": ["templates/Later"]}])");
  ASSERT_NE(factory, nullptr);
  factory->PrepareTemplates();
  EXPECT_TRUE(f.Lines().empty()) << "nothing to say before a copy is asked for";
  EXPECT_EQ(factory->CreateActor(ActorType::PICKUP), nullptr);
  const std::vector<std::string> lines = f.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines.front().find("templates/Later"), std::string::npos) << lines.front();
  // A template that comes later is read when a copy is asked for again.
  f.Write("templates/Later.json",
          R"({"name": "Later", "components": [{"type": "Actor", "_actorType": "PICKUP"}]})");
  // A failed read is not remembered, so the same factory succeeds without another Make or a
  // cleared cache.
  Actor* a = factory->CreateActor(ActorType::PICKUP);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Object().Name(), "Later");
}

/*
 * Checks how JSON files become live objects: templates through Instantiate, scenes through
 * Scenes().LoadNow, and the cache of parsed files behind them. Each test writes its files through
 * an EngineFixture and then looks at the objects, the error text or the count of files read.
 * References between objects get the most attention, since a path in the JSON has to end up
 * pointing into the copy that was made and not into the template or another copy.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TestComponents.h"

using namespace nwtest;

namespace {
// Both references sit on Root and their paths start from it, so "./Arm/Hand" is a grandchild. Hand
// has no position of its own, which lets the tests see what it gets from Arm.
const char* kTemplate = R"({
  "name": "Root",
  "components": [{"type": "Everything", "_Target": {"object": "./Arm/Hand"}, "_Peer": {"object": "./Arm"}}],
  "children": [
    {"name": "Arm", "position": [1, 2, 0], "components": [{"type": "MoreThings", "_Extra": 2.5, "_Count": 9}],
     "children": [{"name": "Hand", "scale": [2, 2, 1]}]}
  ]
})";
}

TEST(Content, LoadsEveryFieldKind) {
  EngineFixture f;
  // The test writes no templates/Coin, yet the load must succeed: _Spawn keeps the path, and the
  // template it names is not needed at this point.
  f.Write("templates/All.json", R"({"name": "All", "tag": "Player", "components": [{"type": "Everything",
    "_Flag": true, "_Count": -4, "_Big": 5000000000, "_Speed": 0.25, "_Label": "影子", "_Size": [2, 3],
    "_Offset": [1, 2, 3], "_Tint": "#ff800080", "_Mood": "Sleepy", "_Rows": [1, 2, 3], "_Spawn": "templates/Coin",
    "_Target": {"object": "."}}]})");
  auto* o = f.engine->Instantiate({"templates/All"});
  ASSERT_TRUE(o);
  auto* e = o->GetComponent<Everything>();
  ASSERT_TRUE(e);
  EXPECT_EQ(o->Tag(), "Player");
  EXPECT_TRUE(e->_Flag);
  EXPECT_EQ(e->_Count, -4);
  // Five thousand million does not fit in 32 bits, so a reader that went through a 32-bit integer
  // would fail here.
  EXPECT_EQ(e->_Big, 5000000000LL);
  EXPECT_FLOAT_EQ(e->_Speed, 0.25f);
  EXPECT_EQ(e->_Label, "影子");
  EXPECT_EQ(e->_Size, (nw::Vec2{2, 3}));
  EXPECT_EQ(e->_Offset, (nw::Vec3{1, 2, 3}));
  // The second pair of hex digits is green: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(e->_Tint.g, 128 / 255.0f, 1e-6);
  EXPECT_EQ(e->_Mood, Mood::Sleepy);
  EXPECT_EQ(e->_Rows, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(e->_Spawn.path, "templates/Coin");
  EXPECT_EQ(e->_Target.Get(), o);  // remapped from the prototype to the copy
}

TEST(Content, TemplateCopiesRemapInnerReferencesAndKeepOuterOnes) {
  EngineFixture f;
  f.Write("templates/Rig.json", kTemplate);
  auto* a = f.engine->Instantiate({"templates/Rig"});
  // A second copy of the same template shows whether references are resolved for each copy. If
  // they were shared, both would point at one Hand.
  auto* b = f.engine->Instantiate({"templates/Rig"});
  ASSERT_TRUE(a && b);
  auto* ea = a->GetComponent<Everything>();
  EXPECT_EQ(ea->_Target.Get(), a->FindChild("Arm/Hand"));
  // The JSON gives _Peer an object's path, but the field holds a component, so loading has to pick
  // the matching one on Arm.
  EXPECT_EQ(ea->_Peer.Get(), a->FindChild("Arm")->GetComponent<MoreThings>());
  EXPECT_NE(ea->_Target.Get(), b->FindChild("Arm/Hand"));
  auto* arm = a->FindChild("Arm")->GetComponent<MoreThings>();
  EXPECT_FLOAT_EQ(arm->_Extra, 2.5f);  // derived field
  EXPECT_EQ(arm->_Count, 9);           // inherited field
  // Position() includes the parents' offsets: Root is at the origin and Arm at (1, 2, 0), so Hand
  // is there too.
  EXPECT_EQ(a->FindChild("Arm/Hand")->Position(), (nw::Vec3{1, 2, 0}));

  // Copying a live object: references outside the copied tree stay as they were.
  auto* outside = f.World().CreateObject("Outside");
  ea->_Target = outside;
  // Only references into the copied tree move to the copy. _Target now points outside it and is
  // kept, while _Peer still points at Arm and has to follow to the new Arm.
  auto* c = f.World().Instantiate(*a);
  EXPECT_EQ(c->GetComponent<Everything>()->_Target.Get(), outside);
  EXPECT_EQ(c->GetComponent<Everything>()->_Peer.Get(), c->FindChild("Arm")->GetComponent<MoreThings>());
}

struct BadContentCase {
  const char* name;
  const char* json;
  // Each piece is searched for separately, so the error's wording and order may change as long as
  // these parts stay in it.
  std::vector<const char*> mustMention;
};

class BadContent : public ::testing::TestWithParam<BadContentCase> {};

TEST_P(BadContent, ErrorNamesFileObjectTypeAndField) {
  EngineFixture f;
  f.Write("scenes/Bad.json", GetParam().json);
  // An object that was there before the load. With it the counts at the end prove two things at
  // once: one root and one object mean that it survived and that nothing of the bad scene was
  // added.
  f.World().CreateObject("Survivor");
  std::string error;
  EXPECT_FALSE(f.engine->Scenes().LoadNow("Bad", &error));
  EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
  for (const char* m : GetParam().mustMention) EXPECT_NE(error.find(m), std::string::npos) << error;
  // Nothing half-loaded: the failed scene left no objects and the current one stays.
  EXPECT_EQ(f.World().Roots().size(), 1u);
  EXPECT_EQ(f.World().ObjectCount(), 1u);
}

// The last argument turns each case's name into part of the test's name. GoogleTest allows no
// spaces or punctuation there, so names must be written like WrongKind, and each may be used only
// once. WrongKind nests its object so that the error has to give the full path A/B, not just the
// name.
INSTANTIATE_TEST_SUITE_P(
    Core, BadContent,
    ::testing::Values(
        BadContentCase{
            "WrongKind",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Everything", "_Count": "many"}]}]}]})",
            {"A/B", "Everything", "_Count", "whole number"}},
        BadContentCase{"UnknownField",
                       R"({"objects": [{"name": "A", "components": [{"type": "Everything", "_Cuont": 1}]}]})",
                       {"'A'", "Everything", "_Cuont", "no such field"}},
        BadContentCase{"UnknownType",
                       R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                       {"'A'", "Nope"}},
        BadContentCase{
            "BadEnum",
            R"({"objects": [{"name": "A", "components": [{"type": "Everything", "_Mood": "Happy"}]}]})",
            {"_Mood", "Happy"}},
        BadContentCase{
            "DanglingRef",
            R"({"objects": [{"name": "A", "components": [{"type": "Everything", "_Target": {"object": "Z/Q"}}]}]})",
            {"'A'", "_Target", "Z/Q"}},
        BadContentCase{
            "MissingTemplate", R"({"objects": [{"name": "A", "template": "templates/Gone"}]})", {"Gone"}},
        BadContentCase{"NotJson", R"({"objects": [ {"name": )", {"not valid JSON"}}),
    [](const auto& tc) { return std::string(tc.param.name); });

// A component listed beside a template changes the template's component of that type and does not
// add a second one. Fields that the scene leaves out, such as _Target, keep what the template gave
// them.
TEST(Content, TemplateInstanceInSceneOverridesFields) {
  EngineFixture f;
  f.Write("templates/Rig.json", kTemplate);
  f.Write("scenes/S.json",
          R"({"objects": [{"template": "templates/Rig", "name": "Rig2", "position": [5, 0, 0],
      "components": [{"type": "Everything", "_Label": "over"}]}]})");
  ASSERT_TRUE(f.engine->Scenes().LoadNow("S"));
  auto* r = f.World().FindRoot("Rig2");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetComponents<Everything>().size(), 1u);
  EXPECT_EQ(r->GetComponent<Everything>()->_Label, "over");
  EXPECT_EQ(r->GetComponent<Everything>()->_Target.Get(), r->FindChild("Arm/Hand"));
  // The scene's position replaces the root's, and Arm's offset is added to it: 5 + 1 = 6 and 0 + 2
  // = 2.
  EXPECT_EQ(r->FindChild("Arm/Hand")->Position(), (nw::Vec3{6, 2, 0}));
}

// The steps share one cache and run in order, so moving one can change the counts of those after
// it. A file that was read answers later requests, also those of Instantiate, until ClearCache().
// A failed read is counted too but not remembered, so a file that appears later can still be
// found.
TEST(Content, FilesReadCountsTheReadsTheCacheCannotAnswer) {
  EngineFixture f;
  f.Write("templates/Rig.json", kTemplate);
  nw::Content& content = f.engine->GetContent();
  struct Step {
    const char* what;
    std::function<void()> run;
    size_t reads;  // files read by the step
  } steps[] = {
      {"a first read", [&] { EXPECT_TRUE(content.ReadJson("templates/Rig")); }, 1},
      {"the same file again", [&] { EXPECT_TRUE(content.ReadJson("templates/Rig")); }, 0},
      {"a template built from the file read", [&] { EXPECT_TRUE(f.engine->Instantiate({"templates/Rig"})); },
       0},
      {"a missing file", [&] { EXPECT_FALSE(content.ReadJson("templates/Gone")); }, 1},
      {"a missing file is looked for again", [&] { EXPECT_FALSE(content.ReadJson("templates/Gone")); }, 1},
      {"a cleared cache reads again",
       [&] {
         content.ClearCache();
         EXPECT_TRUE(content.ReadJson("templates/Rig"));
       },
       1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The counter keeps growing, so only the difference across a step is checked. Reads by earlier
    // steps do not matter.
    const size_t before = content.FilesRead();
    s.run();
    EXPECT_EQ(content.FilesRead() - before, s.reads);
  }
}

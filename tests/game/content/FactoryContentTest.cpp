// The actor factory's content: every kind the game asks it for (in code, and through the Game scene's
// spawners and the pickups' own settings) has a template that makes an actor of that kind and class, the
// Home and Game scenes place the same factory, and every pickup's animator can bring it to life and
// take it away again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actors/ActorFactory.h"
#include "actors/BasePickupActor.h"
#include "actors/BonusGoldActor.h"
#include "actors/BonusTreasureActor.h"
#include "actors/FlyMob.h"
#include "actors/HeroActor.h"
#include "actors/PickupActor.h"
#include "actors/PortalActor.h"
#include "actors/PowerupActor.h"
#include "actors/ShadowActor.h"
#include "actors/ShadowKillerPickup.h"
#include "actors/Treasure.h"
#include "app/RegisterGameComponents.h"
#include "framework/Singleton.h"
#include "nw/anim/Animation.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/physics/Physics.h"

namespace fs = std::filesystem;
using namespace nightwick;

namespace {

const fs::path kContent = NW_TEST_CONTENT_DIR;
constexpr const char* kFactoryTemplate = "templates/app/ActorFactory";

// Parses without exceptions and skips comments in the text. Malformed text, or the empty text of a
// file that did not open, comes back as a discarded value, so callers see no error here and must
// check that they found what they expected.
nw::Json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return nw::Json::parse(ss.str(), nullptr, false, true);
}

/// Calls `fn` on every component object in a scene or template tree.
void EachComponent(const nw::Json& j, const std::function<void(const nw::Json&)>& fn) {
  // The walk goes on into the children of an object it has already reported, so components nested
  // in child objects are found too. A discarded value from ReadJson is neither object nor array,
  // and `fn` is then not called.
  if (j.is_object()) {
    // Only a string "type" marks a component; an object that uses the same key for something else
    // is walked but not reported.
    if (j.contains("type") && j["type"].is_string()) fn(j);
    for (auto& [k, v] : j.items()) EachComponent(v, fn);
  } else if (j.is_array()) {
    for (auto& v : j) EachComponent(v, fn);
  }
}

// An unknown name fails the running test but does not stop it. The UNKNOWN it returns is erased
// again in KindsAskedInContent, so a misspelt name in content is reported once, here, and not as a
// missing template as well.
ActorType KindNamed(const std::string& name) {
  for (const auto& e : EnumEntries(ActorType{}))
    if (name == e.name) return e.value;
  ADD_FAILURE() << "no kind named " << name;
  return ActorType::UNKNOWN;
}

/// The kinds the game's code asks the factory for: coins raise shadows, dying shadows drop bonuses
/// (whatever the hero's lives), the bonus treasure throws out gold.
std::set<ActorType> KindsAskedInCode() {
  std::set<ActorType> kinds{ActorType::SHADOW, ActorType::PICKUP_BONUS_GOLD};
  // Going through the 100 rolls one by one, instead of drawing at random, means a bonus with a
  // single winning roll is still found. With two life counts that makes 200 calls, and the set
  // folds the repeats.
  for (int roll = 0; roll < 100; ++roll)
    for (int32_t life : {1, HeroActor::MAX_LIFE}) kinds.insert(ShadowActor::BonusOfRoll(roll, life));
  return kinds;
}

/// The kinds the Game scene's spawners draw from, and what the factory's templates release.
std::set<ActorType> KindsAskedInContent() {
  std::set<ActorType> kinds;
  // Looks for the two keys on each component whatever its type, so a new kind of spawner is
  // covered as long as it keeps these field names.
  EachComponent(ReadJson(kContent / "scenes/Game.json"), [&](const nw::Json& c) {
    for (const char* key : {"_SpawnTypes", "_SpecialTypes"})
      if (c.contains(key))
        for (const auto& k : c[key]) kinds.insert(KindNamed(k.get<std::string>()));
  });
  // Walks the whole templates folder, not just the factory's lists, so a template that names a
  // kind to release counts even when no group lists it.
  for (const auto& e : fs::recursive_directory_iterator(kContent / "templates")) {
    if (e.path().extension() != ".json") continue;
    EachComponent(ReadJson(e.path()), [&](const nw::Json& c) {
      if (c.contains("_ActorToSpawn")) kinds.insert(KindNamed(c["_ActorToSpawn"].get<std::string>()));
    });
  }
  // Has to come after both passes, since either of them can add UNKNOWN.
  kinds.erase(ActorType::UNKNOWN);  // "releases nothing"
  return kinds;
}

// Gives each test its own engine, with one factory made from the shipped template, and records
// what is logged as a warning or worse while the test runs.
class FactoryContent : public ::testing::Test {
 protected:
  void SetUp() override {
    nw::EngineConfig cfg;
    cfg.contentDir = kContent;
    cfg.assetDir = NW_TEST_ASSET_DIR;
    cfg.seeded = true;
    engine = std::make_unique<nw::Engine>(cfg);
    engine->AddModule(std::make_unique<nw::Physics>(nw::Vec2(0, 0)));
    engine->AddModule(std::make_unique<nw::Animation>());
    // Templates name their components by type, so both sets of types are registered before the
    // first template is instantiated.
    nw::RegisterEngineComponents(engine->Registry());
    RegisterGameComponents(engine->Registry());
    // Swapped in before the factory is made, so warnings raised while building it count against
    // the test. The lambda holds `this`, which is why TearDown must put the old sink back before
    // the fixture goes.
    previousSink = nw::Log::SetSink([this](nw::LogLevel l, std::string_view t) {
      if (l >= nw::LogLevel::Warning) warnings.emplace_back(t);
    });
    nw::GameObject* o = engine->Instantiate(nw::TemplateRef{kFactoryTemplate});
    // A fatal failure in SetUp skips the test body, so the tests use `factory` without checking
    // it. TearDown still runs, and as the sink is swapped before the first ASSERT, `previousSink`
    // is set by then.
    ASSERT_NE(o, nullptr);
    o->SetActive(true);
    factory = o->GetComponent<ActorFactory>();
    ASSERT_NE(factory, nullptr);
  }
  void TearDown() override {
    // The singleton is forgotten while its engine still lives, so the next test does not start
    // with a factory that went away with this one.
    SingletonComponent<ActorFactory>::Forget();
    engine.reset();
    // Restored last, because destroying the engine may still log, and those lines must go to a
    // sink whose `warnings` exists.
    nw::Log::SetSink(previousSink);
  }

  std::unique_ptr<nw::Engine> engine;
  // Not owned: it belongs to an object of `engine` and must not be used after the reset in
  // TearDown.
  ActorFactory* factory = nullptr;
  std::vector<std::string> warnings;
  nw::Log::Sink previousSink;
};

}  // namespace

// Joins the kinds from code and content, makes one actor of each, and checks both its Type() and
// its C++ class. Both are needed: PICKUP_BONUS_GOLD and DIAMOND share BonusGoldActor and differ
// only in Type(). PICKUP is compared by exact typeid because a class derived from PickupActor
// would pass a dynamic_cast.
TEST_F(FactoryContent, EveryKindTheGameAsksForMakesAnActorOfThatKindAndClass) {
  // The class behind each kind: the behaviour the pick relies on.
  const std::map<ActorType, std::function<bool(Actor*)>> classOf = {
      {ActorType::SHADOW, [](Actor* a) { return dynamic_cast<ShadowActor*>(a); }},
      {ActorType::PICKUP, [](Actor* a) { return typeid(*a) == typeid(PickupActor); }},
      {ActorType::PICKUP_BONUS_GOLD, [](Actor* a) { return dynamic_cast<BonusGoldActor*>(a); }},
      {ActorType::DIAMOND, [](Actor* a) { return dynamic_cast<BonusGoldActor*>(a); }},
      {ActorType::POWERUP, [](Actor* a) { return dynamic_cast<PowerupActor*>(a); }},
      {ActorType::PICKUP_PORTAL, [](Actor* a) { return dynamic_cast<PortalActor*>(a); }},
      {ActorType::PICKUP_SHADOW_KILLER, [](Actor* a) { return dynamic_cast<ShadowKillerPickup*>(a); }},
      {ActorType::PICKUP_TREASURE, [](Actor* a) { return dynamic_cast<Treasure*>(a); }},
      {ActorType::PICKUP_BONUS_TREASURE, [](Actor* a) { return dynamic_cast<BonusTreasureActor*>(a); }},
      {ActorType::FLY_MOB, [](Actor* a) { return dynamic_cast<FlyMob*>(a); }},
  };
  std::set<ActorType> asked = KindsAskedInCode();
  const std::set<ActorType> inContent = KindsAskedInContent();
  asked.insert(inContent.begin(), inContent.end());
  // These four guard against a scan that finds nothing: if a file moved or a key was renamed, the
  // loop below would shrink to the kinds from code and still pass.
  EXPECT_TRUE(inContent.contains(ActorType::PICKUP)) << "the Game scene places coins";
  EXPECT_TRUE(inContent.contains(ActorType::PICKUP_TREASURE));
  EXPECT_TRUE(inContent.contains(ActorType::PICKUP_SHADOW_KILLER));
  EXPECT_TRUE(inContent.contains(ActorType::FLY_MOB)) << "the treasure releases the boss";

  for (ActorType kind : asked) {
    SCOPED_TRACE(ActorTypeName(kind));
    Actor* actor = factory->CreateActor(kind);
    ASSERT_NE(actor, nullptr) << "no template for a kind the game asks for";
    EXPECT_EQ(actor->Type(), kind) << "the template of " << actor->Object().Name();
    auto check = classOf.find(kind);
    // Adding a kind to content or to the bonus rolls ends the test here until `classOf` has a row
    // for it. It is fatal because the next line dereferences the iterator.
    ASSERT_NE(check, classOf.end()) << "a kind this test does not know yet: say which class serves it";
    EXPECT_TRUE(check->second(actor)) << actor->Object().Name() << " has the wrong actor class";
  }
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(FactoryContent, HomeAndGamePlaceTheSameFactory) {
  // The first factory made survives every scene: both scenes must bring the full one.
  for (const char* scene : {"scenes/Home.json", "scenes/Game.json"}) {
    int factories = 0;
    const nw::Json doc = ReadJson(kContent / scene);
    for (const auto& o : doc["objects"]) {
      // Counts only the scene's top-level objects, so the factory must be placed there and not
      // under a child.
      if (o.value("template", "") == kFactoryTemplate) ++factories;
      // Sees what the scene itself spells out. The template reference is not opened, so the
      // ActorFactory component inside the template does not trip this check.
      EachComponent(o, [&](const nw::Json& c) {
        EXPECT_NE(c["type"], "ActorFactory") << scene << " sets up a factory of its own";
      });
    }
    EXPECT_EQ(factories, 1) << scene;
  }
}

// Works on the JSON alone, following three files: the factory's group names an actor template,
// whose Animator names a controller, whose states and clips are checked.
TEST_F(FactoryContent, EveryPickupAnimatorBringsItToLifeAndTakesItAway) {
  const nw::Json factoryContent = ReadJson(kContent / (std::string(kFactoryTemplate) + ".json"));
  // The factory component must stay first in its template's component list, as this and the tests
  // below reach it by index 0.
  for (const auto& group : factoryContent["components"][0]["_ActorTypeGroups"]) {
    if (group["Type"] == "SHADOW") continue;  // the shadow's animator is its own (it must not report "Alive")
    for (const auto& path : group["Actors"]) {
      SCOPED_TRACE(path.get<std::string>());
      bool bodyAnimator = false, reportsAlive = false, reportsDeadDone = false;
      std::string controller;
      // The flags collect over the whole template tree, so the parts may sit on different child
      // objects. With several Animators the last one visited decides the controller.
      EachComponent(ReadJson(kContent / (path.get<std::string>() + ".json")), [&](const nw::Json& c) {
        bodyAnimator = bodyAnimator || c.contains("_bodyAnimator");
        if (c["type"] == "Animator") controller = c.value("_Controller", "");
        if (c["type"] == "ActorAnimationState") {
          reportsAlive = reportsAlive || c.value("_StateName", "") == "Alive";
          reportsDeadDone = reportsDeadDone || c.value("_StateName", "") == "DeadDone";
        }
      });
      EXPECT_TRUE(bodyAnimator) << "without one it dies the moment it is taken, with no look";
      EXPECT_TRUE(reportsAlive && reportsDeadDone) << "its actor hears \"Alive\" and \"DeadDone\"";
      ASSERT_FALSE(controller.empty());
      const nw::Json ctl = ReadJson(kContent / (controller + ".json"));
      std::map<std::string, nw::Json> states;
      for (const auto& s : ctl["states"]) states[s["name"]] = s;
      // Checked before the lookups below, because operator[] on the map would quietly add an empty
      // state for a missing name.
      for (const char* name : {"Alive", "Dead", "DeadDone"}) ASSERT_TRUE(states.contains(name)) << name;
      // The list must be exactly ["enter"]: a state without "report" reads as an empty list and
      // fails, and so does one that names further events.
      for (const char* name : {"Alive", "DeadDone"})
        EXPECT_EQ(states[name].value("report", nw::Json::array()), nw::Json::array({"enter"})) << name;
      // Born leads to Alive, Dead to DeadDone; a power-up's dead look outlasts its 0.1 s change.
      EXPECT_EQ(ctl.value("defaultState", ""), "Born");
      EXPECT_EQ(states["Born"]["transitions"][0]["to"], "Alive");
      EXPECT_EQ(states["Dead"]["transitions"][0]["to"], "DeadDone");
      const nw::Json& dead = ctl["clips"][states["Dead"]["clip"].get<std::string>()];
      // Length is frames divided by fps, with 12 fps when the clip gives none. At 12 fps two
      // frames last about 0.167 s and pass, while one lasts about 0.083 s and fails.
      EXPECT_GT(static_cast<double>(dead["frames"].size()) / dead.value("fps", 12.0), 0.1);
    }
  }
}

TEST_F(FactoryContent, EveryPickupKindPlaysASoundOfItsOwn) {
  // A player tells the pickups apart by ear, so no two kinds may share a sound (or go silent).
  const std::set<ActorType> pickupKinds = {ActorType::PICKUP,          ActorType::PICKUP_BONUS_GOLD,
                                           ActorType::DIAMOND,         ActorType::POWERUP,
                                           ActorType::PICKUP_PORTAL,   ActorType::PICKUP_SHADOW_KILLER,
                                           ActorType::PICKUP_TREASURE, ActorType::PICKUP_BONUS_TREASURE};
  const nw::Json factoryContent = ReadJson(kContent / (std::string(kFactoryTemplate) + ".json"));
  std::map<SoundEnum, ActorType> soundOwner;
  std::set<ActorType> seen;
  for (const auto& group : factoryContent["components"][0]["_ActorTypeGroups"]) {
    const ActorType kind = KindNamed(group["Type"].get<std::string>());
    if (!pickupKinds.contains(kind)) continue;
    seen.insert(kind);
    SCOPED_TRACE(ActorTypeName(kind));
    std::set<SoundEnum> kindSounds;  // the templates of one kind may share theirs
    for (const auto& path : group["Actors"]) {
      // Instantiates each listed path directly instead of calling CreateActor, so every template
      // of the group is checked and not just the one the factory would pick.
      nw::GameObject* o = engine->Instantiate(nw::TemplateRef{path.get<std::string>()});
      ASSERT_NE(o, nullptr) << path;
      const auto* pickup = o->GetComponent<BasePickupActor>();
      ASSERT_NE(pickup, nullptr) << path;
      EXPECT_NE(pickup->_PickupSound, SoundEnum::NONE) << path << " is picked in silence";
      kindSounds.insert(pickup->_PickupSound);
    }
    for (SoundEnum sound : kindSounds) {
      // emplace keeps the first owner, so on a clash `fresh` is false and `owner` names the kind
      // that had the sound first. A kind split over two groups with the same sound would clash
      // with itself.
      const auto [owner, fresh] = soundOwner.emplace(sound, kind);
      EXPECT_TRUE(fresh) << SoundName(sound) << " is also the sound of " << ActorTypeName(owner->second);
    }
  }
  // Only members of `pickupKinds` enter `seen`, so a difference means a pickup kind has no group
  // in the factory.
  EXPECT_EQ(seen, pickupKinds) << "the factory makes every kind of pickup";
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(FactoryContent, OncePreparedNoKindOrMobGroupReadsAFileToBeMade) {
  // A file read and parsed when a coin raises the first shadow is a hitch in the middle of play.
  const nw::Json factoryContent = ReadJson(kContent / (std::string(kFactoryTemplate) + ".json"));
  const nw::Content& content = engine->GetContent();
  factory->PrepareTemplates();
  // The baseline is taken after PrepareTemplates, whose own reads are allowed; `content` is a
  // reference, so later calls see the running count.
  const size_t read = content.FilesRead();
  for (const auto& group : factoryContent["components"][0]["_ActorTypeGroups"]) {
    const ActorType kind = KindNamed(group["Type"].get<std::string>());
    SCOPED_TRACE(ActorTypeName(kind));
    // Asks for twice as many actors as the group has templates, so three templates give six
    // actors, to let repeated picks reach more than one template.
    for (size_t i = 0; i < 2 * group["Actors"].size(); ++i) ASSERT_NE(factory->CreateActor(kind), nullptr);
    // Compared with the one baseline, so after a single late read the checks that follow fail too;
    // the first trace names the culprit.
    EXPECT_EQ(content.FilesRead(), read);
  }
  const int groups = static_cast<int>(factoryContent["components"][0]["_MobGroupDefines"].size());
  // Without a group the loop below would check nothing and pass.
  EXPECT_GT(groups, 0);
  for (int idx = 0; idx < groups; ++idx) {
    SCOPED_TRACE(idx);
    ASSERT_NE(factory->CreateMobGroup(idx), nullptr);
    EXPECT_EQ(content.FilesRead(), read);
  }
}

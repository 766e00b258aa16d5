// The minions and patrols as content ships them: each summoned minion's template (its actor, behaviour,
// lifetime, collider and animator states) and each patrol group of the factory, whose paths must fit
// every map and every window of rows (walkers on the ground line left of the secret path's wall, flyers
// clear of the middle column where the hero drops in, level legs at a row's middle height, everything on
// the screen).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actors/ActorFactory.h"
#include "actors/BatMoveBehaviour.h"
#include "actors/MinionActor.h"
#include "actors/MobGroup.h"
#include "actors/ObstacleDropBehaviour.h"
#include "actors/PatrolBehaviour.h"
#include "app/RegisterGameComponents.h"
#include "framework/Singleton.h"
#include "framework/TimeToLiveBehaviour.h"
#include "nw/anim/Animation.h"
#include "nw/anim/Animator.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/physics/Collider.h"
#include "nw/physics/Physics.h"
#include "nw/physics/Rigidbody2D.h"

using namespace nightwick;

namespace {

constexpr float GROUND = -2.25f;      // the ground line, shown in every window
constexpr float ROW = 0.65f;          // rows are this far apart
constexpr float WALL_X = 1.5f;        // the secret path's wall begins here on the ground
constexpr float HALF_WIDTH = 3.0f;    // the map spans -3 .. 3
constexpr float TOP = 0.9f;           // the screen's top edge
constexpr float MIDDLE_CLEAR = 0.9f;  // flyers keep this far from x 0, where the hero drops in

class PatrolContent : public ::testing::Test {
 protected:
  void SetUp() override {
    nw::EngineConfig cfg;
    cfg.contentDir = NW_TEST_CONTENT_DIR;
    cfg.assetDir = NW_TEST_ASSET_DIR;
    cfg.seeded = true;
    engine = std::make_unique<nw::Engine>(cfg);
    engine->AddModule(std::make_unique<nw::Physics>(nw::Vec2(0, 0)));
    engine->AddModule(std::make_unique<nw::Animation>());
    nw::RegisterEngineComponents(engine->Registry());
    RegisterGameComponents(engine->Registry());
    previousSink = nw::Log::SetSink([this](nw::LogLevel l, std::string_view t) {
      if (l >= nw::LogLevel::Warning) warnings.emplace_back(t);
    });
    nw::GameObject* o = engine->Instantiate(nw::TemplateRef{"templates/app/ActorFactory"});
    ASSERT_NE(o, nullptr);
    o->SetActive(true);
    factory = o->GetComponent<ActorFactory>();
  }
  void TearDown() override {
    SingletonComponent<ActorFactory>::Forget();
    engine.reset();
    nw::Log::SetSink(previousSink);
  }
  /// The minion's body animator knows the states the mob rules play.
  static void ExpectMobStates(const MinionActor& m, std::vector<std::string> extra = {}) {
    nw::Animator* a = m._bodyAnimator.Get();
    ASSERT_NE(a, nullptr) << m.Object().Name();
    extra.insert(extra.end(), {"Born", "Alive", "Dead", "DeadDone"});
    for (const std::string& s : extra) EXPECT_TRUE(a->HasState(s)) << m.Object().Name() << " lacks " << s;
  }
  /// One trigger that touches only the hero's layer.
  static void ExpectHurtsOnlyTheHero(const MinionActor& m) {
    int triggers = 0;
    for (nw::Collider* c : m.Object().GetComponents<nw::Collider>()) {
      EXPECT_EQ(c->Layer(), 4) << m.Object().Name();
      if (!c->IsTrigger()) continue;
      ++triggers;
      EXPECT_EQ(c->CollidesWith(), 1u << 1) << m.Object().Name() << ": its trigger touches the hero alone";
    }
    EXPECT_EQ(triggers, 1) << m.Object().Name();
    auto* body = m.Object().GetComponent<nw::Rigidbody2D>();
    ASSERT_NE(body, nullptr) << m.Object().Name();
    EXPECT_TRUE(body->IsKinematic()) << m.Object().Name() << ": moved by its tweens, not by gravity";
  }

  std::unique_ptr<nw::Engine> engine;
  ActorFactory* factory = nullptr;
  std::vector<std::string> warnings;
  nw::Log::Sink previousSink;
};

TEST_F(PatrolContent, SummonedMinionsHurtTheHeroLiveAWhileAndDieWithTheBoss) {
  struct Case {
    const char* name;
    const char* behaviour;  // registered type of the movement behaviour
    SoundEnum sound;
    std::vector<std::string> states;
  };
  const Case cases[] = {
      {"Bat", "BatMoveBehaviour", SoundEnum::GAMEPLAY_BAT_26, {}},
      {"FireTrap", "MinionMoveBehaviour", SoundEnum::GAMEPLAY_FIRE_TRAP_27, {}},
      {"Laser", "MinionMoveBehaviour", SoundEnum::GAMEPLAY_LASER_28, {}},
      {"Obstacle",
       "ObstacleDropBehaviour",
       SoundEnum::NONE,
       {ObstacleDropBehaviour::ANIMATION_STATE_DROP_READY}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nw::GameObject* o =
        engine->Instantiate(nw::TemplateRef{std::string("templates/actors/minions/") + c.name});
    ASSERT_NE(o, nullptr);
    o->SetActive(true);
    auto* m = o->GetComponent<MinionActor>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Type(), ActorType::MOB_MINION);
    EXPECT_TRUE(m->_killedOnBossDeath);
    EXPECT_EQ(m->_AliveSound, c.sound);
    ASSERT_NE(m->_moveBehaviour.Get(), nullptr);
    EXPECT_EQ(m->_moveBehaviour.Get()->Type().name, c.behaviour);
    auto* ttl = o->GetComponent<TimeToLiveBehaviour>();
    ASSERT_NE(ttl, nullptr) << "a summoned minion does not stay for ever";
    EXPECT_GT(ttl->_TimeToLive, 1.0f);
    ExpectMobStates(*m, c.states);
    ExpectHurtsOnlyTheHero(*m);
  }
  // A bat lives through its whole flight: 2 s to its row and 10 s across.
  nw::GameObject* bat = engine->Instantiate(nw::TemplateRef{"templates/actors/minions/Bat"});
  EXPECT_GE(bat->GetComponent<TimeToLiveBehaviour>()->_TimeToLive,
            BatMoveBehaviour::RISE_DURATION + BatMoveBehaviour::CROSS_DURATION);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(PatrolContent, EveryGroupFitsEveryMapAndWindow) {
  ASSERT_NE(factory, nullptr);
  ASSERT_GE(factory->_MobGroupDefines.size(), 3u) << "hard stages draw from several groups";
  for (int i = 0; i < static_cast<int>(factory->_MobGroupDefines.size()); ++i) {
    nw::GameObject* g = factory->CreateMobGroup(i);
    ASSERT_NE(g, nullptr);
    SCOPED_TRACE(g->Name());
    ASSERT_NE(g->GetComponent<MobGroup>(), nullptr);
    std::vector<MinionActor*> mobs;
    g->GetComponentsInChildren<MinionActor>(mobs);
    ASSERT_GE(mobs.size(), 2u);
    for (MinionActor* m : mobs) {
      SCOPED_TRACE(m->Object().Name());
      EXPECT_EQ(m->Type(), ActorType::MOB);
      EXPECT_FALSE(m->_killedOnBossDeath) << "a stage's patrols outlive the boss";
      ExpectMobStates(*m);
      ExpectHurtsOnlyTheHero(*m);
      auto* patrol = m->Object().GetComponent<PatrolBehaviour>();
      ASSERT_NE(patrol, nullptr);
      EXPECT_EQ(m->_moveBehaviour.Get(), patrol);
      EXPECT_GT(patrol->_Speed, 0);
      ASSERT_FALSE(patrol->_WayPoints.empty());
      ASSERT_LE(patrol->_WayPoints.size(), PatrolBehaviour::MAX_WAY_POINTS);

      // Every point the path can visit, in world units, whichever way the group walks it.
      std::vector<nw::Vec3> points{m->Object().Position()};
      nw::Vec3 at = m->Object().Position();
      for (nw::Vec3 w : patrol->_WayPoints) {
        at = patrol->_UseRelativePosition ? at + w : g->Position() + w;
        points.push_back(at);
      }
      const bool walker = [&] {
        for (const nw::Vec3& p : points)
          if (std::fabs(p.y - GROUND) > 1e-4f) return false;
        return true;
      }();
      for (size_t k = 0; k < points.size(); ++k) {
        const nw::Vec3& p = points[k];
        EXPECT_GE(p.x, -HALF_WIDTH) << "point " << k;
        EXPECT_GE(p.y, GROUND) << "point " << k;
        EXPECT_LE(p.y, TOP) << "point " << k;
        if (walker) {
          EXPECT_LE(p.x, WALL_X - 0.25f) << "point " << k << " walks into the secret path's wall";
        } else {
          EXPECT_LE(p.x, HALF_WIDTH) << "point " << k;
          EXPECT_GE(std::fabs(p.x), MIDDLE_CLEAR) << "point " << k << " flies where the hero drops in";
          EXPECT_EQ(p.x > 0, points[0].x > 0) << "point " << k << ": a flyer keeps to its side";
        }
        // Level legs of flyers run at a row's middle height, where they meet no platform.
        const nw::Vec3& next = points[(k + 1) % points.size()];
        if (!walker && std::fabs(next.y - p.y) < 1e-4f && std::fabs(next.x - p.x) > 1e-4f) {
          const float aboveLine = std::fmod(p.y - GROUND, ROW);
          EXPECT_NEAR(aboveLine, 0.2f, 0.08f) << "the level leg from point " << k << " at y " << p.y;
        }
      }
    }
    engine->GetWorld().Destroy(g);
  }
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace

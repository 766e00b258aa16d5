// Shadows from the real template and the built hero atlas: the recorder's queue, the replay of the hero's
// path behind the follow delay, the shadow sprites, the freeze around the hero's death and transform, and
// the death with its shake, effect and bonus.
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "HeroTestFixture.h"
#include "actors/ActorFactory.h"
#include "actors/GameCounter.h"
#include "actors/ShadowActor.h"
#include "actors/StateRecorder.h"
#include "nw/render/SpriteRenderer.h"
#include "nw/tween/Tweens.h"

using namespace nightwick;

namespace {

namespace fs = std::filesystem;

/// Equal up to the rounding of the physics body's transform (the shadow's position goes through it).
::testing::AssertionResult Same(nw::Vec2 a, nw::Vec2 b) {
  // Compares each axis on its own, so (1, 1) and (1, 1.000005) are the same. A NaN on either side
  // fails, since no comparison with NaN holds.
  if (std::fabs(a.x - b.x) <= 1e-5f && std::fabs(a.y - b.y) <= 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

// The world of the shadow tests: the hero atlases, a sprite catalogue over them, a factory that
// can make shadows and the three bonuses, one hero with a body sprite, and the counter that starts
// and removes shadows. The constructor leaves the hero alive.
struct Shadows : herotest::HeroFixture {
  Shadows() {
    for (const char* p : {"templates/actors/Shadow.json", "animators/shadow.json",
                          "templates/fx/ShadowDie.json", "animators/fx_shadow_die.json"})
      CopyContent(p);
    // Writes one small template per bonus type, at the paths the factory entries below refer to.
    // All are named "Bonus", so a test has to tell them apart by Type().
    for (const char* kind : {"PICKUP_BONUS_GOLD", "DIAMOND", "POWERUP"})
      Write(std::string("templates/test/") + kind + ".json",
            std::string(R"({"name": "Bonus", "components": [{"type": "Actor", "_actorType": ")") + kind +
                R"("}, {"type": "Rigidbody2D"}]})");
    engine->AddModule(std::make_unique<nw::Tweens>(*engine));
    nw::RendererConfig rc;
    // The atlases are loaded by hand below from the test asset folder, so that a missing page
    // fails the test by itself.
    rc.loadAtlases = false;
    renderer = &engine->AddModule(std::make_unique<nw::Renderer>(*engine, rc));
    // The shared hero frames and the default skin's page of its own.
    for (const char* page : {"heroes.json", "heroes_hero00.json"})
      EXPECT_TRUE(renderer->LoadAtlas(fs::path(NW_TEST_ASSET_DIR) / "atlases" / page));

    nw::GameObject* s = World().CreateObject("Sprites");
    // The object stays inactive until the fields are set, so that the component does not start
    // with an empty sprite list. The factory and the hero are set up the same way.
    s->SetActive(false);
    sprites = s->AddComponent<SpriteManager>();
    // Both the hero's frames and their shadow doubles begin with "hero", so one pattern lists
    // both. A sprite that fits neither pattern, such as "ghost" in a later test, stays out of the
    // catalogue.
    sprites->_AllSprites = {"hero*", "fx_*"};
    s->SetActive(true);

    nw::GameObject* f = World().CreateObject("Factory");
    f->SetActive(false);
    f->AddComponent<ActorFactory>()->_ActorTypeGroups = {
        {ActorType::SHADOW, {{"templates/actors/Shadow"}}},
        {ActorType::PICKUP_BONUS_GOLD, {{"templates/test/PICKUP_BONUS_GOLD"}}},
        {ActorType::DIAMOND, {{"templates/test/DIAMOND"}}},
        {ActorType::POWERUP, {{"templates/test/POWERUP"}}}};
    f->SetActive(true);

    nw::GameObject* h = World().CreateObject("Hero");
    h->SetActive(false);
    hero = h->AddComponent<HeroActor>();
    nw::GameObject* body = World().CreateObject("Body");
    body->SetParent(h);
    hero->_bodyRenderer = nw::Handle<nw::SpriteRenderer>(body->AddComponent<nw::SpriteRenderer>());
    // The frame a shadow copies in tests that place it before any call of Pose.
    hero->_bodyRenderer->SetSprite(renderer->FindSprite("hero00_run_00"));
    h->SetActive(true);
    counter = World().CreateObject("Counter")->AddComponent<GameCounter>();
    Step();
    hero->GoAlive();
  }
  // The instances are remembered outside the fixture. Without this the next test could be handed a
  // counter or a factory whose world is gone.
  ~Shadows() override {
    SingletonComponent<GameCounter>::Forget();
    SingletonComponent<ActorFactory>::Forget();
  }

  /// A shadow where the hero stands, started by the counter (the first one waits 1.5 s).
  ShadowActor* Place() {
    // The actor must come out of the template as a ShadowActor. If it does not, the expectation
    // notes the failure without leaving the test, so null is returned for the caller to check.
    Actor* a = ActorFactory::Instance(World())->CreateActor(ActorType::SHADOW);
    auto* shadow = dynamic_cast<ShadowActor*>(a);
    EXPECT_NE(shadow, nullptr);
    if (!shadow) return nullptr;
    shadow->Object().SetPosition(hero->Object().Position());
    counter->AddShadow(shadow);
    return shadow;
  }
  /// The hero's pose at step `i` of a walk: along x, facing by the direction, running frames in turn.
  void Pose(int i) {
    // x climbs from 0 to 1 in 50 steps and falls back: step 49 gives 0.98, step 50 gives 1, step
    // 75 gives 0.5. With y repeating every 7 steps and the frame every 8, a whole pose comes back
    // only after 1400 steps, so a replay with the wrong lag cannot match by chance.
    const float x = 0.02f * static_cast<float>(i % 100 < 50 ? i % 100 : 100 - i % 100);
    hero->Object().SetPosition({x, 0.1f * static_cast<float>(i % 7), 0});
    hero->Object().SetLocalScale({i % 100 < 50 ? 1.0f : -1.0f, 1, 1});
    hero->_bodyRenderer->SetSprite(renderer->FindSprite("hero00_run_0" + std::to_string(i % 8)));
  }
  /// Steps until the shadow is "DEAD" (at most 2 s).
  bool StepUntilDead(const ShadowActor* s) {
    for (int i = 0; i < 100 && State(s) != Actor::STATE_DEAD; ++i) Step();
    return State(s) == Actor::STATE_DEAD;
  }
  // Takes an Actor pointer on purpose: through it CurrentState() is the state machine's state,
  // while on a HeroActor the same name yields the pose (position, scale, body sprite). Before a
  // first state the result is an empty string.
  static std::string State(const Actor* a) { return a->CurrentState() ? a->CurrentState()->StateName() : ""; }
  static float Alpha(ShadowActor* s) { return s->_bodyRenderer->GetColor().a; }
  static nw::Vec2 Pos(const Actor* a) { return a->Object().Position().xy(); }

  // Set by the constructor and owned by the engine and its world, so they are valid for as long as
  // the fixture lives.
  nw::Renderer* renderer = nullptr;
  SpriteManager* sprites = nullptr;
  HeroActor* hero = nullptr;
  GameCounter* counter = nullptr;
};

// The double's name is the frame's name with "_影子" put in front of its last underscore:
// "hero00_run_07" is cut into "hero00_run" and "_07". An underscore at either end counts as well;
// without one the result is empty.
TEST(ShadowSpriteName, InsertsBeforeTheLastUnderscore) {
  const std::pair<const char*, const char*> cases[] = {
      {"hero_03", "hero_影子_03"},
      {"a_b_c", "a_b_影子_c"},
      {"hero00_run_07", "hero00_run_影子_07"},
      {"_x", "_影子_x"},
      {"x_", "x_影子_"},
      {"hero", ""},
      {"", ""},
  };
  for (auto [name, shadow] : cases) EXPECT_EQ(ShadowActor::getShadowSpriteName(name), shadow) << name;
}

// Tries both ends of each range: 0 to 79 gives gold, 80 to 94 a diamond, 95 to 99 a power-up. With
// two lives the top range gives a diamond too.
TEST(ShadowBonus, RollsGoldDiamondOrPowerUpAndNoPowerUpForTwoLives) {
  const struct {
    int roll;
    int32_t life;
    ActorType bonus;
  } cases[] = {
      {0, 1, ActorType::PICKUP_BONUS_GOLD}, {79, 2, ActorType::PICKUP_BONUS_GOLD},
      {80, 1, ActorType::DIAMOND},          {94, 1, ActorType::DIAMOND},
      {95, 1, ActorType::POWERUP},          {99, 1, ActorType::POWERUP},
      {95, 2, ActorType::DIAMOND},          {99, 2, ActorType::DIAMOND},
  };
  std::vector<std::string> lines;
  // The sink writes into the local `lines`, so the previous one must be back before this function
  // returns. The checks in the loop are EXPECTs for that reason as well: an ASSERT would leave
  // past the restore.
  const auto previous = nw::Log::SetSink([&](nw::LogLevel, std::string_view t) { lines.emplace_back(t); });
  nw::Log::SetEnabled(true);
  for (const auto& c : cases) {
    lines.clear();
    EXPECT_EQ(ShadowActor::BonusOfRoll(c.roll, c.life), c.bonus) << c.roll << " at " << c.life;
    // The message belongs to an actual swap: 95 at two lives logs it once, 95 at one life and 79
    // at two lives do not.
    const bool changed = c.roll >= 95 && c.life >= 2;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Powerup > 1, change to diamond"), changed ? 1 : 0)
        << c.roll << " at " << c.life;
  }
  nw::Log::SetSink(previous);
}

// Recording needs both a target hero and the switch turned on. Each is tried without the other
// before the two are combined.
TEST_F(Shadows, TheRecorderKeepsNothingWhileOffAndWithoutAHero) {
  nw::GameObject* o = World().CreateObject("Recorder");
  auto* recorder = o->AddComponent<StateRecorder>();
  Step(3);
  EXPECT_EQ(recorder->TargetHero(), nullptr) << "no hero on its own object";
  recorder->StartRecord(true);
  Step(3);
  EXPECT_EQ(recorder->RecordCount(), 0u);
  EXPECT_FALSE(recorder->PopRecord().has_value());

  recorder->SetTargetHero(hero);
  // Recording is still on from above, so it has to be turned off to try the other half: a hero
  // without recording.
  recorder->StartRecord(false);
  for (int i = 0; i < 10; ++i) {
    Pose(i);
    Step();
  }
  EXPECT_EQ(recorder->RecordCount(), 0u) << "the hero moved, but recording was off";

  recorder->StartRecord(true);
  // Pose 3 is at (0.06, 0.3), while the loop left the hero in pose 9 at (0.18, 0.2), so a matching
  // record can only come from this step.
  Pose(3);
  Step();
  const auto record = recorder->PopRecord();
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->State.Position, Pos(hero));
  EXPECT_EQ(sprites->SpriteName(record->State.BodySprite), "hero00_run_03");
  EXPECT_FLOAT_EQ(record->Time, static_cast<float>(Time().GameTime()));
}

// First the delay, in which the shadow stands still while its recorder fills, then the replay.
// `poses` is the test's own copy of the path, and the shadow is held against it step by step.
TEST_F(Shadows, ReplayTheHerosPathExactlyBehindTheFollowDelay) {
  std::vector<HeroState> poses;  // the pose set before each step
  Pose(0);
  ShadowActor* shadow = Place();
  ASSERT_NE(shadow, nullptr);
  StateRecorder* recorder = shadow->Recorder();
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(Pos(shadow), Pos(hero)) << "shows the hero's pose at once";
  EXPECT_FLOAT_EQ(Alpha(shadow), ShadowActor::IDLE_ALPHA);
  EXPECT_EQ(shadow->_bodyRenderer->GetSprite(), renderer->FindSprite("hero00_run_影子_00"));

  int steps = 0;
  for (; steps < 200 && !shadow->IsLive(); ++steps) {
    // The order matters: note the pose, let the step record it, then move the hero. That makes
    // poses[k] the pose that step k saw. The limit of 200 ends the loop if the shadow never goes
    // alive.
    poses.push_back(hero->CurrentState());
    Step();
    Pose(steps + 1);
    if (steps == 10) {
      EXPECT_EQ(State(shadow), Actor::STATE_BORN);
      EXPECT_TRUE(Same(Pos(shadow), poses[0].Position)) << "a born shadow stands still";
    }
  }
  ASSERT_TRUE(shadow->IsLive());
  EXPECT_NEAR(steps, 75, 1) << "1.5 s of 0.02 s steps";
  // One record is made per step and none is taken during the delay, so the queue is as long as the
  // delay.
  EXPECT_NEAR(static_cast<double>(recorder->RecordCount()), 75, 1);
  EXPECT_GT(Alpha(shadow), 0.95f) << "faded in by the end of the delay";
  const size_t capacity = recorder->Capacity();

  // From now on every step shows the pose of a constant number of steps earlier: the first is the pickup.
  std::optional<size_t> lag;
  for (int i = 0; i < 300; ++i) {
    poses.push_back(hero->CurrentState());
    Step();
    Pose(steps + i + 1);
    // With 75 poses noted during the delay, `now` is 75 on the first turn, which fixes the lag at
    // 75 and makes poses[0] due. At i = 40 it is 115, and poses[40] is due.
    const size_t now = poses.size() - 1;
    if (!lag) {
      lag = now;
      EXPECT_TRUE(Same(Pos(shadow), poses[0].Position)) << "the first record taken is the pickup's";
    }
    const HeroState& then = poses[now - *lag];
    ASSERT_TRUE(Same(Pos(shadow), then.Position)) << "step " << i;
    ASSERT_EQ(shadow->Object().LocalScale().x, then.Scale.x) << "faces the way the hero faced, step " << i;
    ASSERT_EQ(shadow->_bodyRenderer->GetSprite(), sprites->ShadowSprite(then.BodySprite)) << "step " << i;
  }
  EXPECT_NEAR(static_cast<double>(*lag), 75, 1);
  // Each step of the replay adds one record and takes one, so the length stays at the lag.
  EXPECT_NEAR(static_cast<double>(recorder->RecordCount()), static_cast<double>(*lag), 1);
  EXPECT_EQ(recorder->Capacity(), capacity) << "steady play does not grow the queue";
  EXPECT_NE(shadow->_bodyRenderer->GetSprite(), nullptr);

  // An empty queue keeps the pose.
  recorder->StartRecord(false);
  // About 75 records are left and a step takes one, so 100 steps drain the queue. The hero's next
  // move is not recorded and must not reach the shadow.
  Step(100);
  EXPECT_EQ(recorder->RecordCount(), 0u);
  const nw::Vec2 last = Pos(shadow);
  Pose(33);
  Step(5);
  EXPECT_TRUE(Same(Pos(shadow), last));
}

// "ghost" has no underscore, so no shadow name can be made from it. The shadow then has to show
// nothing instead of keeping the frame before.
TEST_F(Shadows, AHeroSpriteWithoutUnderscoreLeavesTheShadowWithoutSprite) {
  SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_EQ(IMG_SavePNG(png, (dir / "plain.png").string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(png);
  Write("plain.json", R"({"texture": "plain.png", "sprites": {"ghost": {"rect": [0, 0, 4, 4]}}})");
  ASSERT_TRUE(renderer->LoadAtlas(dir / "plain.json"));

  ShadowActor* shadow = Place();
  ASSERT_NE(shadow, nullptr);
  Step();  // born, and the pickup's pose recorded
  // Going alive by hand skips the delay, so the queue holds one record instead of about 75 and the
  // ghost's turn comes within two steps.
  shadow->GoAlive();
  ASSERT_NE(shadow->_bodyRenderer->GetSprite(), nullptr);
  hero->_bodyRenderer->SetSprite(renderer->FindSprite("ghost"));
  Step(2);  // the pickup's pose replayed while the ghost is recorded, then the ghost
  EXPECT_EQ(shadow->_bodyRenderer->GetSprite(), nullptr);
  EXPECT_EQ(sprites->SpriteName(hero->CurrentState().BodySprite), "ghost") << "an id outside the catalogue";
}

// Records hold sprite ids, not pointers. If a rebuild gave out new ids, the poses still queued
// would show the wrong frames.
TEST_F(Shadows, RecordedSpritesKeepTheirIdsWhenTheCatalogueIsRebuilt) {
  const nw::Sprite* run = renderer->FindSprite("hero00_run_02");
  const SpriteId id = sprites->IdOf(run);
  ASSERT_NE(id, NO_SPRITE);
  EXPECT_EQ(sprites->FindId("hero00_run_02"), id);
  const uint32_t version = sprites->CatalogueVersion();
  sprites->BuildSpriteDict();
  EXPECT_NE(sprites->CatalogueVersion(), version);
  EXPECT_EQ(sprites->IdOf(run), id);
  EXPECT_EQ(sprites->SpriteName(id), "hero00_run_02");
  EXPECT_EQ(sprites->ShadowSprite(id), renderer->FindSprite("hero00_run_影子_02"));
  // By the naming rule this would need "hero00_run_影子_影子_02", and no such sprite is found.
  EXPECT_EQ(sprites->ShadowSprite(sprites->FindId("hero00_run_影子_02")), nullptr) << "no double of a double";
  // Unknown ids are answered with null or an empty name, so callers can ask without checking
  // first.
  EXPECT_EQ(sprites->GetSprite(NO_SPRITE), nullptr);
  EXPECT_EQ(sprites->SpriteName(99999), "");
}

// Two shadows meet the hero's death: one alive, which freezes until the revive is done, and one
// still in its delay, which goes on recording and waiting.
TEST_F(Shadows, FreezeWhileTheHeroIsDeadAndComeBackFadedAfterTheRevive) {
  ShadowActor* live = Place();
  // 80 steps are 1.6 s, just past the first shadow's delay of 1.5 s.
  Step(80);
  ASSERT_TRUE(live->IsLive());
  ShadowActor* born = Place();  // waits 2.5 s
  Step();
  const size_t lag = live->Recorder()->RecordCount();

  hero->Dead();
  EXPECT_EQ(State(live), MobActor::STATE_HERO_DEAD);
  EXPECT_FALSE(live->IsLive()) << "harmless while frozen";
  EXPECT_FALSE(live->Recorder()->IsRecording());
  EXPECT_EQ(State(born), Actor::STATE_BORN) << "a born shadow ignores the hero's death";
  EXPECT_TRUE(born->Recorder()->IsRecording());
  const nw::Vec2 frozen = Pos(live);
  for (int i = 0; i < 20; ++i) {
    Pose(i);
    Step();
  }
  EXPECT_EQ(Pos(live), frozen);
  EXPECT_EQ(live->Recorder()->RecordCount(), lag) << "the hero's moves while dead are not recorded";

  hero->Revive();
  EXPECT_EQ(State(live), MobActor::STATE_HERO_REVIVE);
  EXPECT_FLOAT_EQ(Alpha(live), ShadowActor::IDLE_ALPHA);
  // Time does not end the frozen state. The shadow wakes when the hero goes alive again.
  Step(5);
  EXPECT_FALSE(live->IsLive()) << "harmless until the revive is done";
  hero->GoAlive();  // the revive animation ended: "Event.Hero.Revive.Done"
  EXPECT_EQ(State(live), Actor::STATE_ALIVE);
  EXPECT_TRUE(live->Recorder()->IsRecording());
  EXPECT_FLOAT_EQ(Alpha(live), ShadowActor::IDLE_ALPHA);
  Step(20);
  EXPECT_FLOAT_EQ(Alpha(live), ShadowActor::IDLE_ALPHA) << "half a second at 35 %";
  // 52 steps after waking are 1.04 s, just past the full second; the 20 steps before were 0.4 s,
  // still within the first half.
  Step(32);
  EXPECT_FLOAT_EQ(Alpha(live), 1) << "full opacity a second after the revive";
  // Recording and replay stop and resume together. If one ran on alone, the queue would end longer
  // or shorter than before the death.
  EXPECT_NEAR(static_cast<double>(live->Recorder()->RecordCount()), static_cast<double>(lag), 1)
      << "the lag survives the pause";

  // 78 steps have passed since this shadow was placed. 80 more make 158, or 3.16 s, which is
  // beyond its 2.5 s.
  Step(80);
  EXPECT_TRUE(born->IsLive()) << "the born shadow's delay ran on";
}

// The same pause as for the hero's death, but the transform ends by itself: six steps are 0.12 s.
TEST_F(Shadows, TransformPausesTheReplayAndKeepsTheLag) {
  ShadowActor* shadow = Place();
  Step(80);
  ASSERT_TRUE(shadow->IsLive());
  const size_t lag = shadow->Recorder()->RecordCount();
  hero->HeroTransform();
  EXPECT_EQ(State(shadow), MobActor::STATE_HERO_TRANSFORM);
  EXPECT_FALSE(shadow->IsLive());
  EXPECT_FALSE(shadow->Recorder()->IsRecording());
  Step(6);  // the transform ends after 0.1 s
  EXPECT_EQ(State(hero), Actor::STATE_ALIVE);
  EXPECT_EQ(State(shadow), Actor::STATE_ALIVE);
  EXPECT_TRUE(shadow->Recorder()->IsRecording());
  Step(10);
  EXPECT_NEAR(static_cast<double>(shadow->Recorder()->RecordCount()), static_cast<double>(lag), 1);
}

// Follows a removal through its stages: the shake, then death with its event and effect, then the
// object's removal, which leaves the bonus.
TEST_F(Shadows, ARemovedShadowShakesDiesWithAnEffectAndDropsOneBonus) {
  Listen(Actor::EVENT_DEAD);
  ShadowActor* shadow = Place();
  Step(80);
  ASSERT_TRUE(shadow->IsLive());
  const nw::Vec2 at = Pos(shadow);
  // The handle turns false when the object is destroyed. After the last loop the raw pointer must
  // not be used any more.
  const nw::Handle<ShadowActor> handle(shadow);

  counter->RemoveLastShadow();
  EXPECT_EQ(State(shadow), MobActor::STATE_PREPARE_TO_DEAD);
  EXPECT_FALSE(shadow->IsLive()) << "a dying shadow cannot hurt";
  EXPECT_FALSE(shadow->Recorder()->IsRecording());
  // Collects the largest distance from the resting place over 0.8 s, because a single step might
  // catch the shake near its middle. The small margin on the upper limit is for rounding.
  float widest = 0;
  for (int i = 0; i < 40; ++i) {
    Step();
    widest = std::max(widest, std::fabs(Pos(shadow).x - at.x));
    EXPECT_EQ(Pos(shadow).y, at.y) << "shakes along x only";
  }
  EXPECT_GT(widest, 0.05f);
  EXPECT_LE(widest, 0.5f + 1e-4f);
  ASSERT_TRUE(StepUntilDead(shadow));
  EXPECT_EQ(trace.Count(Actor::EVENT_DEAD), 1u);
  EXPECT_EQ(trace.seen.back().body.AsActor<ShadowActor>(), shadow);
  EXPECT_EQ(shadow->_bodyRenderer->GetColor(), (nw::Color{0, 0, 0, 0}));
  EXPECT_FALSE(shadow->IsLive());
  std::vector<nw::SpriteRenderer*> renderers = World().FindAll<nw::SpriteRenderer>();
  const auto effect = std::find_if(renderers.begin(), renderers.end(),
                                   [](auto* r) { return r->Object().Name() == "ShadowDie"; });
  ASSERT_NE(effect, renderers.end()) << "the death effect shows";
  // The effect stands where the shadow stood before it began to shake.
  EXPECT_EQ((*effect)->Object().Position().xy(), at);
  const nw::Handle<nw::GameObject> effectObject(&(*effect)->Object());

  for (int i = 0; i < 60 && handle; ++i) Step();
  EXPECT_FALSE(handle) << "removed once its death animation is done";
  std::vector<Actor*> actors = World().FindAll<Actor>();
  std::vector<Actor*> bonuses;
  // The kind of bonus depends on a roll, so all three are gathered and just their number is
  // checked.
  for (Actor* a : actors)
    if (a->Type() == ActorType::PICKUP_BONUS_GOLD || a->Type() == ActorType::DIAMOND ||
        a->Type() == ActorType::POWERUP)
      bonuses.push_back(a);
  ASSERT_EQ(bonuses.size(), 1u);
  EXPECT_NEAR(bonuses[0]->Object().Position().x, at.x, 0.01f);
  Step(3);
  EXPECT_FALSE(effectObject) << "the effect goes with the shadow";
}

// Removed after 10 of its 75 steps of delay. The loop runs up to 3 s, well past the moment it
// would have gone alive.
TEST_F(Shadows, AShadowRemovedWhileBornStaysDead) {
  ShadowActor* shadow = Place();
  const nw::Handle<ShadowActor> handle(shadow);
  Step(10);
  counter->RemoveLastShadow();
  for (int i = 0; i < 150 && handle; ++i) {
    Step();
    // Fetched anew after each step, since the object may have gone during it; null then passes the
    // check.
    const ShadowActor* s = handle.Get();
    ASSERT_FALSE(s && s->IsLive()) << "its pending change to alive was cancelled, step " << i;
  }
  EXPECT_FALSE(handle);
  EXPECT_EQ(counter->ShadowCount(), 0);
  EXPECT_EQ(counter->ShadowKills(), 1);
}

}  // namespace

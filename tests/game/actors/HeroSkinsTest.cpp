// Hero skins and their animator controllers, the sprite manager's skin lookup, render queues and the
// outline; the death and revive of the real hero template driven by its animation.
#include <SDL_image.h>

#include <gtest/gtest.h>
#include <algorithm>

#include "HeroTestFixture.h"
#include "nw/anim/Animation.h"
#include "nw/anim/Animator.h"
#include "nw/render/SpriteRenderer.h"
#include "stage/ManualRendererQueue.h"
#include "stage/MaterialsManager.h"
#include "stage/SpriteOutline.h"

using namespace nightwick;

namespace {

using Skins = herotest::HeroFixture;

// A hero's index in _HeroIdList is also the index of its skin in _OverrideHeroAnimations, so 10 at
// index 2 gives the third entry. The two lists must be kept in the same order. An id without a
// skin yields an empty optional, not the default skin.
TEST_F(Skins, GetHeroAnimatorEdgeCases) {
  SpriteManager* sm = World().CreateObject("Sprites")->AddComponent<SpriteManager>();
  sm->_DefaultHeroId = 3;
  sm->_DefaultHeroAnimation._AnimationController = {"animators/hero_03"};
  sm->_HeroIdList = {5, 3, 10, 6};
  // One entry shorter than the id list on purpose: 6 sits at index 3, past the end of three skins,
  // so the lookup has to check the index against this list too.
  sm->_OverrideHeroAnimations.resize(3);
  sm->_OverrideHeroAnimations[0]._AnimationController = {"animators/hero_05"};
  // A decoy at the index of hero 3. A lookup that consulted the list before the default would
  // return this path and fail the first case.
  sm->_OverrideHeroAnimations[1]._AnimationController = {"animators/wrong_03"};
  sm->_OverrideHeroAnimations[2]._AnimationController = {"animators/hero_10"};

  struct Case {
    int32_t id;
    const char* controller;  // nullptr: nothing
  };
  const Case cases[] = {
      {3, "animators/hero_03"},  // the default wins over its own entry in the list
      {5, "animators/hero_05"},
      {10, "animators/hero_10"},
      {6, nullptr},  // listed, but no skin at that position
      {7, nullptr},  // unknown
  };
  for (const Case& c : cases) {
    const auto got = sm->GetHeroAnimator(c.id);
    if (c.controller) {
      // Ends the test on an empty result, because reading the path of an empty optional is
      // undefined behaviour.
      ASSERT_TRUE(got.has_value()) << c.id;
      EXPECT_EQ(got->path, c.controller) << c.id;
    } else {
      EXPECT_FALSE(got.has_value()) << c.id;
    }
  }
}

TEST_F(Skins, SpriteCatalogueByNameAndPrefix) {
  // A one-texture atlas of four sprites, among them a body frame and its shadow frame.
  SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 16, 4, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_EQ(IMG_SavePNG(png, (dir / "atlas.png").string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(png);
  // The four rects of 4 by 4 pixels lie side by side and fill the 16 by 4 surface. The name with
  // non-ASCII characters shows that UTF-8 text survives the JSON and the prefix match unchanged.
  Write("atlas.json", R"({"texture": "atlas.png", "sprites": {
    "hero00_run_00": {"rect": [0, 0, 4, 4]}, "hero00_run_影子_00": {"rect": [4, 0, 4, 4]},
    "hero01_run_00": {"rect": [8, 0, 4, 4]}, "coin_00": {"rect": [12, 0, 4, 4]}}})");
  nw::RendererConfig config;
  config.loadAtlases = false;
  auto& renderer = engine->AddModule(std::make_unique<nw::Renderer>(*engine, config));
  ASSERT_TRUE(renderer.LoadAtlas(dir / "atlas.json"));

  nw::GameObject* o = World().CreateObject("Sprites");
  // The object stays inactive until its list is filled, so the manager wakes up with the finished
  // _AllSprites.
  o->SetActive(false);
  auto* sm = o->AddComponent<SpriteManager>();
  // A trailing star matches by prefix and the other entries by full name: the star entry finds 2
  // sprites, "coin_00" adds 1, the missing name adds none and the repeated "coin_00" is not
  // counted again, which makes 3.
  sm->_AllSprites = {"hero00_*", "coin_00", "missing_00", "coin_00"};
  o->SetActive(true);
  Step();
  EXPECT_EQ(sm->SpriteCount(), 3u);
  ASSERT_NE(sm->GetSprite("hero00_run_影子_00"), nullptr);
  EXPECT_EQ(sm->GetSprite("hero00_run_影子_00")->name, "hero00_run_影子_00");
  EXPECT_NE(sm->GetSprite("coin_00"), nullptr);
  EXPECT_EQ(sm->GetSprite("hero01_run_00"), nullptr) << "loaded, but not in the catalogue";
  EXPECT_EQ(sm->GetSprite("missing_00"), nullptr);
  // Taken after the GetSprite calls above, so the count of one also shows that asking for a
  // missing name adds no further warning about it.
  const auto warnings = Lines(nw::LogLevel::Warning);
  EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                          [](const std::string& l) { return l.find("missing_00") != std::string::npos; }),
            1);
  EXPECT_EQ(std::count_if(
                warnings.begin(), warnings.end(),
                [](const std::string& l) { return l.find("coin_00] listed twice") != std::string::npos; }),
            1);
}

// Without a catalogue the hero in battle is taken as it is. With one, an id it does not hold falls
// back to 0: 9 is outside 0 to 7 and starts as 0, while 5 stays 5.
TEST_F(Skins, StartSkinIsTheHeroInBattleAsTheCatalogueKnowsIt) {
  struct Case {
    int32_t inBattle;
    bool catalogue;  // a catalogue of heroes 0 to 7
    int32_t start;
  };
  for (const Case& c : {Case{5, false, 5}, Case{5, true, 5}, Case{9, true, 0}}) {
    nw::GameObject* data = nullptr;
    if (c.catalogue) {
      // The catalogue is active before the hero object exists, so the hero can check its id
      // against it when it wakes up.
      data = World().CreateObject("DataConfig");
      data->SetActive(false);
      auto* config = data->AddComponent<DataConfig>();
      for (int32_t id = 0; id < 8; ++id) config->_Heros.push_back(HeroData{.HeroId = id});
      data->SetActive(true);
    }
    nw::GameObject* o = World().CreateObject("Hero");
    o->SetActive(false);
    auto* hero = o->AddComponent<HeroActor>();
    // Set while the object is inactive, because the start skin is settled by the end of the first
    // step.
    hero->SetHeroInBattle(c.inBattle);
    o->SetActive(true);
    Step();
    EXPECT_EQ(hero->StartHeroId(), c.start) << c.inBattle << (c.catalogue ? " with catalogue" : "");
    EXPECT_EQ(hero->CurrentHeroId(), c.start);
    World().Destroy(o);
    if (data) World().Destroy(data);
    // Each round builds its own hero and catalogue. The remembered instances are dropped here so
    // that the next round does not work with those of this one.
    SingletonComponent<HeroActor>::Forget();
    SingletonComponent<DataConfig>::Forget();
  }
}

TEST_F(Skins, RenderQueueConfigs) {
  // The queue is the base plus a signed offset: 3000 + 5 here, 1000 - 10 below. The extra
  // parentheses keep the macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ((RenderQueueConfig{RENDER_QUEUE::TRANSPARENT, 5}.GetRenderQueue()), 3005);
  EXPECT_EQ((RenderQueueConfig{RENDER_QUEUE::BACKGROUND, -10}.GetRenderQueue()), 990);

  // A manual queue on its renderer, at the first frame; DEFAULT leaves the renderer alone.
  struct Case {
    RENDER_QUEUE base;
    int32_t offset;
    int expected;
  };
  for (const Case& c : {Case{RENDER_QUEUE::TRANSPARENT, 5, 3005}, Case{RENDER_QUEUE::DEFAULT, 7, 1234},
                        Case{RENDER_QUEUE::OVERLAY, 0, 4000}}) {
    nw::GameObject* o = World().CreateObject("Sprite");
    o->SetActive(false);
    auto* r = o->AddComponent<nw::SpriteRenderer>();
    // A value none of the configurations adds up to, so finding it afterwards proves that the
    // renderer was left alone. For DEFAULT the offset of 7 is ignored as well, otherwise 1241
    // would show up.
    r->SetRenderQueue(1234);
    auto* q = o->AddComponent<ManualRendererQueue>();
    q->_RenderQueue = c.base;
    q->_RenderQueueOffset = c.offset;
    o->SetActive(true);
    Step();
    EXPECT_EQ(r->RenderQueue(), c.expected) << static_cast<int>(c.base) << "+" << c.offset;
  }

  // A material's queue reaches every renderer under it, inactive ones too; DEFAULT configurations are
  // skipped.
  nw::GameObject* material = World().CreateObject("Material");
  auto* a = World().CreateObject("A", material)->AddComponent<nw::SpriteRenderer>();
  nw::GameObject* hidden = World().CreateObject("B", material);
  auto* b = hidden->AddComponent<nw::SpriteRenderer>();
  // Switched off before the manager wakes up, so the manager's search for renderers has to include
  // inactive children.
  hidden->SetActive(false);
  nw::GameObject* other = World().CreateObject("Other");
  auto* c = other->AddComponent<nw::SpriteRenderer>();
  nw::GameObject* mm = World().CreateObject("Materials");
  mm->SetActive(false);
  auto* manager = mm->AddComponent<MaterialsManager>();
  manager->_MaterialConfigs.resize(2);
  manager->_MaterialConfigs[0]._Materail = material;
  manager->_MaterialConfigs[0]._RenderQueueConfig = {RENDER_QUEUE::GEOMETRY, 1};
  manager->_MaterialConfigs[1]._Materail = other;
  manager->_MaterialConfigs[1]._RenderQueueConfig = {RENDER_QUEUE::DEFAULT, 50};
  // No step follows: the manager applies its configurations during activation, unlike the manual
  // queue above, which is given a frame first.
  mm->SetActive(true);
  EXPECT_EQ(a->RenderQueue(), 2001);
  EXPECT_EQ(b->RenderQueue(), 2001);
  // 3000 is the queue this renderer has without any setting. Had the DEFAULT configuration been
  // applied to it, the offset would have made it 3050.
  EXPECT_EQ(c->RenderQueue(), 3000);
}

TEST_F(Skins, OutlineIsWrittenWhileEnabledAndClearedWhenDisabled) {
  nw::GameObject* o = World().CreateObject("Outlined");
  o->SetActive(false);
  auto* r = o->AddComponent<nw::SpriteRenderer>();
  auto* outline = o->AddComponent<SpriteOutline>();
  outline->color = {1, 0, 0, 1};
  outline->outlineSize = 3;
  o->SetActive(true);
  Step();
  EXPECT_EQ(r->GetFloatProperty("_Outline"), 1);
  EXPECT_EQ(r->GetColorProperty("_OutlineColor"), (nw::Color{1, 0, 0, 1}));
  EXPECT_EQ(r->GetFloatProperty("_OutlineSize"), 3);
  // No step follows here either, so the outline must be cleared by the deactivation itself; an
  // inactive object gets no later update that could do it.
  o->SetActive(false);
  // The -1 is the fallback for a property that is not set, so a result of 0 means that 0 was
  // really written.
  EXPECT_EQ(r->GetFloatProperty("_Outline", -1), 0);
}

// The hero code finds states and parameters by name, so every skin has to offer the same set. A
// new skin belongs in the id list below, which is kept by hand and jumps from 7 to 10.
TEST_F(Skins, EverySkinControllerHasTheStatesAndReportsTheHeroNeeds) {
  auto* animation = engine->Get<nw::Animation>();
  // Reads the repository's own content folder instead of the test's temporary one, so the
  // controllers checked are the committed ones.
  nw::Content content(herotest::RepoContent(), herotest::RepoContent());
  for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 10}) {
    char path[32];
    std::snprintf(path, sizeof path, "animators/hero_%02d", id);
    std::string error;
    auto controller = animation->LoadController(content, path, &error);
    // A controller that does not load ends the whole test, since its layer is read next; the skins
    // after it then go unchecked.
    ASSERT_TRUE(controller) << path << ": " << error;
    const nw::AnimatorLayer& layer = controller->layers.at(0);
    for (const char* s :
         {"Born", "Run", "DeadDone", "Revive", "Transform", "Idle", "Rise", "Fall", "Spin", "Dead"})
      EXPECT_GE(layer.FindState(s), 0) << path << " lacks " << s;
    EXPECT_EQ(layer.states[layer.defaultState].name, "Born") << path;
    // These reports tell the actor that an animation has run its course: Born left, DeadDone
    // reached, Revive left. A skin without one of them would keep the hero waiting in that phase.
    EXPECT_TRUE(layer.states[layer.FindState("Born")].reportExit) << path;
    EXPECT_TRUE(layer.states[layer.FindState("DeadDone")].reportEnter) << path;
    EXPECT_TRUE(layer.states[layer.FindState("Revive")].reportExit) << path;
    for (const char* p : {"InAir", "XSpeed", "Dead", "Revive", "DoubleJump"})
      EXPECT_GE(controller->FindParameter(p), 0) << path << " lacks " << p;
  }
  std::string error;
  auto smoke = animation->LoadController(content, "animators/hero_transform_smoke", &error);
  ASSERT_TRUE(smoke) << error;
  EXPECT_GE(smoke->layers.at(0).FindState("Smoke"), 0);
}

/// The real hero template with the skin of hero 0 and the catalogue of the game.
struct HeroTemplate : herotest::HeroFixture {
  // The order matters: the content files must exist before the template is instantiated, and the
  // sprite manager must be active before the hero looks for its skin.
  HeroTemplate() {
    CopyHeroContent();
    // Listening starts before the hero exists, so that the trace also holds what it fires in its
    // first frame.
    for (const char* e : {HeroActor::EVENT_BORN, HeroActor::EVENT_DEAD, HeroActor::EVENT_DEAD_DONE,
                          HeroActor::EVENT_REVIVE, HeroActor::EVENT_REVIVE_DONE})
      Listen(e);
    nw::GameObject* sm = World().CreateObject("Sprites");
    sm->SetActive(false);
    sm->AddComponent<SpriteManager>()->_DefaultHeroAnimation._AnimationController = {"animators/hero_00"};
    sm->SetActive(true);
    nw::GameObject* o = engine->Instantiate(nw::TemplateRef{"templates/actors/Hero"});
    // Stays null when the template cannot be instantiated, which is why each test asserts the hero
    // before using it.
    hero = o ? o->GetComponent<HeroActor>() : nullptr;
  }
  /// Steps until `done` or `limit` steps have run; true when done.
  template <class F>
  bool StepUntil(F done, int limit = 300) {
    // The condition is tested before each step and once more after the last, so a condition
    // already true costs no step and one met by the final step still counts. The default limit is
    // 300 x 0.02 s = 6 s.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  HeroActor* hero = nullptr;
};

TEST_F(HeroTemplate, BornAnimationBringsTheHeroToLifeAndDeathPlaysWhileTimeStands) {
  ASSERT_NE(hero, nullptr) << (Lines().empty() ? "" : Lines().back());
  Step();
  // The first step announces the birth, but the hero comes alive only later, once the Born
  // animation has finished.
  EXPECT_FALSE(hero->IsAlive());
  EXPECT_EQ(trace.Count(HeroActor::EVENT_BORN), 1u);
  ASSERT_TRUE(StepUntil([&] { return hero->IsAlive(); }));
  EXPECT_TRUE(hero->_bodyAnimator->IsInitialized());

  hero->Dead();
  // Scaled time stands still from here to the end of the test. An animator on normal time would
  // never reach DeadDone, so the death has to switch it to unscaled time and back again when it is
  // done.
  Time().SetTimeScale(0);  // what the game scene does on "Event.Hero.Dead"
  EXPECT_EQ(hero->_bodyAnimator->UpdateMode(), nw::AnimatorUpdateMode::UnscaledTime);
  ASSERT_TRUE(StepUntil([&] { return trace.Count(HeroActor::EVENT_DEAD_DONE) == 1; }));
  EXPECT_EQ(hero->_bodyAnimator->UpdateMode(), nw::AnimatorUpdateMode::Normal);

  hero->Revive();
  ASSERT_TRUE(StepUntil([&] { return trace.Count(HeroActor::EVENT_REVIVE_DONE) == 1; }))
      << "the revive animation plays on real time";
  EXPECT_TRUE(hero->IsAlive());
  EXPECT_TRUE(hero->IsInvincible());
  std::vector<std::string> order;
  for (auto& s : trace.seen) order.push_back(s.name);
  // The full sequence is compared, so an event fired twice or in the wrong place fails the test
  // even though the single counts above were right.
  EXPECT_EQ(order, (std::vector<std::string>{HeroActor::EVENT_BORN, HeroActor::EVENT_DEAD,
                                             HeroActor::EVENT_DEAD_DONE, HeroActor::EVENT_REVIVE,
                                             HeroActor::EVENT_REVIVE_DONE}));
}

TEST_F(HeroTemplate, ADoubleJumpInTheStepOfDeathDoesNotCutTheDeathShort) {
  // A jump pressed in the air and a touch that kills, in one step: the spin the jump asked for must not
  // replace the death, or the run would stand frozen with a dead hero and no offer or result.
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(StepUntil([&] { return hero->IsAlive(); }));
  // No step runs between the trigger and the death, so the animator meets both requests in the
  // same update.
  hero->_bodyAnimator->SetTrigger(HeroActor::TRIGGER_DOUBLE_JUMP);
  hero->Dead();
  Time().SetTimeScale(0);
  EXPECT_TRUE(StepUntil([&] { return trace.Count(HeroActor::EVENT_DEAD_DONE) == 1; }));
  EXPECT_EQ(hero->_bodyAnimator->GetCurrentStateInfo().name, "DeadDone");
}

TEST_F(HeroTemplate, ASkinWithoutAControllerLeavesTheHeroInBorn) {
  ASSERT_NE(hero, nullptr);
  // Changed before the first step. Hero 0 is now neither the default nor in the id list, which the
  // fixture leaves unfilled, so the lookup finds nothing.
  SpriteManager::Instance(World())->_DefaultHeroId = 99;  // hero 0 has no skin now
  // 60 steps are 1.2 s. Without a controller no Born animation can end, and so nothing moves the
  // hero on.
  Step(60);
  EXPECT_FALSE(hero->_bodyAnimator->IsInitialized());
  EXPECT_EQ(hero->StateOfActor()->StateName(), Actor::STATE_BORN);
}

TEST_F(HeroTemplate, CurrentStateAndSpeedCurse) {
  ASSERT_NE(hero, nullptr);
  Step();
  hero->Object().SetPosition({1.5f, 2, 0});
  const HeroState s = hero->CurrentState();
  EXPECT_EQ(s.Position, nw::Vec2(1.5f, 2));
  EXPECT_EQ(s.Scale, nw::Vec2(1, 1));

  // The animator's speed is not simply the scale: 1.5 plays at 2.0, while 0.5 and 1 pass
  // unchanged. Ending with 1 shows that normal speed comes back after the others.
  for (auto [scale, speed] : {std::pair{0.5f, 0.5f}, std::pair{1.5f, 2.0f}, std::pair{1.0f, 1.0f}}) {
    hero->SetSpeedScale(scale);
    EXPECT_EQ(hero->_bodyAnimator->Speed(), speed) << scale;
  }
  nw::GameObject* curse = World().CreateObject("Curse");
  // Placed away from the origin, so a local position of zero proves that the curse was moved onto
  // its holder and did not keep its place in the world.
  curse->SetPosition({5, 5, 0});
  hero->OnSpeedCurse(curse);
  EXPECT_EQ(curse->Parent(), hero->_CursePosition.Get());
  EXPECT_EQ(curse->LocalPosition(), nw::Vec3(0, 0, 0));
}

}  // namespace

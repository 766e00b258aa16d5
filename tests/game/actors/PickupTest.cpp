// Pickups: the spawn rule, what a pick scores and counts, the coin's shadow, contacts only while alive,
// the shadow killer, the portal's time limit, the power-up's skin change, the treasure's release and
// the bonus treasure's burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HeroTestFixture.h"
#include "actors/ActorFactory.h"
#include "actors/BasePickupActor.h"
#include "actors/BonusGoldActor.h"
#include "actors/BonusTreasureActor.h"
#include "actors/GameCounter.h"
#include "actors/MobActor.h"
#include "actors/PickupActor.h"
#include "actors/PortalActor.h"
#include "actors/PowerupActor.h"
#include "actors/ShadowActor.h"
#include "actors/ShadowKillerPickup.h"
#include "actors/Treasure.h"
#include "nw/anim/Animator.h"
#include "nw/physics/BoxCollider2D.h"
#include "nw/physics/CircleCollider2D.h"
#include "nw/physics/Collider.h"
#include "nw/physics/Contact.h"
#include "nw/physics/Rigidbody2D.h"
#include "nw/tween/Tweens.h"

using namespace nightwick;

namespace {

// Gives a test a working stage: a factory that can build shadows, gold, mobs and a plain actor, a
// fresh counter, and a living hero. Tests then drive pickups by calling their contact and
// animation handlers directly, and read the outcome from the counter, the pickup's state and the
// recorded events.
struct Pickups : herotest::HeroFixture {
  Pickups() {
    engine->AddModule(std::make_unique<nw::Tweens>(*engine));
    Write("templates/Hero.json",
          R"({"name": "Hero", "components": [{"type": "HeroActor", "_actorType": "HERO"}]})");
    Write("templates/Shadow.json", R"({"name": "Shadow", "components": [
        {"type": "ShadowActor", "_actorType": "SHADOW"}, {"type": "StateRecorder"}]})");
    Write("templates/Gold.json", R"({"name": "Gold", "components": [
        {"type": "BonusGoldActor", "_actorType": "PICKUP_BONUS_GOLD"}, {"type": "Rigidbody2D"},
        {"type": "CircleCollider2D", "_Radius": 0.1}]})");
    Write("templates/Mob.json",
          R"({"name": "Mob", "components": [{"type": "MobActor", "_actorType": "MOB"}]})");
    // A bare `Actor` that the factory hands out for the type HERO. The treasure test uses it as
    // something that can be released but is not a mob.
    Write("templates/Plain.json",
          R"({"name": "Plain", "components": [{"type": "Actor", "_actorType": "HERO"}]})");
    Write("templates/Effect.json", R"({"name": "Effect"})");
    Write("templates/Factory.json", R"({"name": "Factory", "components": [{"type": "ActorFactory",
        "_ActorTypeGroups": [{"Type": "SHADOW", "Actors": ["templates/Shadow"]},
                             {"Type": "PICKUP_BONUS_GOLD", "Actors": ["templates/Gold"]},
                             {"Type": "MOB", "Actors": ["templates/Mob"]},
                             {"Type": "HERO", "Actors": ["templates/Plain"]}]}]})");
    // The factory must be live before a test asks `ActorFactory::Instance` for an actor.
    engine->Instantiate(nw::TemplateRef{"templates/Factory"})->SetActive(true);
    counter = World().CreateObject("Counter")->AddComponent<GameCounter>();
    nw::GameObject* h = engine->Instantiate(nw::TemplateRef{"templates/Hero"});
    // The position is away from the origin, where `Make` puts pickups by default, and the hero is
    // mirrored to face left. A shadow that copies the hero can thus be told from one left at the
    // coin or with the default facing.
    h->SetPosition({1.5f, -0.5f, 0});
    h->SetLocalScale({-1, 1, 1});
    h->SetActive(true);
    hero = h->GetComponent<HeroActor>();
    Step();  // the hero's first frame
    hero->GoAlive();
    for (const char* e : {PickupActor::EVENT_DEAD, PickupActor::EVENT_BORN, PortalActor::EVENT_DEAD,
                          ShadowKillerPickup::EVENT_DEAD, GameCounter::EVENT_SHADOW_COUNT_CHANGE})
      Listen(e);
  }
  // The singleton's record of the counter is dropped with the fixture, so that the next test
  // starts with its own counter and not with one whose world is gone.
  ~Pickups() override { SingletonComponent<GameCounter>::Forget(); }

  /// A pickup of class T and `kind` worth `score` at `at`, through its first frame; `alive` makes it
  /// "ALIVE" as its animator's "Alive" would.
  template <class T>
  T* Make(ActorType kind, int32_t score = 1, bool alive = true, nw::Vec3 at = {0, 0, 0}) {
    nw::GameObject* o = World().CreateObject("Pickup");
    // The object stays inactive while it is being put together, so position, kind and score are
    // all in place when it is activated and runs its first frame.
    o->SetActive(false);
    o->SetPosition(at);
    T* p = o->AddComponent<T>();
    p->SetKind(kind);
    p->_score = score;
    o->SetActive(true);
    Step();
    if (alive) p->OnEnterAnimationState(nullptr, Actor::ANIMATION_STATE_ALIVE);
    return p;
  }
  // Calls the trigger handler as the physics would, so a pickup needs no collider or body to be
  // taken.
  void Touch(Actor* pickup) { pickup->TriggerContactBegan(&hero->Object()); }
  std::string StateOf(const Actor* a) const {
    return a->CurrentState() ? a->CurrentState()->StateName() : "";
  }
  // Steps are 0.02 s long. Adding 0.5 before the cast rounds to the nearest step, so a quotient
  // that float division leaves just under a whole number does not lose a step: 9.9 s gives 495.
  void Wait(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }
  // Creating a shadow does not register it here; `AddShadow` on the counter does. The order of
  // these calls is the order of age that the shadow killer goes by.
  ShadowActor* AddShadow() {
    auto* s = dynamic_cast<ShadowActor*>(ActorFactory::Instance(World())->CreateActor(ActorType::SHADOW));
    counter->AddShadow(s);
    return s;
  }

  // Both point at components owned by the world. The coin test destroys the counter and puts a new
  // one here, so read it through this field and keep no copy across that.
  GameCounter* counter = nullptr;
  HeroActor* hero = nullptr;
};

/// Pickup classes with their kind settable by the test (the kind is content's in the game).
template <class Base>
struct Kinded : Base {
  // `_actorType` belongs to a base that depends on the template parameter, so without `this->` the
  // name would not be found.
  void SetKind(ActorType t) { this->_actorType = t; }
};
using Coin = Kinded<PickupActor>;
using Gold = Kinded<BonusGoldActor>;
using Power = Kinded<PowerupActor>;
using Portal = Kinded<PortalActor>;
using Killer = Kinded<ShadowKillerPickup>;
using Chest = Kinded<Treasure>;
using BonusChest = Kinded<BonusTreasureActor>;

}  // namespace

TEST(PickupSpawnRule, PeriodsBelowThreeCountMultiplesFromThreeOnCountsTwoOnward) {
  struct Case {
    int32_t k;
    std::vector<int32_t> spawnsOn;  // among counts 0..12
  };
  // Periods 1 and 2 spawn on their multiples. From 3 on the first spawn comes at count 2 and then
  // one every period: 2, 5, 8, 11 for period 3. Zero and negative periods spawn nothing.
  const Case cases[] = {
      {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {2, {2, 4, 6, 8, 10, 12}},
      {3, {2, 5, 8, 11}},
      {5, {2, 7, 12}},
      {0, {}},
      {-2, {}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> got;
    // Starts below zero because a count of 0 is a multiple of any period and must still not spawn,
    // and neither must a negative one.
    for (int32_t n = -1; n <= 12; ++n)
      if (BasePickupActor::SpawnRule(n, c.k)) got.push_back(n);
    EXPECT_EQ(got, c.spawnsOn) << "period " << c.k;
  }
}

TEST_F(Pickups, CoinsScoreCountAndRaiseAShadowAtTheHeroByTheRule) {
  for (int32_t k : {1, 3, 0}) {
    // The old counter is forgotten and destroyed before the new one is made, so picks, score and
    // shadows start again from zero for each period.
    SingletonComponent<GameCounter>::Forget();
    World().Destroy(&counter->Object());
    counter = World().CreateObject("Counter")->AddComponent<GameCounter>();
    int32_t shadows = 0;
    for (int32_t n = 1; n <= 6; ++n) {
      Coin* coin = Make<Coin>(ActorType::PICKUP, 2);
      coin->_SpawnActorOnPickup = true;
      coin->_SpawnPerPicks = k;
      Touch(coin);
      EXPECT_EQ(counter->PickupPicked(), n);
      EXPECT_EQ(counter->Score(), 2 * n);
      // The expectation leans on the rule that is tested on its own above; the totals after the
      // loop are written out by hand, so an error in the rule cannot hide here. In six picks,
      // period 1 gives 6 shadows, period 3 gives 2 (at counts 2 and 5) and period 0 gives none.
      if (BasePickupActor::SpawnRule(n, k)) {
        ++shadows;
        // Has to abort on a mismatch, because `back()` below needs at least one shadow in the
        // list.
        ASSERT_EQ(counter->ShadowCount(), shadows) << "count " << n << ", period " << k;
        const ShadowActor* s = counter->Shadows().back().Get();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Object().Position(), hero->Object().Position());
        EXPECT_EQ(s->Object().LocalScale().x, -1) << "faces the hero's way";
        EXPECT_EQ(s->TargetHero(), hero);
      }
      EXPECT_EQ(counter->ShadowCount(), shadows) << "count " << n << ", period " << k;
    }
    EXPECT_EQ(shadows, k == 1 ? 6 : k == 3 ? 2 : 0);
  }
}

TEST_F(Pickups, OnlyAnAlivePickupTakesTheHerosTouchAndOnlyOnce) {
  Coin* coin = Make<Coin>(ActorType::PICKUP, 1, false);
  EXPECT_EQ(StateOf(coin), Actor::STATE_BORN);
  EXPECT_EQ(trace.Count(PickupActor::EVENT_BORN), 1u);
  Touch(coin);
  EXPECT_EQ(counter->Score(), 0) << "a pickup being born cannot be picked";

  coin->OnEnterAnimationState(nullptr, Actor::ANIMATION_STATE_ALIVE);
  ASSERT_EQ(StateOf(coin), Actor::STATE_ALIVE);
  Actor* other = ActorFactory::Instance(World())->CreateActor(ActorType::MOB);
  coin->TriggerContactBegan(&other->Object());
  EXPECT_EQ(counter->Score(), 0) << "only the hero picks";

  coin->SolidContactBegan(&hero->Object(), nw::Contact{});
  EXPECT_EQ(counter->Score(), 1) << "a solid touch counts too";
  EXPECT_EQ(StateOf(coin), Actor::STATE_DEAD);
  EXPECT_TRUE(coin->IsKilledByHero());
  ASSERT_EQ(trace.Count(PickupActor::EVENT_DEAD), 1u);
  EXPECT_EQ(trace.seen.back().body.AsActor<PickupActor>(), coin);

  Touch(coin);
  // A late "Alive" from the animation must not revive a pickup that was already taken, or it could
  // score twice.
  coin->OnEnterAnimationState(nullptr, Actor::ANIMATION_STATE_ALIVE);
  EXPECT_EQ(StateOf(coin), Actor::STATE_DEAD) << "a dead pickup does not come back";
  EXPECT_EQ(counter->Score(), 1);
  // The handle turns false once the object is destroyed. The plain pointer `coin` dangles after
  // the step, so only the handle may be looked at then.
  const nw::Handle<nw::GameObject> coinObject(&coin->Object());
  Step();
  EXPECT_FALSE(coinObject) << "without an animator it goes at once";
}

TEST_F(Pickups, AHeroStandingWhereAPickupAppearsTakesItAsItComesAlive) {
  // The touch begins while the coin is still being born and no other comes while the hero stands still.
  hero->Object().AddComponent<nw::Rigidbody2D>();
  // Here the contact must come from the physics itself, so hero and coin get real colliders. The
  // three steps let the touch begin while the coin is still being born, when it may not score.
  hero->Object().AddComponent<nw::BoxCollider2D>();
  Coin* coin = Make<Coin>(ActorType::PICKUP, 1, false, hero->Object().Position());
  auto* trigger = coin->Object().AddComponent<nw::CircleCollider2D>();
  trigger->SetTrigger(true);
  Step(3);
  EXPECT_EQ(counter->Score(), 0);
  coin->OnEnterAnimationState(nullptr, Actor::ANIMATION_STATE_ALIVE);
  // No step lies between coming alive and this check, so the pickup has to take the waiting hero
  // during the state change itself, without a new contact.
  EXPECT_TRUE(coin->IsKilledByHero());
  EXPECT_EQ(counter->Score(), 1);

  // One the hero left before it came alive waits for the next touch.
  Coin* later = Make<Coin>(ActorType::PICKUP, 1, false, hero->Object().Position());
  later->Object().AddComponent<nw::CircleCollider2D>()->SetTrigger(true);
  Step(3);
  // Moves the hero out of reach and lets the physics end the touch, so that nothing is left
  // waiting when the coin comes alive.
  hero->Object().SetPosition(hero->Object().Position() + nw::Vec3{2, 0, 0});
  Step(3);
  later->OnEnterAnimationState(nullptr, Actor::ANIMATION_STATE_ALIVE);
  EXPECT_FALSE(later->IsKilledByHero());
  EXPECT_EQ(StateOf(later), Actor::STATE_ALIVE);
}

TEST_F(Pickups, OnlyCoinsRaiseTheCountAndEveryPickupButTheShadowKillerScores) {
  // The scores all differ, so the sum tells which pickup failed to count: the first five make 39,
  // and the killer's 17 would raise it to 56.
  Touch(Make<Gold>(ActorType::PICKUP_BONUS_GOLD, 3));
  Touch(Make<Power>(ActorType::POWERUP, 5));
  Touch(Make<Portal>(ActorType::PICKUP_PORTAL, 7));
  Touch(Make<Chest>(ActorType::PICKUP_TREASURE, 11));
  Touch(Make<BonusChest>(ActorType::PICKUP_BONUS_TREASURE, 13));
  Touch(Make<Killer>(ActorType::PICKUP_SHADOW_KILLER, 17));
  EXPECT_EQ(counter->PickupPicked(), 0);
  EXPECT_EQ(counter->Score(), 3 + 5 + 7 + 11 + 13);
  EXPECT_EQ(counter->RunRecord().Coin, 3 + 5 + 7 + 11 + 13);
  EXPECT_EQ(counter->RunRecord().ShadowKiller, 1);
}

TEST_F(Pickups, AShadowKillerTakenOnItsHopRemovesTheNewestShadowAndOneThatLandsRemovesNone) {
  // None to remove: nothing happens, but the pick still counts.
  Touch(Make<Killer>(ActorType::PICKUP_SHADOW_KILLER));
  EXPECT_EQ(counter->RunRecord().ShadowKiller, 1);
  EXPECT_EQ(counter->ShadowKills(), 0);

  std::vector<ShadowActor*> shadows{AddShadow(), AddShadow(), AddShadow()};
  // The hop goes to the mirrored x, here from 1.5 towards -1.5. After 5 s the killer must be
  // strictly between the two, still on its way.
  Killer* killer = Make<Killer>(ActorType::PICKUP_SHADOW_KILLER, 1, true, {1.5f, 0.2f, 0});
  EXPECT_EQ(killer->Object().LocalScale().x, -1) << "faces the way it hops";
  Wait(5);
  const float x = killer->Object().Position().x;
  EXPECT_LT(x, 1.5f);
  EXPECT_GT(x, -1.5f);
  Touch(killer);
  // The count drops at once, although the removed shadow itself is still there and dying.
  EXPECT_EQ(counter->ShadowCount(), 2);
  EXPECT_TRUE(shadows[2]->IsDying()) << "the newest";
  EXPECT_FALSE(shadows[0]->IsDying());
  EXPECT_FALSE(shadows[1]->IsDying());
  EXPECT_NEAR(killer->Object().Position().x, x, 1e-4f) << "taken where it was";
  const nw::Handle<nw::GameObject> killerObject(&killer->Object());
  Wait(1);
  EXPECT_FALSE(killerObject) << "gone, its hop with it";

  Killer* lander = Make<Killer>(ActorType::PICKUP_SHADOW_KILLER, 1, true, {-1.0f, 0.2f, 0});
  EXPECT_EQ(lander->Object().LocalScale().x, 1);
  // The lander's time ends between 13.4 s and 13.6 s after it came alive. Just before that it must
  // be standing at the mirrored spot, x = 1.0, and still be alive.
  Wait(13.4f);
  EXPECT_EQ(StateOf(lander), Actor::STATE_ALIVE);
  EXPECT_NEAR(lander->Object().Position().x, 1.0f, 1e-4f) << "it landed mirrored";
  const nw::Handle<nw::GameObject> landerObject(&lander->Object());
  Wait(0.2f);
  EXPECT_FALSE(landerObject) << "its time ran out";
  // Three killers died, but two were taken: running out of time sends the dead event too and
  // leaves the run record alone. Just one shadow was killed, as the first killer found none.
  EXPECT_EQ(trace.Count(ShadowKillerPickup::EVENT_DEAD), 3u);
  EXPECT_EQ(counter->RunRecord().ShadowKiller, 2) << "not taken";
  EXPECT_EQ(counter->ShadowCount(), 2);
  EXPECT_EQ(counter->ShadowKills(), 1);
}

TEST_F(Pickups, APortalCountsUntilItsTenSecondsAreUpThenClosesUntaken) {
  Portal* late = Make<Portal>(ActorType::PICKUP_PORTAL, 7);
  Portal* kept = Make<Portal>(ActorType::PICKUP_PORTAL, 7);
  // `kept` was made one step after `late`, so the two are 9.9 s and 9.92 s old here, both short of
  // the limit. The 0.2 s that follow take `kept` past ten seconds.
  Wait(9.9f);
  Touch(late);
  EXPECT_TRUE(late->IsKilledByHero());
  EXPECT_EQ(counter->Score(), 7);
  EXPECT_EQ(StateOf(kept), Actor::STATE_ALIVE);
  const nw::Handle<nw::GameObject> keptObject(&kept->Object());
  Wait(0.2f);
  EXPECT_FALSE(keptObject) << "closed and gone";
  EXPECT_EQ(trace.Count(PortalActor::EVENT_DEAD), 2u);
  EXPECT_EQ(counter->Score(), 7) << "closed untaken";
}

TEST_F(Pickups, APowerUpTurnsTheHeroIntoItsSkinWithASecondLifeAndFallenBonusesSettle) {
  Power* power = Make<Power>(ActorType::POWERUP);
  auto* body = power->Object().AddComponent<nw::Rigidbody2D>();
  power->_collider = nw::Handle<nw::Collider>(power->Object().AddComponent<nw::CircleCollider2D>());
  // An animator (without a controller) keeps the taken power-up on the stage, as its dead look would.
  power->_bodyAnimator = nw::Handle<nw::Animator>(power->Object().AddComponent<nw::Animator>());
  ASSERT_EQ(hero->Life(), 1);
  Touch(power);
  EXPECT_EQ(hero->Life(), 1) << "the change comes a tenth of a second later";
  // Six steps of 0.02 s, just past the tenth of a second after which the hero changes.
  Wait(0.12f);
  EXPECT_EQ(hero->Life(), 2);
  EXPECT_EQ(hero->CurrentHeroId(), power->TransformToHero());
  EXPECT_EQ(power->TransformToHero(), 10);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_TRUE(power->_collider.Get()->IsTrigger());

  // Gold lying untaken stops and becomes a trigger five seconds after it came alive.
  Gold* gold = Make<Gold>(ActorType::PICKUP_BONUS_GOLD);
  auto* goldBody = gold->Object().AddComponent<nw::Rigidbody2D>();
  // A sideways speed is set so that settling has something to stop; without it, a zero velocity
  // along x at the end would prove nothing.
  goldBody->SetLinearVelocity({0.5f, 0});
  gold->_collider = nw::Handle<nw::Collider>(gold->Object().AddComponent<nw::CircleCollider2D>());
  Wait(4.9f);
  EXPECT_FALSE(goldBody->IsKinematic());
  Wait(0.2f);
  EXPECT_TRUE(goldBody->IsKinematic());
  EXPECT_EQ(goldBody->LinearVelocity(), (nw::Vec2{0, 0}));
  EXPECT_TRUE(gold->_collider.Get()->IsTrigger());
  Touch(gold);
  // One point from the power-up and one from the gold.
  EXPECT_EQ(counter->Score(), 2) << "a settled bonus is still taken";
}

TEST_F(Pickups, ATreasureReleasesItsMobAtItsSpawnPointOrNothingWhenSetToNothing) {
  Chest* empty = Make<Chest>(ActorType::PICKUP_TREASURE, 10);
  Touch(empty);
  EXPECT_EQ(counter->Score(), 10);
  // Kept in a local because `find` needs both iterators from the same vector, and two calls could
  // return two different ones.
  const auto info = Lines(nw::LogLevel::Info);
  EXPECT_NE(std::find(info.begin(), info.end(), "Treasure: releases nothing"), info.end());
  EXPECT_EQ(World().FindAll<MobActor>().size(), 0u);

  Chest* chest = Make<Chest>(ActorType::PICKUP_TREASURE, 10, true, {0.5f, 0.5f, 0});
  chest->_ActorToSpawn = ActorType::MOB;
  nw::GameObject* point = World().CreateObject("SpawnPosition", &chest->Object());
  point->SetLocalPosition({0, 1, 0});
  chest->_SpawnPosition = nw::Handle<nw::GameObject>(point);
  Touch(chest);
  const auto mobs = World().FindAll<MobActor>();
  ASSERT_EQ(mobs.size(), 1u);
  // The spawn point is a child of the chest, so its local (0, 1) is added to the chest's (0.5,
  // 0.5).
  EXPECT_EQ(mobs[0]->Object().Position(), (nw::Vec3{0.5f, 1.5f, 0}));
  EXPECT_EQ(mobs[0]->TargetHero(), hero);
  EXPECT_EQ(counter->Score(), 20);

  // Not a mob: left where the factory made it, nobody followed.
  Chest* odd = Make<Chest>(ActorType::PICKUP_TREASURE, 0, true, {2, 2, 0});
  odd->_ActorToSpawn = ActorType::HERO;
  Touch(odd);
  bool found = false;
  // `found` stays false when there is no "Plain" at all, so the check fails for a missing actor as
  // well as for one moved to the chest at (2, 2).
  for (const Actor* a : World().FindAll<Actor>())
    if (a->Object().Name() == "Plain") found = a->Object().Position() == nw::Vec3{0, 0, 0};
  EXPECT_TRUE(found);
}

TEST_F(Pickups, ABonusTreasureBurstsIntoGoldAndGoesAfterTheLastPiece) {
  ASSERT_FALSE(counter->RewardedAdsPlayed());
  BonusChest* chest = Make<BonusChest>(ActorType::PICKUP_BONUS_TREASURE, 5, true, {0, -1, 0});
  nw::GameObject* point = World().CreateObject("SpawnPosition", &chest->Object());
  chest->_SpawnPosition = nw::Handle<nw::GameObject>(point);
  chest->_BonusGoldBornEffect = nw::TemplateRef{"templates/Effect"};
  chest->_bodyAnimator = nw::Handle<nw::Animator>(chest->Object().AddComponent<nw::Animator>());
  Touch(chest);
  EXPECT_EQ(counter->Score(), 5);
  // Taking the chest only scores. The burst starts when its death animation reports its end, which
  // the test does by hand; the animator added above has kept the chest around until then.
  chest->OnEnterAnimationState(nullptr, Actor::ANIMATION_STATE_DEAD_DONE);
  EXPECT_TRUE(counter->RewardedAdsPlayed()) << "the retry by video is used up";
  const int32_t gold = chest->EffectiveBonusCount();
  EXPECT_GE(gold, 10);
  EXPECT_LE(gold, 14);

  const nw::Handle<nw::GameObject> self(&chest->Object());
  // Goes through the handle, so it returns 0 once the chest is gone. The name is compared because
  // the spawn point is a child of the chest too.
  auto effects = [&] {
    size_t n = 0;
    if (const nw::GameObject* o = self.Get())
      for (size_t i = 0; i < o->ChildCount(); ++i) n += o->Child(i).Name() == "Effect";
    return n;
  };
  std::vector<size_t> effectsSeen;
  // 99 and -1 are values no good run leaves behind, so a loop that misses step 49 or never sees
  // the chest go fails the checks below.
  size_t goldAtOne = 99;
  float goneAt = -1;
  // 250 steps are 5 s, ample for the longest burst: 14 pieces take 0.1 * 14 + 2 = 3.4 s. The loop
  // ends as soon as the chest is gone.
  for (int step = 1; step <= 250 && goneAt < 0; ++step) {
    Step();
    effectsSeen.push_back(effects());
    // Step 49 is 0.98 s, the last step before the first gold may appear.
    if (step == 49) goldAtOne = World().FindAll<BonusGoldActor>().size();
    if (!self) goneAt = static_cast<float>(step) * 0.02f;
  }
  EXPECT_EQ(*std::max_element(effectsSeen.begin(), effectsSeen.end()), 10u) << "ten effects by 0.9 s";
  EXPECT_EQ(goldAtOne, 0u) << "no gold before 1.0 s";
  EXPECT_EQ(World().FindAll<BonusGoldActor>().size(), static_cast<size_t>(gold));
  // Ten pieces give 3.0 s and fourteen 3.4 s. The tolerance of 0.03 s allows for the time being
  // seen in whole steps of 0.02 s.
  EXPECT_NEAR(goneAt, 0.1f * static_cast<float>(gold) + 2.0f, 0.03f);
}

// The hero's life model: power-ups, touches, deaths, revives and the invincibility that follows them.
#include <gtest/gtest.h>

#include "HeroTestFixture.h"
#include "actors/HeroActor.h"

using namespace nightwick;

namespace {

/// A stand-in actor of any kind that can be made live or not.
class Other : public Actor {
 public:
  // Writes the inherited kind directly, so one class can stand for an enemy, a pickup or another
  // hero.
  void SetKind(ActorType type) { _actorType = type; }
  bool goAlive = true;
  // The base handler runs first, then the actor goes live at once. With goAlive false it is left
  // in its born state, which is how a case gets an enemy that is not live.
  void OnEnterBornState() override {
    Actor::OnEnterBornState();
    if (goAlive) GoAlive();
  }
};

// Builds a bare hero and brings it to life by hand, so each test starts with a live hero. Touches
// are delivered by direct calls, so no collider or overlap is needed.
struct HeroLife : herotest::HeroFixture {
  HeroLife() {
    // Listening starts before the hero exists, so the trace holds its events from the first one
    // on.
    for (const char* e : {HeroActor::EVENT_DEAD, HeroActor::EVENT_TRANSFORM, HeroActor::EVENT_TRANSFORM_DONE,
                          HeroActor::EVENT_REVIVE, HeroActor::EVENT_REVIVE_DONE})
      Listen(e);
    nw::GameObject* o = World().CreateObject("Hero");
    hero = o->AddComponent<HeroActor>();
    Step();  // first frame: InitActor, Born
    hero->GoAlive();
  }
  Other* Enemy(ActorType type, bool live = true) {
    nw::GameObject* o = World().CreateObject("Enemy");
    // The object stays inactive until kind and goAlive are set, because entering the born state
    // reads goAlive. The step after activation lets that happen before the actor is returned.
    o->SetActive(false);
    auto* a = o->AddComponent<Other>();
    a->SetKind(type);
    a->goAlive = live;
    o->SetActive(true);
    Step();
    return a;
  }
  void Touch(Actor* by) { hero->TriggerContactBegan(&by->Object()); }
  // Gives an empty string when the hero has no state yet.
  std::string State() const { return hero->StateOfActor() ? hero->StateOfActor()->StateName() : ""; }
  /// Steps until `seconds` of game time have passed.
  void Wait(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }

  HeroActor* hero = nullptr;
};

// Walks life through 1, 2, 1, 0. Losing the second life is itself a transform, so it grants the
// same invincibility as gaining it.
TEST_F(HeroLife, PowerUpGivesSecondLifeThatATouchTakesBackWithTheStartSkin) {
  Other* shadow = Enemy(ActorType::SHADOW);
  ASSERT_EQ(hero->Life(), 1);
  const int32_t start = hero->StartHeroId();

  hero->PowerUp(10);
  EXPECT_EQ(hero->Life(), 2);
  EXPECT_EQ(hero->CurrentHeroId(), 10);
  EXPECT_EQ(State(), HeroActor::STATE_TRANSFORM);
  EXPECT_TRUE(hero->IsInvincible());
  Wait(0.12f);
  EXPECT_EQ(State(), Actor::STATE_ALIVE);
  EXPECT_EQ(trace.Count(HeroActor::EVENT_TRANSFORM_DONE), 1u);

  // Invincible until 2 s after the transform ended.
  Touch(shadow);
  EXPECT_EQ(hero->Life(), 2);
  Wait(2.1f);
  EXPECT_FALSE(hero->IsInvincible());

  Touch(shadow);
  EXPECT_EQ(hero->Life(), 1);
  EXPECT_EQ(hero->CurrentHeroId(), start);
  EXPECT_EQ(State(), HeroActor::STATE_TRANSFORM);
  EXPECT_TRUE(hero->IsInvincible());
  Wait(0.12f);
  ASSERT_EQ(State(), Actor::STATE_ALIVE);
  Wait(1.5f);
  Touch(shadow);
  EXPECT_EQ(hero->Life(), 1) << "still invincible 1.5 s after the transform";
  // With the 1.5 s before it this makes 2.1 s, just past the 2 s limit.
  Wait(0.6f);

  Touch(shadow);
  EXPECT_EQ(hero->Life(), 0);
  EXPECT_EQ(State(), Actor::STATE_DEAD);
  EXPECT_EQ(trace.Count(HeroActor::EVENT_DEAD), 1u);
  const auto lines = Lines(nw::LogLevel::Warning);
  ASSERT_FALSE(lines.empty());
  // Only the newest warning is checked, so the life line must be the last one logged by the death.
  EXPECT_NE(lines.back().find("LIFE: 0"), std::string::npos);
  Touch(shadow);
  EXPECT_EQ(trace.Count(HeroActor::EVENT_DEAD), 1u) << "a dead hero takes no touches";
}

TEST_F(HeroLife, OnlyLiveEnemiesOfHarmfulKindsHurt) {
  struct Case {
    ActorType kind;
    bool live;
    int32_t lifeAfter;
  };
  const Case cases[] = {
      {ActorType::SHADOW, true, 0},  {ActorType::FLY_MOB, true, 0}, {ActorType::MOB_MINION, true, 0},
      {ActorType::MOB, true, 0},     {ActorType::SHADOW, false, 1}, {ActorType::PICKUP, true, 1},
      {ActorType::POWERUP, true, 1}, {ActorType::HERO, true, 1},
  };
  for (const Case& c : cases) {
    // A harmful case leaves the hero dead with life 0, so both are restored here. GoAlive is used
    // because Revive would add two seconds of invincibility and the next touch would cost nothing.
    hero->SetLife(1);
    if (!hero->IsAlive()) hero->GoAlive();
    Other* other = Enemy(c.kind, c.live);
    Touch(other);
    EXPECT_EQ(hero->Life(), c.lifeAfter) << ActorTypeName(c.kind) << (c.live ? " live" : " not live");
    World().Destroy(&other->Object());
  }
}

TEST_F(HeroLife, TouchesOutsideAliveOrWhileInvincibleAreIgnored) {
  Other* shadow = Enemy(ActorType::SHADOW);
  hero->SetInvincible(true);
  Touch(shadow);
  EXPECT_EQ(hero->Life(), 1);
  // Cleared so that only the state can be the reason the next touch is ignored.
  hero->SetInvincible(false);
  hero->Born();  // "BORN" takes no contacts
  Touch(shadow);
  EXPECT_EQ(hero->Life(), 1);
}

TEST_F(HeroLife, ReviveGivesOneLifeAndTwoSecondsOfSafety) {
  Other* shadow = Enemy(ActorType::SHADOW);
  Touch(shadow);
  ASSERT_EQ(State(), Actor::STATE_DEAD);

  hero->Revive();
  EXPECT_EQ(hero->Life(), 1);
  EXPECT_EQ(State(), HeroActor::STATE_REVIVE);
  EXPECT_EQ(trace.Count(HeroActor::EVENT_REVIVE), 1u);
  // The body animator leaving its "Revive" state brings the hero back.
  hero->OnExitAnimationState(nullptr, Actor::ANIMATION_STATE_REVIVE);
  EXPECT_TRUE(hero->IsAlive());
  EXPECT_EQ(trace.Count(HeroActor::EVENT_REVIVE_DONE), 1u);

  Touch(shadow);
  Wait(1.0f);
  Touch(shadow);
  EXPECT_EQ(hero->Life(), 1) << "two touches within 2 s of the revive cost nothing";
  Wait(1.1f);
  Touch(shadow);
  EXPECT_EQ(hero->Life(), 0);
}

TEST_F(HeroLife, LifeSetterAndPowerUpEdges) {
  hero->SetLife(5);
  EXPECT_EQ(hero->Life(), HeroActor::MAX_LIFE);
  // The setter limits only the upper end: 5 is cut to MAX_LIFE, while -3 is stored as it is.
  hero->SetLife(-3);
  EXPECT_EQ(hero->Life(), -3);

  hero->SetLife(1);
  hero->PowerUp(hero->CurrentHeroId());
  EXPECT_EQ(hero->Life(), 1);
  EXPECT_EQ(trace.Count(HeroActor::EVENT_TRANSFORM), 0u) << "the current skin's power-up does nothing";

  // A second power-up while powered up changes only the skin.
  hero->PowerUp(10);
  Wait(0.12f);
  hero->PowerUp(7);
  EXPECT_EQ(hero->Life(), 2);
  EXPECT_EQ(hero->CurrentHeroId(), 7);
}

// Counted from the end of the first wait, the first check comes at 1.0 + 0.12 + 1.2 = 2.32 s,
// after the first timer's 2 s. The second lasts until about 3.12 s, so the last check at 3.32 s
// finds it over.
TEST_F(HeroLife, ALaterInvincibilityIsNotCutShortByAnEarlierTimer) {
  hero->HeroTransform();
  Wait(0.12f);  // transform done: invincible until t = 2.1 s from here on
  Wait(1.0f);
  hero->HeroTransform();
  Wait(0.12f);  // a new transform done: invincible for 2 s more
  Wait(1.2f);   // past the first timer
  EXPECT_TRUE(hero->IsInvincible());
  Wait(1.0f);
  EXPECT_FALSE(hero->IsInvincible());
}

}  // namespace

/*
 * Covers two ways of keeping one instance: a plain object built on first use, and a component
 * looked up in a world. The plain kind is stored before its Init runs and dropped again if Init
 * fails. The component kind keeps the first object across scene loads, destroys later copies, and
 * searches again when the remembered one is gone or another world is asked. Both remember their
 * instance beyond a single test, so the tests have to clear it.
 */
#include "framework/Singleton.h"

#include <gtest/gtest.h>

#include "nw/core/Engine.h"

namespace nightwick {
namespace {

// The static members steer and count constructions across instances, and each test sets them
// before use. Init asks for the instance while it is being made; if it were not stored yet, that
// call would build another Counted and recurse without end.
struct Counted : ISingleton {
  static inline int built = 0;
  static inline bool succeed = true;
  Counted() { ++built; }
  bool Init() override {
    // Stored before Init: Init may reach the instance being made.
    sawItself = Singleton<Counted>::Instance() == this;
    return succeed;
  }
  bool sawItself = false;
};

TEST(Singleton, BuiltOnceOnFirstUseAndForgottenByDestroy) {
  Counted::built = 0;
  Counted::succeed = true;
  // Drops an instance left by an earlier test, which would otherwise be returned without raising
  // built.
  Singleton<Counted>::Destroy();
  Counted* a = Singleton<Counted>::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->sawItself);
  EXPECT_EQ(Singleton<Counted>::Instance(), a);
  EXPECT_EQ(Counted::built, 1);
  Singleton<Counted>::Destroy();
  EXPECT_NE(Singleton<Counted>::Instance(), nullptr);
  EXPECT_EQ(Counted::built, 2);
  Singleton<Counted>::Destroy();
}

TEST(Singleton, FailedInitGivesNothingAndIsRetried) {
  Counted::built = 0;
  Counted::succeed = false;
  Singleton<Counted>::Destroy();
  EXPECT_EQ(Singleton<Counted>::Instance(), nullptr);
  EXPECT_EQ(Singleton<Counted>::Instance(), nullptr);
  // Both calls built an object, so a failed one is not kept and failure is not remembered either.
  EXPECT_EQ(Counted::built, 2);
  Counted::succeed = true;
  EXPECT_NE(Singleton<Counted>::Instance(), nullptr);
  Singleton<Counted>::Destroy();
}

// A component that keeps itself once for the whole process, like the application object.
struct KeptOnce : nw::Component {
  // Runs as part of AddComponent, so a test can check the outcome as soon as that call returns.
  void OnCreate() override { destroyedItself = SingletonComponent<KeptOnce>::DestroyExtraObjects(*this); }
  bool destroyedItself = false;
};
struct FoundAnew : nw::Component {};

class SingletonComponentTest : public ::testing::Test {
 protected:
  // Runs while the engine member is still alive, and clears the remembered components before the
  // next test makes another engine.
  void TearDown() override {
    SingletonComponent<KeptOnce>::Forget();
    SingletonComponent<FoundAnew>::Forget();
  }
  nw::Engine engine;
  nw::World& world = engine.GetWorld();
};

TEST_F(SingletonComponentTest, FirstOneWinsAndSurvivesSceneLoads) {
  auto* first = world.CreateObject("App")->AddComponent<KeptOnce>();
  nw::GameObject* secondObject = world.CreateObject("App (copy)");
  // The handle can be asked whether the object is gone, which the raw pointer cannot tell.
  nw::Handle<nw::GameObject> second(secondObject);
  auto* secondComponent = secondObject->AddComponent<KeptOnce>();
  EXPECT_FALSE(first->destroyedItself);
  EXPECT_TRUE(secondComponent->destroyedItself);
  EXPECT_TRUE(second.IsEmpty());
  EXPECT_TRUE(first->Object().IsPersistent());
  EXPECT_EQ(SingletonComponent<KeptOnce>::Instance(world), first);

  // Spares persistent objects; DestroyExtraObjects made the first one persistent.
  world.DestroySceneObjects();
  EXPECT_EQ(SingletonComponent<KeptOnce>::Instance(world), first);
}

TEST_F(SingletonComponentTest, InstanceIsLookedUpAgainOnceDestroyed) {
  EXPECT_EQ(SingletonComponent<FoundAnew>::Instance(world), nullptr);
  auto* a = world.CreateObject("a")->AddComponent<FoundAnew>();
  auto* b = world.CreateObject("b")->AddComponent<FoundAnew>();
  EXPECT_EQ(SingletonComponent<FoundAnew>::Instance(world), a);
  world.Destroy(&a->Object());
  // b is found by a new search after a is destroyed, so destroying the remembered component must
  // not leave the result stuck at a or at null.
  EXPECT_EQ(SingletonComponent<FoundAnew>::Instance(world), b);
  world.Destroy(&b->Object());
  EXPECT_EQ(SingletonComponent<FoundAnew>::Instance(world), nullptr);
}

TEST_F(SingletonComponentTest, AnotherWorldIsSearchedAfresh) {
  auto* here = world.CreateObject("a")->AddComponent<FoundAnew>();
  EXPECT_EQ(SingletonComponent<FoundAnew>::Instance(world), here);
  nw::Engine other;
  // The component in the first world is still alive, so being alive is not enough to reuse it; it
  // must also belong to the world asked.
  EXPECT_EQ(SingletonComponent<FoundAnew>::Instance(other.GetWorld()), nullptr);
  SingletonComponent<FoundAnew>::Forget();
}

}  // namespace
}  // namespace nightwick

/*
 * Takes objects out of a pool and gives them back, checking at each point whether an object
 * sleeps, is in use or is gone. Objects in the pool are its inactive children; handing one out
 * detaches and wakes it, and a return puts it back under the pool or destroys it if it is refused.
 * The tests build their worlds as local fixtures, so no pool content carries over between them.
 * The last test covers the recycle bin, which destroys its listed objects and then itself.
 */
#include <gtest/gtest.h>

#include "ActorTestFixture.h"
#include "framework/ObjectPool.h"

using namespace nightwick;
using actortest::ActorFixture;

namespace {

/// Counts its lifecycle calls, to show pooled copies stay asleep until taken.
class Sleeper : public SimplePoolableBehaviour {
 public:
  int creates = 0, releases = 0;
  // Runs when a copy is handed out, not when the pool makes it, so it is the place for set-up that
  // each use needs.
  void OnCreate() override { ++creates; }
  void OnReleaseToPool() override { ++releases; }
};

struct Pool : ActorFixture {
  nw::GameObject* bat = World().CreateObject("Bat");
  nw::GameObject* rock = World().CreateObject("Rock");

  Pool() {
    bat->AddComponent<Sleeper>();
    bat->SetActive(false);
    rock->SetActive(false);
  }
  // The settings go in while the object is inactive, because the initial copies are made on
  // activation. The component is looked up again at the end, since a second pool removes itself
  // and the earlier pointer would dangle; the result is then null.
  ObjectPool* Make(std::vector<PoolObjectSetting> settings, int32_t maxSize = 200) {
    nw::GameObject* o = World().CreateObject("Pool");
    o->SetActive(false);
    auto* pool = o->AddComponent<ObjectPool>();
    pool->PoolSettings = std::move(settings);
    pool->MaxSize = maxSize;
    o->SetActive(true);
    return o->GetComponent<ObjectPool>();
  }
  static PoolObjectSetting Setting(nw::GameObject* t, int32_t init, int32_t max = 10) {
    PoolObjectSetting s;
    s.Template = t;
    s.InitSize = init;
    s.MaxSize = max;
    return s;
  }
};

}  // namespace

TEST(ObjectPoolTest, InitialCopiesAreInactiveAsleepAndHandedOutLastMadeFirst) {
  Pool f;
  ObjectPool* pool = f.Make({Pool::Setting(f.bat, 3)});
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->CurrentSize(), 3);
  std::vector<nw::GameObject*> held;
  for (size_t i = 0; i < pool->Object().ChildCount(); ++i) held.push_back(&pool->Object().Child(i));
  ASSERT_EQ(held.size(), 3u);
  for (auto* o : held) {
    EXPECT_EQ(o->Name(), "Bat");
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(o->GetComponent<Sleeper>()->creates, 0);
  }
  // Copies come back in reverse order of making: index 2 first, then 1, then 0.
  for (int i = 2; i >= 0; --i) {
    nw::GameObject* got = pool->GetPooledObject(*f.bat, false);
    EXPECT_EQ(got, held[static_cast<size_t>(i)]);
    EXPECT_TRUE(got->ActiveInHierarchy());
    EXPECT_EQ(got->Parent(), nullptr);
    EXPECT_EQ(got->GetComponent<Sleeper>()->creates, 1);
  }
  EXPECT_EQ(pool->CurrentSize(), 0);
  // An empty pool is no failure: a new copy is made, and it can be returned like the first three.
  nw::GameObject* fourth = pool->GetPooledObject(*f.bat, false);
  EXPECT_TRUE(std::find(held.begin(), held.end(), fourth) == held.end());
  EXPECT_EQ(fourth->Name(), "Bat");
  EXPECT_TRUE(fourth->ActiveInHierarchy());
  EXPECT_TRUE(pool->ReturnToPool(fourth));
  EXPECT_EQ(fourth->Parent(), &pool->Object());
  EXPECT_FALSE(fourth->ActiveSelf());
}

// A return is kept only if the whole pool and the object's kind both have room. A template limit
// of 0 means no limit of its own, so 200 copies are stopped by the pool's 200 alone, while 3 of 3
// is stopped by the kind.
TEST(ObjectPoolTest, LimitsDecideWhetherAReturnedObjectIsKept) {
  struct Case {
    const char* what;
    int32_t poolMax, templateMax, init;
    bool kept;
  } cases[] = {
      {"room in both", 200, 10, 3, true},
      {"pool full though the template is below its limit", 200, 0, 200, false},
      {"template full", 200, 3, 3, false},
      {"no per-template limit", 200, 0, 50, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pool f;
    ObjectPool* pool = f.Make({Pool::Setting(f.rock, c.init, c.templateMax)}, c.poolMax);
    nw::GameObject* extra = f.World().Instantiate(*f.rock);
    extra->SetActive(true);
    // A refused object is destroyed within the call, so the handle is checked afterwards instead
    // of the pointer.
    nw::Handle<nw::GameObject> h(extra);
    EXPECT_EQ(pool->ReturnToPool(extra), c.kept);
    EXPECT_EQ(static_cast<bool>(h), c.kept);
    EXPECT_EQ(pool->CurrentSize(), c.init + (c.kept ? 1 : 0));
  }
}

TEST(ObjectPoolTest, CopiesMadeOutsideThePoolAreNotTakenBack) {
  Pool f;
  ObjectPool* pool = f.Make({});
  // With false an unknown kind is not registered: the caller gets a plain copy that the pool does
  // not own.
  nw::GameObject* loose = pool->GetPooledObject(*f.rock, false);
  ASSERT_NE(loose, nullptr);
  EXPECT_TRUE(loose->ActiveInHierarchy());
  nw::GameObject* pooled = pool->GetPooledObject(*f.rock, true);  // registers "Rock" now
  nw::Handle<nw::GameObject> h(loose);
  // Registering "Rock" later does not adopt copies made earlier, so this one is refused and
  // destroyed. In the limits test the copy is made after its kind was registered, and there it is
  // accepted.
  EXPECT_FALSE(pool->ReturnToPool(loose));
  EXPECT_FALSE(h);
  EXPECT_TRUE(pool->ReturnToPool(pooled));
  EXPECT_FALSE(pool->ReturnToPool(nullptr));
}

TEST(ObjectPoolTest, RunTimeSettingsKeepTheirTemplateUnderDynamicPool) {
  Pool f;
  ObjectPool* pool = f.Make({});
  // True registers the unknown kind on the fly, and the pool stores its own inactive copy of the
  // template under "DynamicPool".
  nw::GameObject* a = pool->GetPooledObject(*f.bat, true);
  nw::GameObject* holder = pool->Object().FindChild("DynamicPool");
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->ChildCount(), 1u);
  EXPECT_EQ(holder->Child(0).Name(), "Bat");
  EXPECT_FALSE(holder->Child(0).ActiveSelf());
  f.World().Destroy(f.bat);  // the pool's own template copy keeps the kind available
  for (int i = 0; i < 20; ++i) {
    // The stored copy serves as the template and must lead to the kind registered from the
    // original. Each round returns what it took, so one spare object circulates and no limit is
    // reached.
    nw::GameObject* extra = pool->GetPooledObject(holder->Child(0), true);
    EXPECT_TRUE(pool->ReturnToPool(extra));
  }
  EXPECT_TRUE(pool->ReturnToPool(a));
  EXPECT_EQ(pool->Object().FindChild("DynamicPool"), holder);
}

TEST(ObjectPoolTest, DestroyedEntriesAreSkippedWithAnError) {
  Pool f;
  ObjectPool* pool = f.Make({Pool::Setting(f.bat, 2)});
  // The last child is the copy made last, so it is the next one due to be handed out.
  nw::GameObject* top = &pool->Object().Child(1);
  nw::GameObject* below = &pool->Object().Child(0);
  f.World().Destroy(top);
  // Cleared so that the check below sees only what the request itself logs.
  f.log.clear();
  EXPECT_EQ(pool->GetPooledObject(*f.bat, false), below);
  EXPECT_EQ(f.Lines(nw::LogLevel::Error), std::vector<std::string>{"Null Object in Pool: Bat"});
  // The dead entry leaves the count together with the copy handed out, so 2 becomes 0.
  EXPECT_EQ(pool->CurrentSize(), 0);
}

TEST(ObjectPoolTest, PoolableReturnsAfterItsDelayAndASecondPoolRemovesItself) {
  Pool f;
  ObjectPool* pool = f.Make({Pool::Setting(f.bat, 1)});
  EXPECT_EQ(f.Make({Pool::Setting(f.rock, 5)}), nullptr);
  EXPECT_EQ(ObjectPool::Instance(f.World()), pool);
  nw::GameObject* got = ObjectPool::InstantiateObject(*f.bat, false);
  auto* sleeper = got->GetComponent<Sleeper>();
  sleeper->ReturnToPool(0.5f);
  // Twenty default frames stay short of the 0.5 s delay; the next twenty go past it.
  f.Frames(20);
  EXPECT_TRUE(got->ActiveSelf());
  f.Frames(20);
  EXPECT_FALSE(got->ActiveSelf());
  EXPECT_EQ(sleeper->releases, 1);
  EXPECT_EQ(pool->PooledCount("Bat"), 1u);
  EXPECT_FALSE(ObjectPool::ReleaseObject(nullptr));
}

TEST(ObjectPoolTest, BadSettingsAreReportedAndSkipped) {
  Pool f;
  PoolObjectSetting none;
  none.InitSize = 2;
  ObjectPool* pool = f.Make({none, Pool::Setting(f.bat, 1), Pool::Setting(f.bat, 4)});
  // Only the first setting for "Bat" counts. The one without a template and the repeated one are
  // each reported, and their 2 and 4 copies are never made.
  EXPECT_EQ(pool->CurrentSize(), 1);
  EXPECT_EQ(f.Lines(nw::LogLevel::Error).size(), 2u);
  EXPECT_EQ(Pool::Setting(f.bat, 3).ToString(), "[PoolObjectSetting] Object: [Bat], Size[3/10]");
}

TEST(RecycleBinTest, DestroysItsObjectsAndItself) {
  ActorFixture f;
  nw::GameObject* a = f.World().CreateObject("A");
  nw::GameObject* b = f.World().CreateObject("B");
  nw::GameObject* binObj = f.World().CreateObject("Bin");
  auto* bin = binObj->AddComponent<RecycleBin>();
  // The null in the middle must be skipped without keeping the bin from reaching the object after
  // it.
  bin->TempObjects = {a, nullptr, b};
  nw::Handle<nw::GameObject> ha(a), hb(b), hbin(binObj);
  f.Frames(1);
  EXPECT_FALSE(ha);
  EXPECT_FALSE(hb);
  EXPECT_FALSE(hbin);
}

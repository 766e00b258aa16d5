/*
 * Plays animation clips from JSON controllers written on the spot and checks what lands on
 * sprites, transforms, colours and active flags. A test writes its controller file first, builds
 * the objects, hands the controller to an Animator and then steps the engine, by 0.1 s a frame
 * unless told otherwise. The expected values follow from the time stepped so far. Later cases
 * change the scene mid-clip: a target is destroyed, a state is re-entered, or the controller is
 * swapped while its pose is being applied.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AnimFixture.h"
#include "nw/core/World.h"
#include "nw/render/SpriteRenderer.h"

using animtest::AnimFixture;

namespace {

// One clip animating the object itself and two children.
const char* kTracks = R"({"states": [{"name": "Show", "clip": {"length": 1.0, "loop": false, "tracks": [
  {"path": "", "frames": ["walk_0", "walk_1", "walk_2"], "fps": 4},
  {"path": "Body", "property": "position", "keys": [[0, [0, 0]], [1, [2, 4]]]},
  {"path": "Body", "property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [3, 3, 1]]]},
  {"path": "Body", "property": "alpha", "keys": [[0, 1], [1, 0]]},
  {"path": "", "property": "color", "keys": [[0, "#ff0000"], [1, [0, 0, 1, 1]]]},
  {"path": "Body/Smoke", "property": "active", "keys": [[0, false], [0.6, true]]},
  {"path": "Missing", "property": "position", "keys": [[0, [9, 9]]]}
]}}]})";

// The raw pointers are borrowed from the world inside `f`, so they last only as long as their
// objects do.
struct TrackFixture : ::testing::Test {
  AnimFixture f;
  nw::Animator* a = nullptr;
  nw::GameObject* body = nullptr;
  nw::GameObject* smoke = nullptr;
  nw::SpriteRenderer* ownSprite = nullptr;
  nw::SpriteRenderer* bodySprite = nullptr;
  void SetUp() override {
    f.Write("animators/tracks.json", kTracks);
    auto& world = f.engine->GetWorld();
    auto* root = world.CreateObject("Root");
    ownSprite = root->AddComponent<nw::SpriteRenderer>();
    body = world.CreateObject("Body", root);
    body->SetLocalPosition({0, 0, 5});
    bodySprite = body->AddComponent<nw::SpriteRenderer>();
    smoke = world.CreateObject("Smoke", body);
    // Added once the children exist, so the track paths have objects to find. The path "Missing"
    // has none, and initialization must still succeed.
    a = root->AddComponent<nw::Animator>();
    a->SetController(nw::AssetRef{"animators/tracks"});
    ASSERT_TRUE(a->IsInitialized());
  }
};

// At 0.5 s the sprite index is 0.5 * 4 = 2, the position is half of (2, 4), and scale has just
// reached its last key. Active flags step instead of blending, so Smoke stays off until 0.6 s.
TEST_F(TrackFixture, EveryPropertyFollowsItsKeys) {
  f.Frames(1);  // 0.1 s
  EXPECT_EQ(ownSprite->_Sprite, "walk_0");
  EXPECT_FALSE(smoke->ActiveSelf());
  f.Frames(4);  // 0.5 s
  EXPECT_EQ(ownSprite->_Sprite, "walk_2");
  EXPECT_NEAR(body->LocalPosition().x, 1, 1e-4f);
  EXPECT_NEAR(body->LocalPosition().y, 2, 1e-4f);
  EXPECT_EQ(body->LocalPosition().z, 5);  // two-component keys leave z alone
  EXPECT_NEAR(body->LocalScale().x, 3, 1e-4f);
  EXPECT_NEAR(bodySprite->GetColor().a, 0.5f, 1e-4f);
  EXPECT_NEAR(ownSprite->GetColor().r, 0.5f, 1e-4f);
  EXPECT_NEAR(ownSprite->GetColor().b, 0.5f, 1e-4f);
  EXPECT_FALSE(smoke->ActiveSelf());
  f.Frames(2);  // 0.7 s
  EXPECT_TRUE(smoke->ActiveSelf());
  EXPECT_NEAR(body->LocalScale().x, 3, 1e-4f);  // held after the last key
  // 17 frames make 1.7 s, well past the 1.0 s length. The clip does not loop, so the last keys
  // must show exactly.
  f.Frames(10);
  EXPECT_EQ(body->LocalPosition(), (nw::Vec3{2, 4, 5}));
  EXPECT_EQ(bodySprite->GetColor().a, 0);
  EXPECT_EQ(ownSprite->GetColor(), (nw::Color{0, 0, 1, 1}));
}

TEST_F(TrackFixture, DestroyedTrackTargetsAreSkipped) {
  f.Frames(1);
  f.engine->GetWorld().Destroy(body);
  f.Frames(8);
  // The object's own track keeps running beside the dead ones: at 0.9 s the index would be 3, past
  // the three frames, so the last one holds.
  EXPECT_EQ(ownSprite->_Sprite, "walk_2");
  EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.9f, 1e-5f);
}

// Four frames at 10 fps make a 0.4 s round. The first check comes after 0.1 s and so sees r1; r0
// appears at the fourth, when the time wraps.
TEST(SpriteFrames, LoopingFramesWrapAndRestartOnEntry) {
  AnimFixture f;
  f.Write("animators/run.json", R"({"states": [
    {"name": "Run", "clip": {"frames": ["r0", "r1", "r2", "r3"], "fps": 10}},
    {"name": "Idle", "clip": {"frames": ["i0"], "fps": 1}}]})");
  auto* o = f.engine->GetWorld().CreateObject("Hero");
  auto* sprite = o->AddComponent<nw::SpriteRenderer>();
  auto* a = o->AddComponent<nw::Animator>();
  a->SetController(nw::AssetRef{"animators/run"});
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    f.Frames(1);
    seen.push_back(sprite->_Sprite);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"r1", "r2", "r3", "r0", "r1", "r2"}));
  a->Play("Idle");
  f.Frames(1);
  EXPECT_EQ(sprite->_Sprite, "i0");
  a->Play("Run");
  // A short step keeps the time inside r0, as 0.01 * 10 is below 1. A full 0.1 s would already
  // show r1, and a clip resumed where it was left would show r2.
  f.Frames(1, 0.01);
  EXPECT_EQ(sprite->_Sprite, "r0");
}

TEST(SpriteFrames, ClipFilesAreSharedBetweenControllers) {
  AnimFixture f;
  f.Write("clips/blink.json", R"({"frames": ["b0", "b1"], "fps": 2, "loop": false})");
  f.Write("animators/a.json", R"({"states": [{"name": "S", "clip": "clips/blink"}]})");
  f.Write("animators/b.json", R"({"states": [{"name": "T", "clip": "clips/blink"}]})");
  auto* a = f.Make("animators/a", "A");
  auto* b = f.Make("animators/b", "B");
  ASSERT_TRUE(a->IsInitialized() && b->IsInitialized());
  EXPECT_EQ(a->Controller()->layers[0].states[0].clip, b->Controller()->layers[0].states[0].clip);
  // No length is given in the file: it comes from two frames at 2 fps.
  EXPECT_FLOAT_EQ(a->GetCurrentStateInfo().length, 1.0f);
  EXPECT_FALSE(a->GetCurrentStateInfo().loop);
}

// Runs `onDisable` when its object is switched off (here: by an animator's active track).
struct OnDisableHook : nw::Component {
  std::function<void()> onDisable;
  // An empty std::function throws when called, so a hook with nothing assigned has to be passed
  // over.
  void OnDisable() override {
    if (onDisable) onDisable();
  }
};

TEST(ActiveTrack, ControllerSwappedByTheObjectItSwitchesOffStopsThePose) {
  // The swap brings more layers than the animator had, so the layer being posed is reallocated
  // under the track walk.
  AnimFixture f;
  f.Write("animators/toggle.json", R"({"states": [{"name": "Hide", "clip": {"length": 1.0, "tracks": [
    {"path": "Flag", "property": "active", "keys": [[0, false]]},
    {"path": "Flag", "property": "position", "keys": [[0, [7, 7]]]}]}}]})");
  f.Write("animators/wide.json", R"({"layers": [
    {"name": "A", "states": [{"name": "A0"}]}, {"name": "B", "states": [{"name": "B0"}]},
    {"name": "C", "states": [{"name": "C0"}]}, {"name": "D", "states": [{"name": "D0"}]}]})");
  auto& world = f.engine->GetWorld();
  auto* root = world.CreateObject("Root");
  auto* flag = world.CreateObject("Flag", root);
  auto* a = root->AddComponent<nw::Animator>();
  a->SetController(nw::AssetRef{"animators/toggle"});
  flag->AddComponent<OnDisableHook>()->onDisable = [a] { a->SetController(nw::AssetRef{"animators/wide"}); };
  // The first track switches Flag off, which runs the hook and swaps the controller before the
  // position track has its turn. That track must then not write (7, 7).
  f.Frames(1);
  EXPECT_FALSE(flag->ActiveSelf());
  EXPECT_EQ(a->LayerCount(), 4);
  EXPECT_EQ(flag->LocalPosition(), (nw::Vec3{}));  // the old clip's later tracks no longer apply
  f.Frames(2);
  EXPECT_EQ(a->GetCurrentStateInfo(3).name, "D0");
}

}  // namespace

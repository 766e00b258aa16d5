#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "AnimFixture.h"
#include "nw/render/SpriteRenderer.h"

using animtest::AnimFixture;

namespace {

// ---- keys looked for near the last one ----

TEST(ClipTrackKeys, LookingNearAKeyFindsWhatASearchFinds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<std::vector<float>> tracks = {
      {0.5f}, {0, 0.25f, 0.5f, 0.75f}, {0.1f, 0.3f, 0.3f, 0.9f}, {0, 0}, {0.2f, 0.4f}};
  const std::vector<float> times = {-1,   0,    0.1f,  0.2f,  0.25f, 0.3f, 0.31f,
                                    0.4f, 0.5f, 0.74f, 0.75f, 0.9f,  2,    nan};
  for (const auto& keys : tracks) {
    nw::ClipTrack track;
    track.times = keys;
    for (float t : times)
      for (size_t near = 0; near <= keys.size() + 1; ++near)
        EXPECT_EQ(track.KeyAt(t, near), track.KeyAt(t))
            << "keys " << ::testing::PrintToString(keys) << " time " << t << " near " << near;
  }
  nw::ClipTrack twice;
  twice.times = {0.1f, 0.3f, 0.3f, 0.9f};
  EXPECT_EQ(twice.KeyAt(0.3f, 1), 2u);   // the later of two keys at one time
  EXPECT_EQ(twice.KeyAt(0.05f, 3), 0u);  // before the first key
}

// ---- blended tracks held on their last key ----

// Eighth-second frames keep the times exact. "Pulse" blends for half of each round and holds the second
// half; "Settle" steps a sprite while its scale, done at a quarter, holds until the end and after.
const char* kHeld = R"({"states": [
  {"name": "Pulse", "clip": {"length": 1.0, "tracks": [
    {"path": "", "property": "alpha", "keys": [[0, 0], [0.5, 1]]},
    {"path": "", "property": "position", "keys": [[0, [0, 0]], [0.5, [4, 2]]]}]}},
  {"name": "Settle", "clip": {"length": 1.0, "loop": false, "tracks": [
    {"path": "", "frames": ["s0", "s1"], "fps": 2},
    {"path": "", "property": "scale", "keys": [[0, [1, 1]], [0.25, [2, 2]]]}]}}]})";

struct HeldFixture : ::testing::Test {
  AnimFixture f;
  nw::GameObject* o = nullptr;
  nw::SpriteRenderer* sprite = nullptr;
  nw::Animator* a = nullptr;
  void SetUp() override {
    f.Write("animators/held.json", kHeld);
    o = f.engine->GetWorld().CreateObject("Lamp");
    o->SetLocalPosition({0, 0, 5});
    o->SetLocalScale({1, 1, 3});
    sprite = o->AddComponent<nw::SpriteRenderer>();
    a = o->AddComponent<nw::Animator>();
    a->SetController(nw::AssetRef{"animators/held"});
    ASSERT_TRUE(a->IsInitialized());
  }
  void Frame() { f.Frames(1, 0.125); }
};

TEST_F(HeldFixture, HeldValuesWinEveryFrameAndBlendingResumesWhenTheLoopComesRound) {
  a->Play("Pulse");
  for (int frame = 1; frame <= 20; ++frame) {
    // Another writer between frames: only the held stretch and the blend may decide what shows.
    sprite->SetColor({1, 1, 1, 0.3f});
    o->SetLocalPosition({9, 9, 5});
    Frame();
    const float round = static_cast<float>(frame % 8) / 8;
    const float share = round < 0.5f ? round * 2 : 1;
    EXPECT_FLOAT_EQ(sprite->GetColor().a, share) << "frame " << frame;
    EXPECT_EQ(o->LocalPosition(), (nw::Vec3{4 * share, 2 * share, 5})) << "frame " << frame;
  }
}

TEST_F(HeldFixture, StepKeysStillSwitchWhileABlendHoldsAndTheEndHoldsToo) {
  a->Play("Settle");
  const std::vector<const char*> sprites = {"s0", "s0", "s0", "s1", "s1", "s1", "s1", "s1", "s1", "s1"};
  for (size_t i = 0; i < sprites.size(); ++i) {
    o->SetLocalScale({7, 7, 3});
    Frame();
    const int frame = static_cast<int>(i) + 1;
    const float scale = frame >= 2 ? 2 : 1 + 4 * 0.125f;
    EXPECT_EQ(o->LocalScale(), (nw::Vec3{scale, scale, 3})) << "frame " << frame;
    EXPECT_EQ(sprite->_Sprite, sprites[i]) << "frame " << frame;
  }
  // Past the end the scale holds; the sprite, a step track, is left to whoever sets it.
  sprite->SetSpriteByName("other");
  o->SetLocalScale({7, 7, 3});
  Frame();
  EXPECT_EQ(o->LocalScale(), (nw::Vec3{2, 2, 3}));
  EXPECT_EQ(sprite->_Sprite, "other");
  // Another state drops what was held.
  a->Play("Pulse");
  Frame();
  EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.25f);
  o->SetLocalScale({7, 7, 3});
  Frame();
  EXPECT_EQ(o->LocalScale(), (nw::Vec3{7, 7, 3}));
}

}  // namespace

// ---- the own object's targets, remembered between state entries ----

const char* kTwoLooks = R"({"states": [
  {"name": "A", "clip": {"frames": ["a0"], "fps": 1}},
  {"name": "B", "clip": {"frames": ["b0"], "fps": 1, "tracks": [
    {"path": "", "property": "alpha", "keys": [[0, 0.5]]}]}}]})";

TEST(OwnTargets, TheFirstLiveOneIsWrittenAtEveryStateEntry) {
  AnimFixture f;
  f.Write("animators/looks.json", kTwoLooks);
  auto* o = f.engine->GetWorld().CreateObject("Actor");
  auto* a = o->AddComponent<nw::Animator>();
  a->SetController(nw::AssetRef{"animators/looks"});
  f.Frames(1);  // nothing to write to yet
  auto* first = o->AddComponent<nw::SpriteRenderer>();
  a->Play("B");
  f.Frames(1);
  EXPECT_EQ(first->_Sprite, "b0");  // one added since is found at the next entry
  EXPECT_EQ(first->GetColor().a, 0.5f);
  auto* second = o->AddComponent<nw::SpriteRenderer>();
  a->Play("A");
  f.Frames(1);
  EXPECT_EQ(first->_Sprite, "a0");  // one added later comes after it: the first stays first
  EXPECT_NE(second->_Sprite, "a0");
  f.engine->GetWorld().Destroy(first);
  a->Play("B");
  f.Frames(1);
  EXPECT_EQ(second->_Sprite, "b0");  // with the first gone the next one is first
  EXPECT_EQ(second->GetColor().a, 0.5f);
}

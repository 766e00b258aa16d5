#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "nw/core/World.h"
#include "nw/render/SpriteRenderer.h"
#include "nw/render/Tintable.h"

using animtest::AnimFixture;

namespace {

// Stands in for a UI graphic: a tintable component that is not a sprite renderer.
struct Swatch : nw::Component, nw::Tintable {
  nw::Color color = nw::Color::White();
  int writes = 0;
  nw::Color GetColor() const override { return color; }
  void SetColor(nw::Color c) override {
    color = c;
    ++writes;
  }
};

// A component with no colour, placed first so the lookup has to pass over it.
struct Plain : nw::Component {};

// Half a second in, the colour track is half-way from red to blue and the alpha track at 0.5.
const char* kFade = R"({"states": [{"name": "Hide", "clip": {"length": 1.0, "loop": false, "tracks": [
  {"path": "Tint", "property": "color", "keys": [[0, "#ff0000"], [1, [0, 0, 1, 1]]]},
  {"path": "Fade", "property": "alpha", "keys": [[0, 1], [1, 0]]}
]}}]})";

struct TintTrack : ::testing::Test {
  AnimFixture f;
  nw::GameObject* root = nullptr;
  nw::GameObject* tint = nullptr;
  nw::GameObject* fade = nullptr;
  void SetUp() override {
    f.Write("animators/fade.json", kFade);
    auto& world = f.engine->GetWorld();
    root = world.CreateObject("Root");
    tint = world.CreateObject("Tint", root);
    fade = world.CreateObject("Fade", root);
  }
  nw::Animator* Start() {
    auto* a = root->AddComponent<nw::Animator>();
    a->SetController(nw::AssetRef{"animators/fade"});
    EXPECT_TRUE(a->IsInitialized());
    return a;
  }
};

TEST_F(TintTrack, ColourAndAlphaDriveAnyTintableAsTheyDriveSprites) {
  tint->AddComponent<Plain>();
  auto* swatch = tint->AddComponent<Swatch>();
  fade->AddComponent<Plain>();
  auto* sprite = fade->AddComponent<nw::SpriteRenderer>();
  sprite->SetColor({0.2f, 0.4f, 0.6f, 1});
  Start();
  f.Frames(5);  // 0.5 s
  EXPECT_NEAR(swatch->color.r, 0.5f, 1e-4f);
  EXPECT_NEAR(swatch->color.b, 0.5f, 1e-4f);
  EXPECT_NEAR(sprite->GetColor().a, 0.5f, 1e-4f);
  // Alpha leaves the colour as it was.
  EXPECT_NEAR(sprite->GetColor().r, 0.2f, 1e-6f);
  EXPECT_NEAR(sprite->GetColor().g, 0.4f, 1e-6f);
  f.Frames(10);
  EXPECT_EQ(swatch->color, (nw::Color{0, 0, 1, 1}));
  EXPECT_EQ(sprite->GetColor().a, 0);
}

TEST_F(TintTrack, OnlyTheFirstTintableOnTheObjectIsDriven) {
  auto* first = fade->AddComponent<Swatch>();
  auto* sprite = fade->AddComponent<nw::SpriteRenderer>();
  const nw::Color before = sprite->GetColor();
  Start();
  f.Frames(5);
  EXPECT_NEAR(first->color.a, 0.5f, 1e-4f);
  EXPECT_EQ(sprite->GetColor(), before);
}

TEST_F(TintTrack, ObjectsWithoutATintableOrWithADestroyedOneAreSkipped) {
  tint->AddComponent<Plain>();  // nothing to tint here at all
  auto* swatch = fade->AddComponent<Swatch>();
  auto* a = Start();
  f.Frames(2);
  ASSERT_GT(swatch->writes, 0);
  // Targets are held by handle: a destroyed one is never written again, and one added later is picked up
  // only when the state is entered again.
  f.engine->GetWorld().Destroy(swatch);
  auto* later = fade->AddComponent<Swatch>();
  f.Frames(3);
  EXPECT_EQ(later->writes, 0);
  EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-5f);
  a->Play("Hide");
  f.Frames(5);
  EXPECT_NEAR(later->color.a, 0.5f, 1e-4f);
}

}  // namespace

// Sprite tracks keep the sprites their keys name: what is shown must stay what a lookup by name finds,
// also for keys naming no sprite yet and across controller swaps.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render/RenderFixture.h"
#include "nw/anim/Animation.h"
#include "nw/anim/Animator.h"
#include "nw/core/GameObject.h"
#include "nw/render/SpriteRenderer.h"

using namespace rendertest;

namespace {

// Frames of 0.1 s; "ghost" is in no atlas until a test loads one naming it.
const char* kCycle = R"({"states": [{"name": "Cycle", "clip": {"length": 0.3, "loop": true, "tracks": [
  {"path": "", "frames": ["red", "ghost", "blue"], "fps": 10}]}}]})";
const char* kOther = R"({"states": [{"name": "Cycle", "clip": {"length": 0.3, "loop": true, "tracks": [
  {"path": "", "frames": ["green", "white", "corner"], "fps": 10}]}}]})";

class SpriteKeys : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    nw::RegisterAnimComponents(engine->Registry());
    engine->AddModule(std::make_unique<nw::Animation>());
    fs::create_directories(TestAssets() / "animators");
    WriteText(TestAssets() / "animators" / "cycle.json", kCycle);
    WriteText(TestAssets() / "animators" / "other.json", kOther);
    auto* o = World().CreateObject("Actor");
    sprite = o->AddComponent<nw::SpriteRenderer>();
    animator = o->AddComponent<nw::Animator>();
    animator->SetController(nw::AssetRef{"animators/cycle"});
    ASSERT_TRUE(animator->IsInitialized());
  }
  // Runs `frames` frames of 0.1 s, recording the key shown after each; each must show what its name finds.
  std::vector<std::string> Play(int frames) {
    std::vector<std::string> shown;
    for (int i = 0; i < frames; ++i) {
      engine->Frame(0.1);
      shown.push_back(sprite->_Sprite);
      EXPECT_EQ(sprite->GetSprite(), renderer->FindSprite(sprite->_Sprite))
          << "frame " << i << " " << sprite->_Sprite;
    }
    return shown;
  }
  nw::SpriteRenderer* sprite = nullptr;
  nw::Animator* animator = nullptr;
};

// Which keys the frames showed (frames follow the clock, so only the set is certain).
std::set<std::string> Keys(const std::vector<std::string>& shown) {
  return {shown.begin(), shown.end()};
}

TEST_F(SpriteKeys, ShownSpritesAreWhatTheirNamesFind) {
  // Three rounds: the later ones show the sprites kept from the first.
  const std::set<std::string> round = {"red", "ghost", "blue"};
  EXPECT_EQ(Keys(Play(9)), round);
  EXPECT_EQ(renderer->FindSprite("ghost"), nullptr);

  // An atlas loaded later names the missing key: its next showings find it.
  const fs::path dir = TestAssets() / "late";
  fs::create_directories(dir);
  fs::copy_file(TestAssets() / "atlases" / "test.png", dir / "page.png",
                fs::copy_options::overwrite_existing);
  WriteText(dir / "late.json", R"({"texture": "page.png", "sprites": {"ghost": {"rect": [16, 0, 16, 16]}}})");
  ASSERT_TRUE(renderer->LoadAtlas(dir / "late.json"));
  ASSERT_NE(renderer->FindSprite("ghost"), nullptr);
  EXPECT_EQ(Keys(Play(9)), round);

  // Another controller with as many keys: its own sprites, none of the first one's.
  animator->SetController(nw::AssetRef{"animators/other"});
  EXPECT_EQ(Keys(Play(9)), (std::set<std::string>{"green", "white", "corner"}));
}

}  // namespace

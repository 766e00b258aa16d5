// The sprite outline: what it writes to its renderer's properties follows its fields, its enabling and
// the renderer it finds.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "StageFixture.h"
#include "nw/core/GameObject.h"
#include "nw/core/World.h"
#include "nw/render/SpriteRenderer.h"
#include "stage/SpriteOutline.h"

using namespace nightwick;

namespace {

// Compares the bit patterns, so 0.0 and -0.0 count as different although == calls them equal. The
// "a zero's sign alone" case below can only fail because of this.
bool SameBits(nw::Color a, nw::Color b) {
  return std::bit_cast<uint32_t>(a.r) == std::bit_cast<uint32_t>(b.r) &&
         std::bit_cast<uint32_t>(a.g) == std::bit_cast<uint32_t>(b.g) &&
         std::bit_cast<uint32_t>(a.b) == std::bit_cast<uint32_t>(b.b) &&
         std::bit_cast<uint32_t>(a.a) == std::bit_cast<uint32_t>(b.a);
}

/// An outlined sprite, enabled and run for a frame.
struct Outline : stagetest::StageFixture {
  // The object is inactive while the components are added and the fields set, so the outline is
  // first enabled with its renderer, colour and size already in place.
  Outline() {
    o = World().CreateObject("Outlined");
    o->SetActive(false);
    renderer = o->AddComponent<nw::SpriteRenderer>();
    outline = o->AddComponent<SpriteOutline>();
    outline->color = {1, 0, 0, 1};
    outline->outlineSize = 2;
    o->SetActive(true);
    Step();
  }
  /// Whether `r` shows this outline's fields, switched on or off.
  ::testing::AssertionResult Shows(const nw::SpriteRenderer& r, bool on) const {
    // The fallbacks (-1 and 9s) match no value used by these tests, so a property that was never
    // written fails the comparison instead of passing by chance.
    const float sw = r.GetFloatProperty("_Outline", -1);
    const nw::Color c = r.GetColorProperty("_OutlineColor", {9, 9, 9, 9});
    const float size = r.GetFloatProperty("_OutlineSize", -1);
    // Colour and size must match even when `on` is false: switching off changes the switch and
    // leaves the other two properties current.
    if (sw == (on ? 1.0f : 0.0f) && SameBits(c, outline->color) &&
        size == static_cast<float>(outline->outlineSize))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "switch " << sw << ", colour " << c.r << " " << c.g << " " << c.b
                                         << " " << c.a << ", size " << size;
  }
  nw::GameObject* o = nullptr;
  nw::SpriteRenderer* renderer = nullptr;
  SpriteOutline* outline = nullptr;
};

TEST_F(Outline, FieldsChangedInPlayReachTheRendererOnTheNextFrame) {
  ASSERT_TRUE(Shows(*renderer, true));
  struct Case {
    const char* what;
    nw::Color color;
    int32_t size;
  };
  // The cases run in order on one outline, so each row is a change from the row before it: one
  // part at a time, then colour and size together, then no change at all.
  const Case cases[] = {
      {"colour", {0, 1, 0, 1}, 2},         {"size", {0, 1, 0, 1}, 4},
      {"alpha alone", {0, 1, 0, 0.5f}, 4}, {"a zero's sign alone", {-0.0f, 1, 0, 0.5f}, 4},
      {"both back", {1, 0, 0, 1}, 2},      {"nothing", {1, 0, 0, 1}, 2},
  };
  for (const Case& c : cases) {
    outline->color = c.color;
    outline->outlineSize = c.size;
    Step();
    EXPECT_TRUE(Shows(*renderer, true)) << c.what;
  }
}

TEST_F(Outline, EachEnablingWritesAfresh) {
  outline->SetEnabled(false);
  // Checked without a Step in between, so the switch must be written during the SetEnabled call
  // itself.
  EXPECT_TRUE(Shows(*renderer, false));
  Step();
  EXPECT_TRUE(Shows(*renderer, false)) << "a disabled outline stays off";
  outline->color = {0, 0, 1, 1};
  outline->SetEnabled(true);
  EXPECT_TRUE(Shows(*renderer, true)) << "on again at once, in the colour set while it was off";
  o->SetActive(false);
  EXPECT_TRUE(Shows(*renderer, false)) << "the object going inactive turns it off";
  o->SetActive(true);
  Step();
  EXPECT_TRUE(Shows(*renderer, true));
}

TEST_F(Outline, ARendererFoundAgainIsWrittenEvenWithTheSameFields) {
  // The frame that follows runs with the outline enabled and its renderer gone.
  World().Destroy(renderer);
  Step();
  auto* next = o->AddComponent<nw::SpriteRenderer>();
  Step();
  // Reading back the fallback -1 shows that the new renderer has not been written to.
  EXPECT_EQ(next->GetFloatProperty("_Outline", -1), -1) << "the renderer is looked up when enabled";
  // The fields still equal those last written to the old renderer, so skipping the write because
  // nothing changed would leave the new one without an outline.
  outline->SetEnabled(false);
  outline->SetEnabled(true);
  EXPECT_TRUE(Shows(*next, true)) << "nothing changed in the outline, but the renderer is new";
  Step();
  EXPECT_TRUE(Shows(*next, true));
}

}  // namespace

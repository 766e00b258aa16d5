/*
 * Checks that fades and colour changes reach whatever component holds the colour, a sprite
 * renderer or the swatch, however the caller names the target. Each test builds its own engine,
 * adds components, starts tweens, steps frames of 0.1 s and reads the colour back from the
 * component. A table of ways feeds the first test, which holds each row to the same expectations.
 * The others cover which component a lookup by object picks, a target destroyed midway and an
 * object with nothing to tint.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TweenFixture.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/core/World.h"
#include "nw/render/SpriteRenderer.h"
#include "nw/render/Tintable.h"

using tweentest::TweenFixture;

namespace {

// Stands in for a UI graphic: a tintable component that is not a sprite renderer.
struct Swatch : nw::Component, nw::Tintable {
  nw::Color color = nw::Color::White();
  nw::Color GetColor() const override { return color; }
  void SetColor(nw::Color c) override { color = c; }
};

// A component with no colour, placed first so the lookup has to pass over it.
struct Plain : nw::Component {};

// Every way of naming the target: by object, by tintable, and the sprite renderer's own overloads.
struct Way {
  const char* name;
  bool sprite;  // the target is a SpriteRenderer rather than a widget-like swatch
  // Both functions take the object and the tintable so that all rows share one signature; a row
  // uses just the one it is about.
  std::function<nw::Tween(nw::Tweens&, nw::GameObject&, nw::Tintable&)> fade;
  std::function<nw::Tween(nw::Tweens&, nw::GameObject&, nw::Tintable&)> color;
};

const Way kWays[] = {
    {"object", false, [](nw::Tweens& t, nw::GameObject& o, nw::Tintable&) { return t.Fade(o, 0, 1); },
     [](nw::Tweens& t, nw::GameObject& o, nw::Tintable&) {
       return t.Color(o, {0, 0, 1, 0}, 1);
     }},
    {"tintable", false, [](nw::Tweens& t, nw::GameObject&, nw::Tintable& c) { return t.Fade(c, 0, 1); },
     [](nw::Tweens& t, nw::GameObject&, nw::Tintable& c) {
       return t.Color(c, {0, 0, 1, 0}, 1);
     }},
    {"sprite object", true, [](nw::Tweens& t, nw::GameObject& o, nw::Tintable&) { return t.Fade(o, 0, 1); },
     [](nw::Tweens& t, nw::GameObject& o, nw::Tintable&) {
       return t.Color(o, {0, 0, 1, 0}, 1);
     }},
    {"sprite renderer", true,
     [](nw::Tweens& t, nw::GameObject&, nw::Tintable& c) {
       // The downcast is valid only because `sprite` made AddTarget create a SpriteRenderer.
       // Without it this row would pick the tintable overload and repeat the row above.
       return t.Fade(static_cast<nw::SpriteRenderer&>(c), 0, 1);
     },
     [](nw::Tweens& t, nw::GameObject&, nw::Tintable& c) {
       return t.Color(static_cast<nw::SpriteRenderer&>(c), {0, 0, 1, 0}, 1);
     }},
};

nw::Tintable& AddTarget(nw::GameObject& o, bool sprite) {
  o.AddComponent<Plain>();
  if (sprite) return *o.AddComponent<nw::SpriteRenderer>();
  return *o.AddComponent<Swatch>();
}

TEST(TintTween, FadeAndColorDriveTheTargetHowEverItIsNamed) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    TweenFixture f;
    auto* fading = f.Object("Fading");
    auto* coloured = f.Object("Coloured");
    nw::Tintable& a = AddTarget(*fading, way.sprite);
    nw::Tintable& b = AddTarget(*coloured, way.sprite);
    a.SetColor({1, 0.5f, 0.25f, 1});
    b.SetColor({1, 0, 0, 1});
    int completed = 0;
    way.fade(*f.tweens, *fading, a).SetEase(nw::Ease::Linear).OnComplete([&] { ++completed; });
    way.color(*f.tweens, *coloured, b).SetEase(nw::Ease::Linear).OnComplete([&] { ++completed; });
    // Half of the 1 s has passed and the ease is linear, so alpha goes from 1 to 0.5, while the
    // other target's red falls to 0.5 and its blue rises to 0.5.
    f.Frames(5);
    EXPECT_NEAR(a.GetColor().a, 0.5f, 1e-4f);
    EXPECT_EQ(a.GetColor().g, 0.5f);  // a fade keeps the colour
    EXPECT_NEAR(b.GetColor().r, 0.5f, 1e-4f);
    EXPECT_NEAR(b.GetColor().b, 0.5f, 1e-4f);
    EXPECT_NEAR(b.GetColor().a, 0.5f, 1e-4f);
    f.Frames(5);
    EXPECT_EQ(a.GetColor(), (nw::Color{1, 0.5f, 0.25f, 0}));
    EXPECT_EQ(b.GetColor(), (nw::Color{0, 0, 1, 0}));
    EXPECT_EQ(completed, 2);
  }
}

TEST(TintTween, ByObjectTheFirstTintableIsDrivenAndTheObjectIsTheTarget) {
  TweenFixture f;
  auto* o = f.Object();
  // The swatch is added before the sprite renderer, so a lookup that preferred sprite renderers
  // would fail here.
  auto* first = o->AddComponent<Swatch>();
  auto* sprite = o->AddComponent<nw::SpriteRenderer>();
  const nw::Color before = sprite->GetColor();
  auto t = f.tweens->Fade(*o, 0, 1).SetEase(nw::Ease::Linear);
  f.Frames(5);
  EXPECT_NEAR(first->color.a, 0.5f, 1e-4f);
  EXPECT_EQ(sprite->GetColor(), before);
  EXPECT_EQ(f.tweens->KillTweensOf(*o), 1);
  EXPECT_FALSE(t.IsActive());
}

TEST(TintTween, DestroyedTargetEndsTheTweenQuietly) {
  TweenFixture f;
  auto* o = f.Object();
  auto* swatch = o->AddComponent<Swatch>();
  int completed = 0;
  auto t = f.tweens->Color(*swatch, {0, 0, 0, 0}, 1).OnComplete([&] { ++completed; });
  f.Frames(3);
  // Only the component goes, not its object, so the tween has to notice the loss of the component
  // itself.
  f.engine->GetWorld().Destroy(swatch);
  f.Frames(10);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completed, 0);
}

TEST(TintTween, ObjectWithoutATintableGetsAWarningAndATweenThatEndsQuietly) {
  TweenFixture f;
  auto* o = f.Object("Bare");
  o->AddComponent<Plain>();
  std::string logged;
  // The sink writes into a local, so the old one must be back before `logged` goes out of scope.
  auto old = nw::Log::SetSink([&](nw::LogLevel, std::string_view text) { logged += text; });
  const bool wasOn = nw::Log::Enabled();
  nw::Log::SetEnabled(true);
  int completed = 0, updates = 0;
  auto t = f.tweens->Fade(*o, 0, 1).OnComplete([&] { ++completed; }).OnUpdate([&] { ++updates; });
  nw::Log::SetEnabled(wasOn);
  nw::Log::SetSink(old);
  EXPECT_NE(logged.find("Bare"), std::string::npos) << logged;
  // Twelve frames outlast the 1 s fade, so a tween that merely ran its course would have counted
  // updates and a completion.
  f.Frames(12);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(updates, 0);
}

}  // namespace

// Restarting a float tween in place must play exactly as killing it and making a new one would: the
// same values bit for bit, the start read at the next update, the same place in the update order.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "nw/core/GameObject.h"

using tweentest::TweenFixture;

namespace {

uint32_t Bits(float v) {
  return std::bit_cast<uint32_t>(v);
}

TEST(Restart, PlaysBitForBitLikeANewTweenEachFrame) {
  TweenFixture f;
  nw::GameObject* remade = f.Object("Remade");
  nw::GameObject* restarted = f.Object("Restarted");
  nw::Tween a, b, firstB;
  for (int frame = 0; frame < 60; ++frame) {
    // Targets that move on, stand still, and go back, as a followed object does.
    const float to = frame < 20 ? 0.37f * static_cast<float>(frame) : (frame < 40 ? 7.0f : -1.3f);
    a.Kill();
    a = f.tweens->MoveY(*remade, to, 0.1f);
    if (!b.Restart(to)) b = f.tweens->MoveY(*restarted, to, 0.1f);
    if (frame == 0) firstB = b;
    f.Frames(1, 0.02);
    ASSERT_EQ(Bits(remade->Position().y), Bits(restarted->Position().y)) << "frame " << frame;
  }
  EXPECT_TRUE(b.IsActive());
  EXPECT_EQ(b, firstB) << "one tween, restarted, all along";
}

TEST(Restart, StartsFromWhereTheTargetIsAtTheNextUpdateAndPlaysAgain) {
  TweenFixture f;
  nw::GameObject* o = f.Object();
  auto t = f.tweens->MoveX(*o, 10, 1.0f).SetEase(nw::Ease::Linear).SetLoops(2);
  f.Frames(13);  // into the second round
  ASSERT_EQ(t.CompletedLoops(), 1);
  t.Pause();
  ASSERT_TRUE(t.Restart(20));
  EXPECT_TRUE(t.IsPlaying()) << "a restarted tween plays, as a new one would";
  EXPECT_EQ(t.CompletedLoops(), 0);
  EXPECT_EQ(t.Elapsed(), 0);
  o->SetPosition({4, 0, 0});  // moved before the restarted tween next updates
  f.Frames(5);
  EXPECT_NEAR(o->Position().x, 4 + 16 * 0.5f, 1e-4f);
  f.Frames(7);
  EXPECT_EQ(t.CompletedLoops(), 1) << "rounds count again from the restart";
  EXPECT_NEAR(o->Position().x, 4 + 16 * 0.2f, 1e-4f) << "the second round starts from the new start";
  f.Frames(10);
  EXPECT_EQ(o->Position().x, 20);
  EXPECT_FALSE(t.IsActive());
}

TEST(Restart, MovesToTheEndOfTheUpdateOrder) {
  TweenFixture f;
  std::vector<std::string> order;
  float a = 0, b = 0;
  auto first = f.tweens->To([&] { return a; }, [&](float v) { a = v; }, 1, 10).OnUpdate([&] {
    order.push_back("first");
  });
  f.tweens->To([&] { return b; }, [&](float v) { b = v; }, 1, 10).OnUpdate([&] {
    order.push_back("second");
  });
  f.Frames(1);
  ASSERT_TRUE(first.Restart(2));
  f.Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "second", "first"}));
}

TEST(Restart, RefusedWhereANewTweenIsNeeded) {
  TweenFixture f;
  nw::GameObject* o = f.Object();
  float value = 0;
  auto finished = f.tweens->MoveY(*o, 1, 0.1f);
  auto member = f.tweens->MoveY(*o, 1, 1.0f);
  auto sequence = f.tweens->Sequence().Append(member);
  auto vector = f.tweens->Move(*o, {1, 1, 1}, 1.0f);
  auto scale = f.tweens->Scale(*o, 2.0f, 1.0f);
  f.Frames(2);
  ASSERT_FALSE(finished.IsActive());
  struct Case {
    const char* what;
    nw::Tween tween;
  };
  for (Case c : {Case{"over", finished}, Case{"a sequence's member", member}, Case{"a sequence", sequence},
                 Case{"a move of three axes", vector}, Case{"a scale", scale}, Case{"empty", nw::Tween{}}}) {
    const float elapsed = c.tween.Elapsed();
    EXPECT_FALSE(c.tween.Restart(5)) << c.what;
    EXPECT_EQ(c.tween.Elapsed(), elapsed) << c.what << " plays on untouched";
  }
  // From inside an update the order being walked cannot change.
  bool restarted = true;
  auto self = f.tweens->To([&] { return value; }, [&](float v) { value = v; }, 1, 1.0f);
  self.OnUpdate([&] { restarted = self.Restart(3); });
  f.Frames(1);
  EXPECT_FALSE(restarted);
  EXPECT_TRUE(self.IsActive());
  // Outside the update a float setter restarts like a move along one axis.
  EXPECT_TRUE(self.Restart(3));
  f.Frames(11);
  EXPECT_EQ(value, 3);
}

}  // namespace

// A world point taken into an object's space skips the turn and the division when the object's world
// transform is unturned and unscaled; that must follow the world transform as it changes up the tree.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "TestComponents.h"
#include "nw/core/GameObject.h"

using namespace nwtest;

namespace {

// The whole way, worked out from the object's world transform: turned back, divided by the scale.
nw::Vec3 Reference(const nw::GameObject& o, nw::Vec3 world) {
  nw::Vec3 v = world - o.Position();
  const float degrees = -o.Rotation();
  if (degrees != 0) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    v = {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
  }
  const nw::Vec3 sc = o.LossyScale();
  auto div = [](float a, float b) { return b == 0 ? 0 : a / b; };
  return {div(v.x, sc.x), div(v.y, sc.y), div(v.z, sc.z)};
}

}  // namespace

TEST(InverseTransform, FollowsTheParentsWorldTransformAsItChanges) {
  EngineFixture f;
  auto* root = f.World().CreateObject("Root");
  auto* mid = f.World().CreateObject("Mid", root);
  auto* leaf = f.World().CreateObject("Leaf", mid);
  root->SetLocalPosition({3, -2, 0});
  mid->SetLocalPosition({0.5f, 1.25f, 0});
  const struct {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"all unit", [] {}},
      {"the root scaled",
       [&] {
         root->SetLocalScale({2, 0.5f, 1});
       }},
      {"the root back to unit",
       [&] {
         root->SetLocalScale({1, 1, 1});
       }},
      {"the root turned", [&] { root->SetLocalRotation(30); }},
      {"turned back to minus zero", [&] { root->SetLocalRotation(-0.0f); }},
      {"the middle flattened to zero",
       [&] {
         mid->SetLocalScale({1, 0, 1});
       }},
      {"the middle scaled only in depth",
       [&] {
         mid->SetLocalScale({1, 1, 4});
       }},
      {"the middle unit again, moved",
       [&] {
         mid->SetLocalScale({1, 1, 1});
         mid->SetLocalPosition({-7, 0.1f, 0});
       }},
      {"the middle re-hung under a turned root",
       [&] {
         auto* turned = f.World().CreateObject("Turned");
         turned->SetLocalRotation(-45);
         mid->SetParent(turned);
       }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    mid->Position();  // read before the change, so a stale world transform would be kept
    s.change();
    for (const nw::Vec3 p : {nw::Vec3{1, 2, 3}, nw::Vec3{-0.3f, 9.5f, 0}}) {
      const nw::Vec3 want = Reference(*mid, p);
      const nw::Vec3 got = mid->InverseTransformPoint(p);
      EXPECT_EQ(got.x, want.x);
      EXPECT_EQ(got.y, want.y);
      EXPECT_EQ(got.z, want.z);
      leaf->SetPosition(p);
      EXPECT_EQ(leaf->LocalPosition().x, want.x);
      EXPECT_EQ(leaf->LocalPosition().y, want.y);
      EXPECT_EQ(leaf->LocalPosition().z, want.z);
    }
  }
}

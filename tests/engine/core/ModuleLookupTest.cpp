// Engine::Get finds the module last added as each type, among more module types than its quick table
// has slots, and follows every later AddModule (a type added again replaces the one before).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "nw/core/Engine.h"

namespace {

template <int N>
class Numbered : public nw::Module {
 public:
  explicit Numbered(int gen) : generation(gen) {}
  int generation;
};
class Derived : public Numbered<0> {
 public:
  Derived() : Numbered<0>(-1) {}
};

constexpr int kTypes = 48;  // more than the quick table's slots, so some types must share one

template <int... N>
void AddAll(nw::Engine& engine, int generation, std::integer_sequence<int, N...>) {
  (engine.AddModule(std::make_unique<Numbered<N>>(generation)), ...);
}

/// The generation of the module Get finds for each type (0 for none).
template <int... N>
std::vector<int> Found(const nw::Engine& engine, std::integer_sequence<int, N...>) {
  std::vector<int> out;
  (out.push_back(engine.Get<Numbered<N>>() ? engine.Get<Numbered<N>>()->generation : 0), ...);
  return out;
}

TEST(ModuleLookup, EveryTypeFindsItsLatestModule) {
  nw::Engine engine;
  using All = std::make_integer_sequence<int, kTypes>;
  EXPECT_EQ(Found(engine, All{}), std::vector<int>(kTypes, 0)) << "nothing added yet";
  AddAll(engine, 1, std::make_integer_sequence<int, kTypes / 2>{});
  std::vector<int> want(kTypes, 0);
  std::fill(want.begin(), want.begin() + kTypes / 2, 1);
  EXPECT_EQ(Found(engine, All{}), want) << "an absent type is not remembered as absent";
  AddAll(engine, 2, All{});
  EXPECT_EQ(Found(engine, All{}), std::vector<int>(kTypes, 2)) << "a type added again replaces the first";
  AddAll(engine, 3, All{});  // only replacements, no new type among them
  EXPECT_EQ(Found(engine, All{}), std::vector<int>(kTypes, 3));
  auto& again = engine.AddModule(std::make_unique<Numbered<7>>(4));
  EXPECT_EQ(engine.Get<Numbered<7>>(), &again);
  want.assign(kTypes, 3);
  want[7] = 4;
  EXPECT_EQ(Found(engine, All{}), want) << "replacing one leaves the others";
}

TEST(ModuleLookup, AModuleIsFoundAsTheTypeItWasAddedAs) {
  nw::Engine engine;
  auto& asBase = engine.AddModule(std::unique_ptr<Numbered<0>>(std::make_unique<Derived>()));
  EXPECT_EQ(engine.Get<Derived>(), nullptr);
  EXPECT_EQ(engine.Get<Numbered<0>>(), &asBase);
  auto& d = engine.AddModule(std::make_unique<Derived>());
  EXPECT_EQ(engine.Get<Derived>(), &d);
  EXPECT_NE(engine.Get<Numbered<0>>(), &d)
      << "a module added as Derived does not replace one added as its base";
}

}  // namespace

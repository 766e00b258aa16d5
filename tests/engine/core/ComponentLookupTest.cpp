// Component lookups remember per pair of types whether one is the other; the answers must stay those of
// dynamic_cast: derived classes count, unrelated ones do not, interfaces beside Component are found.
#include <gtest/gtest.h>

#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"

namespace {

class Shape : public nw::Component {};
class Square : public Shape {};
class Circle : public Shape {};
class Named {
 public:
  virtual ~Named() = default;
};
class Label : public nw::Component, public Named {};

TEST(ComponentLookup, AnswersAsDynamicCastDoes) {
  nw::Engine engine;
  nw::World& world = engine.GetWorld();
  nw::GameObject* a = world.CreateObject("A");
  Square* square = a->AddComponent<Square>();
  nw::GameObject* b = world.CreateObject("B");
  Circle* circle = b->AddComponent<Circle>();
  Label* label = b->AddComponent<Label>();
  engine.Frame(1.0 / 60);
  for (int round = 0; round < 2; ++round) {  // the second round answers from what was remembered
    SCOPED_TRACE(round);
    EXPECT_EQ(a->GetComponent<Shape>(), square);
    EXPECT_EQ(a->GetComponent<Square>(), square);
    EXPECT_EQ(a->GetComponent<Circle>(), nullptr);
    EXPECT_EQ(b->GetComponent<Shape>(), circle);
    EXPECT_EQ(b->GetComponent<Named>(), static_cast<Named*>(label));
    EXPECT_EQ(a->GetComponent<Named>(), nullptr);
    EXPECT_EQ(world.FindAll<Shape>().size(), 2u);
    EXPECT_EQ(world.FindFirst<Circle>(), circle);
    EXPECT_EQ(world.FindFirst<Label>(), label);
  }
}

}  // namespace

/*
 * Checks a value holder that remembers the exact kind it was built from and reads back only as
 * that kind, with no conversion between bool, 32-bit, 64-bit, text and enum values. A table covers
 * the plain kinds by trying several reads on one box. Separate tests cover enum identity, equality
 * and component references, which need a live engine because the box must notice when the
 * component is destroyed.
 */
#include "framework/LumBox.h"

#include <gtest/gtest.h>

#include "nw/core/Engine.h"

namespace nightwick {
namespace {

// Both enums use the number 3 on purpose, so nothing but the type can tell the two values apart.
enum class Fruit { Apple = 3 };
enum class Tool { Hammer = 3 };

struct BoxCase {
  const char* label;
  LumBox box;
  LumBox::Kind kind;
  std::optional<bool> asBool;
  std::optional<int32_t> asInt32;
  std::optional<int64_t> asInt64;
  std::optional<std::string> asText;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in place of the
// raw bytes of the struct.
void PrintTo(const BoxCase& c, std::ostream* os) {
  *os << c.label;
}

class LumBoxTable : public ::testing::TestWithParam<BoxCase> {};

TEST_P(LumBoxTable, ReadsBackOnlyAsItsOwnType) {
  const BoxCase& c = GetParam();
  EXPECT_EQ(c.box.GetKind(), c.kind);
  EXPECT_EQ(c.box.HasValue(), c.kind != LumBox::Kind::Empty);
  EXPECT_EQ(c.box.As<bool>(), c.asBool);
  EXPECT_EQ(c.box.As<int32_t>(), c.asInt32);
  EXPECT_EQ(c.box.As<int64_t>(), c.asInt64);
  EXPECT_EQ(c.box.As<std::string>(), c.asText);
  // No row of the table holds an enum or a component, so these two reads must come back empty for
  // all of them.
  EXPECT_FALSE(c.box.As<Fruit>().has_value());
  EXPECT_EQ(c.box.AsActor(), nullptr);
}

using K = LumBox::Kind;
// The last four columns are the expected reads as bool, int32, int64 and text, where {} means not
// readable. For int64_t{7} the int32 column is {} although 7 would fit, because the kind decides
// and not the size of the number.
INSTANTIATE_TEST_SUITE_P(
    Boxes, LumBoxTable,
    ::testing::Values(
        BoxCase{"empty", LumBox(), K::Empty, {}, {}, {}, {}},
        BoxCase{"false_is_a_value", LumBox(false), K::Bool, false, {}, {}, {}},
        BoxCase{"int32_zero", LumBox(int32_t{0}), K::Int32, {}, 0, {}, {}},
        BoxCase{"int32_min", LumBox(INT32_MIN), K::Int32, {}, INT32_MIN, {}, {}},
        BoxCase{"int16_widens_to_int32", LumBox(int16_t{-5}), K::Int32, {}, -5, {}, {}},
        BoxCase{"int64_small_stays_int64", LumBox(int64_t{7}), K::Int64, {}, {}, 7, {}},
        BoxCase{"int64_above_2_31", LumBox(int64_t{1} << 40), K::Int64, {}, {}, int64_t{1} << 40, {}},
        BoxCase{"empty_text_is_a_value", LumBox(std::string()), K::Text, {}, {}, {}, ""},
        BoxCase{"null_c_string_is_empty_text",
                LumBox(static_cast<const char*>(nullptr)),
                K::Text,
                {},
                {},
                {},
                ""},
        BoxCase{"text", LumBox("Event.Hero.Dead"), K::Text, {}, {}, {}, "Event.Hero.Dead"}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(LumBox, EnumKeepsItsTypeIdentity) {
  const LumBox box(Fruit::Apple);
  EXPECT_EQ(box.GetKind(), LumBox::Kind::Enum);
  EXPECT_EQ(box.As<Fruit>(), Fruit::Apple);
  // Same underlying number, other enum type: not readable.
  EXPECT_FALSE(box.As<Tool>().has_value());
  EXPECT_FALSE(box.As<int32_t>().has_value());
  EXPECT_FALSE(box == LumBox(Tool::Hammer));
  EXPECT_TRUE(box == LumBox(Fruit::Apple));
}

TEST(LumBox, EqualityNeedsSameKindAndValue) {
  EXPECT_FALSE(LumBox(int32_t{1}) == LumBox(int64_t{1}));
  EXPECT_FALSE(LumBox(true) == LumBox(int32_t{1}));
  EXPECT_TRUE(LumBox("a") == LumBox(std::string("a")));
  EXPECT_TRUE(LumBox() == LumBox());
}

struct Actorish : nw::Component {};
struct OtherComponent : nw::Component {};

TEST(LumBox, ActorReadsAsNothingOnceDestroyed) {
  nw::Engine engine;
  nw::World& world = engine.GetWorld();
  auto* actor = world.CreateObject("hero")->AddComponent<Actorish>();
  const LumBox box(actor);
  EXPECT_EQ(box.GetKind(), LumBox::Kind::Actor);
  EXPECT_EQ(box.AsActor<Actorish>(), actor);
  // A live component of another type gives null, not a wrongly typed pointer.
  EXPECT_EQ(box.AsActor<OtherComponent>(), nullptr);
  EXPECT_FALSE(box.As<bool>().has_value());

  world.Destroy(&actor->Object());
  EXPECT_EQ(box.AsActor(), nullptr);  // no dangling pointer to a destroyed actor
  // The kind outlives the component, so GetKind cannot tell whether the component still exists;
  // AsActor has to be asked.
  EXPECT_EQ(box.GetKind(), LumBox::Kind::Actor);

  const LumBox none(static_cast<nw::Component*>(nullptr));
  EXPECT_EQ(none.AsActor(), nullptr);
}

}  // namespace
}  // namespace nightwick

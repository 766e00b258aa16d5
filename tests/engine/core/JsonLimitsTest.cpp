// Limits checked on JSON text before it is parsed: what counts as depth, text length and values.
#include "nw/core/JsonLimits.h"

#include <gtest/gtest.h>

namespace {

nw::JsonLimits Small() {
  nw::JsonLimits l;
  l.maxBytes = 200;
  l.maxDepth = 3;
  l.maxStringBytes = 5;
  l.maxValues = 8;
  return l;
}

TEST(JsonLimits, EachLimitIsCountedAsWrittenAndNamed) {
  struct Case {
    const char* text;
    bool ok;
    const char* why;
  };
  const Case cases[] = {
      {R"([[[1]]])", true, ""},
      {R"([[[[1]]]])", false, "nested deeper than 3 levels"},
      {R"(["[[[[", "]]]]"])", true, ""},  // brackets inside texts are text
      {R"(["a\"[[[["])", false, "longer than 5"},
      {R"(["ab\"c"])", true, ""},  // an escaped quote does not end the text
      {R"({"abcdef": 1})", false, "longer than 5 bytes"},
      {R"([1, 2, 3, 4, 5, 6, 7])", true, ""},  // the list and seven numbers
      {R"([1, 2, 3, 4, 5, 6, 7, 8])", false, "more than 8 values"},
      {R"([true,false,null,-1.5e3])", true, ""},
      {R"(["unterminated)", false, "longer than 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(nw::CheckJsonLimits(c.text, Small(), &error), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
  }
  std::string error;
  EXPECT_FALSE(nw::CheckJsonLimits(std::string(201, ' '), Small(), &error));
  EXPECT_EQ(error, "larger than 200 bytes");
}

TEST(JsonLimits, ParsingReportsLimitsAndSyntaxAndKeepsTheOldValueOnFailure) {
  nlohmann::json j = 7;
  std::string error;
  EXPECT_FALSE(nw::ParseJsonWithin("[[[[1]]]]", Small(), j, &error));
  EXPECT_EQ(j, 7);
  EXPECT_FALSE(nw::ParseJsonWithin("[1,", Small(), j, &error));
  EXPECT_EQ(error.rfind("not JSON (", 0), 0u) << error;
  EXPECT_EQ(j, 7);
  ASSERT_TRUE(nw::ParseJsonWithin("[[1]]", Small(), j, &error));
  EXPECT_EQ(j, nlohmann::json::parse("[[1]]"));

  // Comments, where allowed, hide brackets from the count and from the parser.
  nw::JsonLimits content = Small();
  content.allowComments = true;
  EXPECT_TRUE(nw::ParseJsonWithin("[1] // [[[[\n", content, j, &error)) << error;
  EXPECT_TRUE(nw::ParseJsonWithin("/* [[[[ */ [2]", content, j, &error)) << error;
  EXPECT_EQ(j, nlohmann::json::parse("[2]"));
  EXPECT_FALSE(nw::ParseJsonWithin("/* [[[[ */ [2]", Small(), j, &error));
}

}  // namespace

/*
 * Loads small JSON files into a plain struct in two ways: laid over an existing object, or as a
 * new optional object. The fixture writes one file for each situation, from complete to malformed,
 * and the tests check which fields change and what is logged.
 */
#include "framework/JsonTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace nightwick {
namespace {

namespace fs = std::filesystem;

struct Tuning {
  int32_t lives = 3;
  std::string music = "day";
  bool hard = false;
};
// The generated reader fills absent keys from a default-built Tuning, not from the target object.
// Reading partial.json straight into an object would therefore reset music to "day".
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Tuning, lives, music, hard)

class JsonToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Write("partial.json", R"({"lives": 5, "unknown": 1})");
    Write("full.json", R"({"lives": 1, "music": "night", "hard": true})");
    Write("empty.json", "");
    Write("bad-type.json", R"({"lives": "many", "music": "night"})");
    Write("not-json.json", "{lives");
  }
  void Write(const char* name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  nwtest::TempDir temp;
  fs::path dir = temp.path;
  nw::Content Folder() { return nw::Content(dir, dir); }
};

TEST_F(JsonToolsTest, OverrideChangesOnlyTheNamedFields) {
  auto c = Folder();
  Tuning t;
  // Differs from the default "day", so the test notices if the override resets fields that the
  // file does not name.
  t.music = "custom";
  EXPECT_TRUE(KetGame::JsonTools::OverrideObjectWithJsonFile(c, "partial.json", t));
  EXPECT_EQ(t.lives, 5);
  EXPECT_EQ(t.music, "custom");
}

TEST_F(JsonToolsTest, OverrideLeavesTheObjectAloneOnAnyFailure) {
  test::LogCapture log;
  auto c = Folder();
  for (const char* file : {"missing.json", "empty.json", "bad-type.json", "not-json.json"}) {
    Tuning t;
    t.lives = 7;
    EXPECT_FALSE(KetGame::JsonTools::OverrideObjectWithJsonFile(c, file, t)) << file;
    // In bad-type.json music is valid and lives is not, so a reader that assigned fields as it
    // went could leave "night" behind.
    EXPECT_EQ(t.lives, 7) << file;
    EXPECT_EQ(t.music, "day") << file;  // no half-applied change
  }
}

TEST_F(JsonToolsTest, CreateGivesANewObjectOrNothing) {
  test::LogCapture log;
  auto c = Folder();
  auto full = KetGame::JsonTools::CreateObjectFromJsonFile<Tuning>(c, "full.json");
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(full->music, "night");
  EXPECT_TRUE(full->hard);
  EXPECT_FALSE(KetGame::JsonTools::CreateObjectFromJsonFile<Tuning>(c, "empty.json").has_value());
  EXPECT_EQ(log.Count("Can't or Empty file: empty.json"), 1u);
  EXPECT_FALSE(KetGame::JsonTools::CreateObjectFromJsonFile<Tuning>(c, "not-json.json").has_value());
  // A running total over the whole test, not the count of the last call.
  EXPECT_EQ(log.Count("Failed to Parse json to object: "), 2u);
}

}  // namespace
}  // namespace nightwick

/*
 * Loads the two scramble keys from config/app.json, first from the real content and then from a
 * temporary directory with bad settings. A refused load must give a reason and leave the caller's
 * keys unchanged.
 */
#include "data/ScrambleKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "nw/core/Content.h"
#include "support/TempDir.h"

namespace nightwick {
namespace {

namespace fs = std::filesystem;

TEST(ScrambleKeys, ShippedSettingsHoldBothKeys) {
  const fs::path dir = fs::path(__FILE__).parent_path() / "../../../content";
  nw::Content content(dir, dir);
  ScrambleKeys keys;
  std::string error;
  ASSERT_TRUE(ScrambleKeys::Load(content, keys, &error)) << error;
  EXPECT_EQ(keys.startupKey.size(), 27u);
  EXPECT_EQ(keys.debugKey.size(), 8u);
  // The debug key must not simply be the start of the startup key.
  EXPECT_NE(keys.startupKey.substr(0, 8), keys.debugKey);
}

TEST(ScrambleKeys, BadSettingsAreRefused) {
  const nwtest::TempDir temp;
  const fs::path& dir = temp.path;
  fs::create_directories(dir / "config");
  nw::Content content(dir, dir);
  ScrambleKeys keys;
  keys.startupKey = "unchanged";
  std::string error;
  EXPECT_FALSE(ScrambleKeys::Load(content, keys, &error));  // no file
  // One text lacks a key, one has a key of the wrong length and one has a number where text
  // belongs.
  for (const char* json : {R"({"debugKey":"12345678"})", R"({"startupKey":"short","debugKey":"12345678"})",
                           R"({"startupKey":"123456789012345678901234567","debugKey":7})"}) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load() reads it.
    std::ofstream(dir / "config/app.json") << json;
    // Without this, a cached copy could hide the new text.
    content.ClearCache();
    error.clear();
    EXPECT_FALSE(ScrambleKeys::Load(content, keys, &error)) << json;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(keys.startupKey, "unchanged");
  }
}

}  // namespace
}  // namespace nightwick

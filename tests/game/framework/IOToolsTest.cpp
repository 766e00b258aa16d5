/*
 * Runs text saving, reading and folder creation against real files below a data folder, and
 * resource loading against a content folder. The fixture builds a new temporary tree in which the
 * data folder lies one level under the root, so a file written one step outside shows up as an
 * extra entry beside it. Failures are checked through the returned flag, the output text and
 * captured log lines.
 */
#include "framework/IOTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "nw/core/Content.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace nightwick {
namespace {

namespace fs = std::filesystem;

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    data = root / "data";
    fs::create_directories(data);
  }
  void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  nwtest::TempDir temp;
  // Must stay declared after temp, because members are built in declaration order and root copies
  // its path. data stays empty until SetUp fills it.
  fs::path root = temp.path, data;
};

class RefusedPath : public TempFolder, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedPath, NeverTouchesAnythingOutsideTheDataFolder) {
  test::LogCapture log;
  const std::string path = GetParam();
  // Starts non-empty so that the check below proves a refused read clears the output.
  std::string text = "stale";
  EXPECT_FALSE(IOTools::SaveTextFile(data, path, "x"));
  EXPECT_FALSE(IOTools::ReadTextFile(data, path, text));
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(IOTools::CreateFolder(data, path));
  // One refusal each from save, read and create makes 3.
  EXPECT_EQ(log.Count("Refused"), 3u);
  // Nothing appeared beside the data folder.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(root)) ++entries;
  EXPECT_EQ(entries, 1u);
}

// "a/../b.txt" would end up inside the data folder and is still refused, so a ".." part is enough
// for refusal. Backslash forms are refused on every platform too.
INSTANTIATE_TEST_SUITE_P(Paths, RefusedPath,
                         ::testing::Values("", "..", "../escape.txt", "sub/../../escape.txt", "a/../b.txt",
                                           "/tmp/nw_absolute.txt", "..\\escape.txt", "sub\\..\\x"));

TEST_F(TempFolder, SavedTextReadsBackWithALineEnd) {
  ASSERT_TRUE(IOTools::CreateFolder(data, "replays/day1"));
  EXPECT_TRUE(IOTools::CreateFolder(data, "replays/day1"));  // already there
  ASSERT_TRUE(IOTools::SaveTextFile(data, "replays/day1/run.txt", "coins=12"));
  std::string text;
  ASSERT_TRUE(IOTools::ReadTextFile(data, "replays/day1/run.txt", text));
  EXPECT_EQ(text, "coins=12\n");
  ASSERT_TRUE(IOTools::SaveTextFile(data, "replays/day1/run.txt", ""));  // emptied, then the line end
  // A leading "./" is accepted, unlike "..".
  ASSERT_TRUE(IOTools::ReadTextFile(data, "./replays/day1/run.txt", text));
  EXPECT_EQ(text, "\n");
}

TEST_F(TempFolder, FailuresAreReportedNotHidden) {
  test::LogCapture log;
  std::string text = "stale";
  EXPECT_FALSE(IOTools::ReadTextFile(data, "missing.txt", text));
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(log.Count("File not exist: "), 1u);
  // Saving does not create missing parent folders; CreateFolder has to come first.
  EXPECT_FALSE(IOTools::SaveTextFile(data, "no/such/folder.txt", "x"));
  EXPECT_EQ(log.Count("Open/Create file ["), 1u);
  Write(data / "taken", "a file");
  EXPECT_FALSE(IOTools::CreateFolder(data, "taken"));
  EXPECT_FALSE(IOTools::ReadTextFile(data, "replays", text));  // a folder is not a text file
}

TEST_F(TempFolder, ResourcesLoadFromTheContentFolder) {
  test::LogCapture log;
  Write(root / "content/texts/hello.txt", "hello");
  Write(root / "content/texts/empty.txt", "");
  // Lies beside the content folder, so "../secret.txt" below names a real file and fails because
  // of its path.
  Write(root / "secret.txt", "outside");
  nw::Content content(root / "content", root / "content");
  std::string text;
  EXPECT_TRUE(IOTools::LoadTextFromFile(content, "texts/hello.txt", text));
  EXPECT_EQ(text, "hello");
  EXPECT_FALSE(IOTools::LoadTextFromFile(content, "texts/empty.txt", text));
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(log.Count("Possible empty file: texts/empty.txt"), 1u);
  EXPECT_FALSE(IOTools::LoadTextFromFile(content, "texts/none.txt", text));
  EXPECT_EQ(log.Count("Can't load file: texts/none.txt"), 1u);
  EXPECT_FALSE(IOTools::LoadTextFromFile(content, "../secret.txt", text));
  EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace nightwick

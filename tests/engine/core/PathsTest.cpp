/*
 * Checks which paths count as plain and relative: a single-dot step passes, while an empty path, a
 * leading slash or a parent step is refused.
 */
#include <gtest/gtest.h>

#include "nw/core/Paths.h"

TEST(Paths, OnlyPlainRelativePathsStayInsideTheirFolder) {
  struct Case {
    const char* path;
    bool plain;
  } cases[] = {{"scenes/Home", true},    {"atlases/heroes.png", true},
               {"a/./b", true},          {"", false},
               {"/etc/passwd", false},   {"../x", false},
               {"a/../../b", false},     {"a/..", false},
               {"//server/share", false}};
  for (const auto& c : cases) EXPECT_EQ(nw::IsPlainRelativePath(c.path), c.plain) << c.path;
  // The explicit length keeps the zero byte in view; a plain C string would end at "a" and pass.
  EXPECT_FALSE(nw::IsPlainRelativePath(std::string_view("a\0b", 3)));
}

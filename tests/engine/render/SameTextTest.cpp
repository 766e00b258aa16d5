#include "render/SameText.h"

#include <gtest/gtest.h>

#include <string>

// Every length up to past two words, each position changed on its own: a difference anywhere must
// count, in the word loads' overlap, between them and past them.
TEST(SameText, TellsEveryDifferenceAtEveryLength) {
  for (size_t n = 0; n <= 40; ++n) {
    std::string a;
    for (size_t i = 0; i < n; ++i) a += static_cast<char>('a' + i % 26);
    const std::string same = a;  // another buffer holding the same text
    EXPECT_TRUE(nw::SameText(a, same)) << n;
    for (size_t i = 0; i < n; ++i) {
      std::string other = a;
      other[i] = '#';
      EXPECT_FALSE(nw::SameText(a, other)) << "length " << n << ", at " << i;
      EXPECT_FALSE(nw::SameText(other, a)) << "length " << n << ", at " << i;
    }
    EXPECT_FALSE(nw::SameText(a, a + "a")) << "a longer text starting alike, " << n;
    EXPECT_FALSE(nw::SameText(a + "a", a)) << n;
  }
  // Inside a longer buffer: only the viewed bytes count.
  const std::string text = "_OutlineColor_OutlineSize";
  EXPECT_TRUE(nw::SameText(std::string_view(text).substr(0, 8), "_Outline"));
  EXPECT_TRUE(nw::SameText(std::string_view(text).substr(13), "_OutlineSize"));
  EXPECT_FALSE(nw::SameText(std::string_view(text).substr(0, 12), "_OutlineSize"));
}

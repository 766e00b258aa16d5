/*
 * Checks the Base64 codec against known pairs, a round trip of the 256 byte values, and malformed
 * texts that Decode must refuse with an error message.
 */
#include "data/Base64.h"

#include <gtest/gtest.h>

namespace nightwick {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

TEST(Base64, Rfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
    std::vector<uint8_t> back;
    ASSERT_TRUE(Base64::Decode(encoded, back)) << encoded;
    EXPECT_EQ(back, Bytes(plain));
  }
}

TEST(Base64, AllByteValuesRoundTrip) {
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> back;
  // 256 bytes are 85 groups of three and one left over, so the text also ends in "==" padding. The
  // two searches below prove that both symbols outside letters and digits were produced.
  const std::string text = Base64::Encode(all);
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  ASSERT_TRUE(Base64::Decode(text, back));
  EXPECT_EQ(back, all);
}

TEST(Base64, MalformedTextIsRefused) {
  // "Zh==" has the right shape, but 'h' is 33 (100001) and its low four bits, which no byte uses,
  // must be zero; 'g', 32, is the valid form. "Zm9=" fails likewise on two bits.
  for (const char* bad : {"Zg=", "Zg", "Z===", "====", "Zh==", "Zm9=", "Zg==Zg==", "Zm9v\n", "Zm 9", "Zm9-",
                          "Zm9_", "@@@@", "Zg=a"}) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(Base64::Decode(bad, out, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
}  // namespace nightwick

/*
 * Checks the codec that wraps a string, an integer or a float in a small binary stream, both by
 * exact bytes and by reading back. A string stream is a 17-byte header, a record byte, a four-byte
 * object id, a length, the UTF-8 text and one end byte. The refusal tests start from a good
 * stream, or build one from parts, and break it in one place. They expect a reason in the error
 * text and an output value left as it was.
 */
#include "data/NrbfCodec.h"

#include <gtest/gtest.h>

namespace nightwick {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Header() {
  return {0x00, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0};
}

// The caller supplies the length bytes itself, so it can state a length that does not match the
// text.
Bytes StringStream(Bytes lengthAndText, bool end = true) {
  Bytes b = Header();
  b.insert(b.end(), {0x06, 0x01, 0, 0, 0});
  b.insert(b.end(), lengthAndText.begin(), lengthAndText.end());
  if (end) b.push_back(0x0B);
  return b;
}

TEST(NrbfCodec, AbcIsTheDocumented27Bytes) {
  const Bytes expected = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00, 0x03, 0x61, 0x62, 0x63, 0x0B};
  EXPECT_EQ(NrbfCodec::WriteString("abc"), expected);
}

TEST(NrbfCodec, LengthIsSevenBitLowBitsFirst) {
  // 24 bytes surround an empty text: 17 of header, 5 of record start, 1 of length and 1 of end.
  EXPECT_EQ(NrbfCodec::WriteString("").size(), 24u);
  EXPECT_EQ(NrbfCodec::WriteString(std::string(127, 'x')).size(), 24u + 127);
  // 127 is the largest length that fits in one byte. For 128 the low seven bits are 0 and the high
  // bit says more follows, giving 0x80 0x01.
  const Bytes b128 = NrbfCodec::WriteString(std::string(128, 'x'));
  ASSERT_EQ(b128.size(), 25u + 128);
  EXPECT_EQ(b128[22], 0x80);
  EXPECT_EQ(b128[23], 0x01);
  const Bytes b300 = NrbfCodec::WriteString(std::string(300, 'x'));
  EXPECT_EQ(b300[22], 0xAC);  // 300 = 0b10'0101100
  EXPECT_EQ(b300[23], 0x02);
  // The count is of UTF-8 bytes, not characters.
  EXPECT_EQ(NrbfCodec::WriteString("\xE5\xA4\x9C")[22], 3);
}

TEST(NrbfCodec, TextsReadBackUnchanged) {
  // 20,000 needs three length bytes, and the last text holds a zero byte, so its size is passed
  // explicitly.
  for (const std::string& s :
       {std::string(), std::string("abc"), std::string(128, 'q'), std::string(20000, 'z'),
        std::string("h\xC3\xA9llo \xE5\xA4\x9C \xF0\x9F\x8C\x99"), std::string("a\0b", 3)}) {
    std::string back = "stale";
    std::string error;
    ASSERT_TRUE(NrbfCodec::ReadString(NrbfCodec::WriteString(s), back, &error)) << error;
    EXPECT_EQ(back, s);
  }
}

TEST(NrbfCodec, IllFormedUtf8IsReplacedSoTheStreamReadsBack) {
  std::string back;
  // 0xFF cannot occur in UTF-8, so the writer puts U+FFFD in its place. The literal is split
  // because b is a hex digit and would be taken into the escape.
  ASSERT_TRUE(NrbfCodec::ReadString(NrbfCodec::WriteString("a\xFF"
                                                           "b"),
                                    back));
  EXPECT_EQ(back,
            "a\xEF\xBF\xBD"
            "b");
}

struct BadStream {
  const char* label;
  Bytes bytes;
  // A part of the expected message, so the rest of the wording may change.
  const char* errorPart;
};

void PrintTo(const BadStream& c, std::ostream* os) {
  *os << c.label;
}

class DecodeError : public ::testing::TestWithParam<BadStream> {};

TEST_P(DecodeError, IsRefusedWithAReason) {
  std::string value = "untouched", error;
  EXPECT_FALSE(NrbfCodec::ReadString(GetParam().bytes, value, &error));
  EXPECT_EQ(value, "untouched");
  EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
}

// Takes the stream by value, as do the two helpers below, so kAbc itself stays intact.
Bytes With(Bytes b, size_t at, uint8_t v) {
  b[at] = v;
  return b;
}
Bytes Plus(Bytes b, std::initializer_list<uint8_t> more) {
  b.insert(b.end(), more);
  return b;
}
Bytes Cut(Bytes b, size_t n) {
  b.resize(n);
  return b;
}

// The offsets in the table refer to these 27 bytes: header 0 to 16, record type 17, object id 18
// to 21, length 22, text 23 to 25, end 26.
const Bytes kAbc = NrbfCodec::WriteString("abc");

// Some length cases need care. FF FF FF FF 07 is 2,147,483,647, the largest length accepted, and
// is refused because one text byte follows; 08 as the fifth byte goes beyond that limit. 83 00
// means 3 but uses two bytes where one would do. The cut at 23 removes the end byte, which would
// otherwise be read as the second length byte.
INSTANTIATE_TEST_SUITE_P(
    Streams, DecodeError,
    ::testing::Values(
        BadStream{"empty", {}, "too short"}, BadStream{"cut_header", Cut(kAbc, 10), "too short"},
        BadStream{"not_a_header", With(kAbc, 0, 0x06), "not a serialized stream"},
        BadStream{"other_header_version", With(kAbc, 9, 0x02), "header"},
        BadStream{"no_record", Header(), "missing string record"},
        BadStream{"integer_record", NrbfCodec::WriteInt32(5), "unexpected record type 0x08"},
        BadStream{"class_record", Plus(Header(), {0x05, 0x01, 0, 0, 0}), "unexpected record type 0x05"},
        BadStream{"other_object_id", With(kAbc, 18, 0x02), "object id"},
        BadStream{"length_past_end", StringStream({0x7F, 'a', 'b'}), "past the end"},
        BadStream{"huge_length_few_bytes", StringStream({0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'}), "past the end"},
        BadStream{"six_length_bytes", StringStream({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}), "over-long"},
        BadStream{"length_above_2_31", StringStream({0xFF, 0xFF, 0xFF, 0xFF, 0x08}), "over-long"},
        BadStream{"length_not_shortest", StringStream({0x83, 0x00, 'a', 'b', 'c'}), "over-long"},
        BadStream{"length_cut", Cut(StringStream({0x80}), 23), "past the end"},
        BadStream{"overlong_utf8", StringStream({0x02, 0xC0, 0xAF}), "UTF-8"},
        BadStream{"stray_byte", StringStream({0x01, 0xFF}), "UTF-8"},
        BadStream{"surrogate", StringStream({0x03, 0xED, 0xA0, 0x80}), "UTF-8"},
        BadStream{"cut_sequence", StringStream({0x02, 'a', 0xE5}), "UTF-8"},
        BadStream{"no_end_record", Cut(kAbc, 26), "missing end record"},
        BadStream{"other_end_record", With(kAbc, 26, 0x0C), "end record"},
        BadStream{"bytes_after_end", Plus(kAbc, {0x0B}), "after the end"}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(NrbfCodec, PrimitivesReadBackOnlyAsTheirOwnType) {
  int32_t i = 0;
  float f = 0;
  std::string s, error;
  ASSERT_TRUE(NrbfCodec::ReadInt32(NrbfCodec::WriteInt32(-123456789), i));
  EXPECT_EQ(i, -123456789);
  // The value is exactly representable as a float, so it can be compared without a tolerance.
  ASSERT_TRUE(NrbfCodec::ReadSingle(NrbfCodec::WriteSingle(-123456.125f), f));
  EXPECT_EQ(f, -123456.125f);
  EXPECT_FALSE(NrbfCodec::ReadInt32(NrbfCodec::WriteSingle(1.0f), i, &error));
  EXPECT_NE(error.find("another type"), std::string::npos);
  EXPECT_FALSE(NrbfCodec::ReadSingle(NrbfCodec::WriteString("1"), f));
  EXPECT_FALSE(NrbfCodec::ReadString(NrbfCodec::WriteSingle(1.0f), s));
  // The cut leaves 3 of the record's 6 bytes, so the number itself is incomplete.
  EXPECT_FALSE(NrbfCodec::ReadInt32(Cut(NrbfCodec::WriteInt32(1), 20), i, &error));
  EXPECT_EQ(NrbfCodec::WriteInt32(0).size(), 17u + 6 + 1);
}

}  // namespace
}  // namespace nightwick

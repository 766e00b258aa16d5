/*
 * Packs one text, 32-bit integer or 32-bit float into a small binary stream and reads it back. A
 * stream is a fixed header, one value record and an end marker, written and read in that order.
 * The readers accept this exact layout and nothing else; the first mismatch ends the read with
 * false and a reason, and the caller's value stays untouched. Any change to the layout therefore
 * has to be made on both the writing and the reading side.
 */
#include "data/NrbfCodec.h"

#include <bit>
#include <cstdio>

#include "data/Utf8.h"

namespace nightwick {

namespace {

void PutInt32(std::vector<uint8_t>& out, uint32_t v) {
  // Shifting puts the low byte first whatever the machine's own byte order: 0x01020304 is written
  // as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> Header() {
  std::vector<uint8_t> out;
  out.push_back(NrbfCodec::RECORD_HEADER);
  PutInt32(out, 1);            // root object id
  PutInt32(out, 0xFFFFFFFFu);  // header id -1
  PutInt32(out, 1);            // major version
  PutInt32(out, 0);            // minor version
  return out;
}

std::string Hex(uint8_t b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", b);
  return buf;
}

// A bounds-checked cursor over the input; every read reports running out instead of reading past it.
class Reader {
 public:
  // Only a view is kept, so the input bytes must outlive the reader.
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  size_t Left() const { return bytes_.size() - pos_; }
  bool Byte(uint8_t& b) {
    if (Left() < 1) return false;
    b = bytes_[pos_++];
    return true;
  }
  bool Int32(uint32_t& v) {
    // All four bytes are checked for before the first is taken, so a failed read moves neither the
    // position nor v.
    if (Left() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{bytes_[pos_++]} << (8 * i);
    return true;
  }
  // Does no check of its own: n must not exceed Left(), which ReadString tests beforehand. The
  // result points into the input and copies nothing.
  std::span<const uint8_t> Take(size_t n) {
    auto s = bytes_.subspan(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

bool Fail(std::string* error, std::string message) {
  // The reason is optional, so error may be null; returning false lets callers report and leave in
  // one statement.
  if (error) *error = std::move(message);
  return false;
}

bool ReadHeader(Reader& r, std::string* error) {
  // This single check covers the 1 + 4 * 4 = 17 bytes read below, which is why the results of
  // those reads are not tested.
  if (r.Left() < NrbfCodec::HEADER_SIZE) return Fail(error, "stream too short for its header");
  uint8_t type = 0;
  r.Byte(type);
  if (type != NrbfCodec::RECORD_HEADER)
    return Fail(error, "not a serialized stream (starts with " + Hex(type) + ")");
  uint32_t root = 0, headerId = 0, major = 0, minor = 0;
  r.Int32(root);
  r.Int32(headerId);
  r.Int32(major);
  r.Int32(minor);
  // These must stay equal to the constants that Header() writes, or the codec would refuse its own
  // output.
  if (root != 1 || headerId != 0xFFFFFFFFu || major != 1 || minor != 0)
    return Fail(error, "unexpected stream header values");
  return true;
}

bool ReadEnd(Reader& r, std::string* error) {
  uint8_t end = 0;
  if (!r.Byte(end)) return Fail(error, "missing end record");
  if (end != NrbfCodec::RECORD_END) return Fail(error, "expected the end record, found " + Hex(end));
  if (r.Left() != 0) return Fail(error, "bytes after the end record");
  return true;
}

// 7-bit length, low bits first, at most 5 bytes and at most 2^31 - 1, in its shortest form.
bool ReadLength(Reader& r, uint32_t& length, std::string* error) {
  length = 0;
  for (int i = 0; i < 5; ++i) {
    uint8_t b = 0;
    if (!r.Byte(b)) return Fail(error, "text length runs past the end");
    // The fifth byte supplies bits 28 to 30, so it can be at most 7. The same test refuses a
    // continuation bit here, which keeps a length from running on to a sixth byte.
    if (i == 4 && b > 0x07) return Fail(error, "over-long text length");
    // Each byte adds seven bits: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
    length |= uint32_t{b & 0x7Fu} << (7 * i);
    if ((b & 0x80) == 0) {
      // A closing zero byte adds nothing, so 85 00 would be a second spelling of 5, which
      // WriteString writes as 05.
      if (i > 0 && b == 0) return Fail(error, "over-long text length (not in shortest form)");
      return true;
    }
  }
  return Fail(error, "over-long text length");
}

bool ReadPrimitive(std::span<const uint8_t> bytes, uint8_t wanted, uint32_t& bits, std::string* error) {
  Reader r(bytes);
  if (!ReadHeader(r, error)) return false;
  uint8_t type = 0, primitive = 0;
  if (!r.Byte(type)) return Fail(error, "missing value record");
  if (type != NrbfCodec::RECORD_PRIMITIVE) return Fail(error, "unexpected record type " + Hex(type));
  if (!r.Byte(primitive)) return Fail(error, "missing primitive type");
  // Integers and floats share the same four-byte layout, so only this type byte keeps one from
  // being read as the other.
  if (primitive != wanted) return Fail(error, "value of another type (" + Hex(primitive) + ")");
  if (!r.Int32(bits)) return Fail(error, "value runs past the end");
  return ReadEnd(r, error);
}

std::vector<uint8_t> Primitive(uint8_t type, uint32_t bits) {
  auto out = Header();
  out.push_back(NrbfCodec::RECORD_PRIMITIVE);
  out.push_back(type);
  PutInt32(out, bits);
  out.push_back(NrbfCodec::RECORD_END);
  return out;
}

}  // namespace

std::vector<uint8_t> NrbfCodec::WriteString(std::string_view utf8) {
  // Cleaned before measuring, because the length written below must count the bytes that really
  // follow, not those passed in.
  const std::string text = Utf8::Sanitize(utf8);
  auto out = Header();
  out.push_back(RECORD_STRING);
  PutInt32(out, 1);  // object id
  uint64_t n = text.size();
  // The body runs at least once, so an empty text still gets its length byte, 00. A length of 300
  // leaves 44 with the continuation bit set (AC), then 2 (02).
  do {
    uint8_t b = n & 0x7F;
    n >>= 7;
    if (n) b |= 0x80;
    out.push_back(b);
  } while (n);
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(RECORD_END);
  return out;
}

std::vector<uint8_t> NrbfCodec::WriteInt32(int32_t value) {
  return Primitive(PRIMITIVE_INT32, static_cast<uint32_t>(value));
}

std::vector<uint8_t> NrbfCodec::WriteSingle(float value) {
  // The bit pattern is copied, not the number converted, so fractions survive: 1.5f is stored as
  // 0x3FC00000.
  return Primitive(PRIMITIVE_SINGLE, std::bit_cast<uint32_t>(value));
}

bool NrbfCodec::ReadString(std::span<const uint8_t> bytes, std::string& value, std::string* error) {
  Reader r(bytes);
  if (!ReadHeader(r, error)) return false;
  uint8_t type = 0;
  if (!r.Byte(type)) return Fail(error, "missing string record");
  if (type != RECORD_STRING) return Fail(error, "unexpected record type " + Hex(type) + " (expected a text)");
  uint32_t objectId = 0, length = 0;
  if (!r.Int32(objectId)) return Fail(error, "string record runs past the end");
  if (objectId != 1) return Fail(error, "unexpected object id");
  if (!ReadLength(r, length, error)) return false;
  // Checked against what is there before anything is allocated.
  if (length > r.Left()) return Fail(error, "text length runs past the end");
  auto raw = r.Take(length);
  std::string text(reinterpret_cast<const char*>(raw.data()), raw.size());
  if (!Utf8::IsValid(text)) return Fail(error, "text is not valid UTF-8");
  // The end record is checked before value is assigned, so a text followed by stray bytes is
  // refused without changing the caller's string.
  if (!ReadEnd(r, error)) return false;
  value = std::move(text);
  return true;
}

bool NrbfCodec::ReadInt32(std::span<const uint8_t> bytes, int32_t& value, std::string* error) {
  uint32_t bits = 0;
  if (!ReadPrimitive(bytes, PRIMITIVE_INT32, bits, error)) return false;
  // Undoes the cast in WriteInt32: 0xFFFFFFFF comes back as -1.
  value = static_cast<int32_t>(bits);
  return true;
}

bool NrbfCodec::ReadSingle(std::span<const uint8_t> bytes, float& value, std::string* error) {
  uint32_t bits = 0;
  if (!ReadPrimitive(bytes, PRIMITIVE_SINGLE, bits, error)) return false;
  value = std::bit_cast<float>(bits);
  return true;
}

}  // namespace nightwick

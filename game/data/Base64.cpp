/*
 * Converts bytes to padded Base64 text and back, three bytes to four characters at a time. Both
 * directions rest on one alphabet: Encode indexes it directly, and Decode uses a reverse table
 * built from it at compile time. Decode accepts only the exact text Encode would produce for the
 * same bytes.
 */
#include "data/Base64.h"

#include <array>

namespace nightwick {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  // Stops at 64 so the literal's closing null character is not mapped. Characters outside the
  // alphabet, '=' among them, keep -1, which Decode tests for.
  for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return t;
}
constexpr auto kTable = MakeTable();

bool Fail(std::string* error, const char* message) {
  if (error) *error = message;
  return false;
}
}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest == 1) {
    // A lone byte fills two characters: 0x4D gives indexes 19 and 16, so "TQ==".
    const uint32_t v = uint32_t{bytes[i]} << 16;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += "==";
  } else if (rest == 2) {
    const uint32_t v = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += '=';
  }
  return out;
}

bool Base64::Decode(std::string_view text, std::vector<uint8_t>& bytes, std::string* error) {
  // After a failure the vector can still hold bytes decoded before the error was found.
  bytes.clear();
  if (text.size() % 4 != 0) return Fail(error, "Base64 length is not a multiple of 4");
  bytes.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    // Padding counts only at the end of the last group. In "AB=C" pad stays 0, so the '=' reaches
    // the table and is refused.
    if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
    int v[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4 - pad; ++k) {
      v[k] = kTable[static_cast<uint8_t>(text[i + k])];
      if (v[k] < 0) return Fail(error, "character outside the Base64 alphabet");
    }
    const uint32_t n = uint32_t(v[0]) << 18 | uint32_t(v[1]) << 12 | uint32_t(v[2]) << 6 | uint32_t(v[3]);
    bytes.push_back(static_cast<uint8_t>(n >> 16));
    if (pad == 2) {
      // Only the top 8 of the 24 bits are data here. "TR==" gives 0x4D1000, whose low bits are not
      // zero, so it fails.
      if (n & 0xFFFF) return Fail(error, "non-zero bits after the Base64 data");
      break;
    }
    bytes.push_back(static_cast<uint8_t>(n >> 8));
    if (pad == 1) {
      if (n & 0xFF) return Fail(error, "non-zero bits after the Base64 data");
      break;
    }
    bytes.push_back(static_cast<uint8_t>(n));
  }
  return true;
}

}  // namespace nightwick

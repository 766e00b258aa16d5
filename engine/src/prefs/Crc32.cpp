/*
 * Computes CRC-32 a byte at a time from a 256-entry table built at compile time.
 */
#include "prefs/Crc32.h"

#include <array>

namespace nw::prefs {

namespace {
constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr auto kTable = MakeTable();
}  // namespace

uint32_t Crc32(std::string_view data, uint32_t crc) {
  // Undoing the previous call's final inversion lets a sum continue over several pieces.
  crc = ~crc;
  for (unsigned char b : data) crc = kTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace nw::prefs

#pragma once
// CRC-32 (IEEE 802.3, the zlib one) for detecting damaged preference files.
#include <cstdint>
#include <string_view>

namespace nw::prefs {

/// CRC-32 of `data`; pass a previous result as `crc` to continue over several pieces.
uint32_t Crc32(std::string_view data, uint32_t crc = 0);

}  // namespace nw::prefs

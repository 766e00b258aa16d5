#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding), as the saved blobs are stored.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nightwick {

/// Base64 text of bytes and back.
class Base64 {
 public:
  /// The padded Base64 text of the bytes.
  static std::string Encode(std::span<const uint8_t> bytes);
  /// Decodes padded Base64; false with a reason for a length not a multiple of 4, a character outside
  /// the alphabet, misplaced padding or non-zero unused bits.
  static bool Decode(std::string_view text, std::vector<uint8_t>& bytes, std::string* error = nullptr);
};

}  // namespace nightwick

#pragma once
// Strict UTF-8 checks for texts that cross the save format.
#include <string>
#include <string_view>

namespace nightwick {

/// UTF-8 validation (no overlong forms, no surrogates, nothing above U+10FFFF).
class Utf8 {
 public:
  /// Whether the bytes are well-formed UTF-8.
  static bool IsValid(std::string_view bytes);
  /// The text with every ill-formed sequence replaced by U+FFFD (unchanged when already valid).
  static std::string Sanitize(std::string_view bytes);
};

}  // namespace nightwick

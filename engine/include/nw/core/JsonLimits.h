#pragma once
// Limits for JSON that comes from outside (saves, imports, maps, content). The text is checked before it
// is parsed, so a hostile file is refused with the limit it breaks instead of exhausting memory or the
// stack: parsing is iterative, but copying, comparing and printing a parsed value recurse once per level.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nw {

/// How large, deep and long a JSON text may be.
struct JsonLimits {
  size_t maxBytes = 16u << 20;         ///< the whole text
  int32_t maxDepth = 64;               ///< arrays and objects inside each other
  size_t maxStringBytes = 1u << 20;    ///< one string (member names too), as written
  size_t maxValues = size_t{1} << 22;  ///< values of every kind, all levels together
  bool allowComments = false;          ///< "//" and "/* */" comments (content files)
};

/// Checks `text` against `limits` without building anything; false with the limit it breaks (for
/// example "nested deeper than 64 levels"). Text that is not JSON may pass: parsing finds that.
bool CheckJsonLimits(std::string_view text, const JsonLimits& limits, std::string* error = nullptr);

/// Checks the limits, then parses. False with the reason ("not JSON (...)" or the limit); `out` is only
/// replaced on success.
bool ParseJsonWithin(std::string_view text, const JsonLimits& limits, nlohmann::json& out,
                     std::string* error = nullptr);

}  // namespace nw

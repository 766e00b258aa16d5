#include "nw/core/JsonLimits.h"

namespace nw {

namespace {
bool Refuse(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}
}  // namespace

bool CheckJsonLimits(std::string_view text, const JsonLimits& limits, std::string* error) {
  if (text.size() > limits.maxBytes)
    return Refuse(error, "larger than " + std::to_string(limits.maxBytes) + " bytes");
  int32_t depth = 0;
  size_t values = 0;
  bool inString = false;
  size_t stringStart = 0;
  bool afterValueStart = false;  // inside a scalar that is already counted
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character cannot end the string
      } else if (c == '"') {
        inString = false;
        if (i - stringStart > limits.maxStringBytes)
          return Refuse(error,
                        "holds a text longer than " + std::to_string(limits.maxStringBytes) + " bytes");
      }
      continue;
    }
    if (limits.allowComments && c == '/' && i + 1 < text.size() &&
        (text[i + 1] == '/' || text[i + 1] == '*')) {
      const bool line = text[i + 1] == '/';
      const size_t end = line ? text.find('\n', i + 2) : text.find("*/", i + 2);
      if (end == std::string_view::npos) break;  // the rest is comment (or broken): nothing more counts
      i = line ? end : end + 1;
      afterValueStart = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        stringStart = i + 1;
        ++values;
        afterValueStart = false;
        break;
      case '[':
      case '{':
        if (++depth > limits.maxDepth)
          return Refuse(error, "nested deeper than " + std::to_string(limits.maxDepth) + " levels");
        ++values;
        afterValueStart = false;
        break;
      case ']':
      case '}':
        --depth;
        afterValueStart = false;
        break;
      case ',':
      case ':':
      case ' ':
      case '\t':
      case '\n':
      case '\r':
        afterValueStart = false;
        break;
      default:
        // A number, true, false or null: one value per run of such characters.
        if (!afterValueStart) ++values;
        afterValueStart = true;
        break;
    }
    if (values > limits.maxValues)
      return Refuse(error, "holds more than " + std::to_string(limits.maxValues) + " values");
  }
  // An unterminated string is the parser's to report; its length still counts.
  if (inString && text.size() - stringStart > limits.maxStringBytes)
    return Refuse(error, "holds a text longer than " + std::to_string(limits.maxStringBytes) + " bytes");
  return true;
}

bool ParseJsonWithin(std::string_view text, const JsonLimits& limits, nlohmann::json& out,
                     std::string* error) {
  if (!CheckJsonLimits(text, limits, error)) return false;
  try {
    out = nlohmann::json::parse(text, nullptr, true, limits.allowComments);
    return true;
  } catch (const nlohmann::json::exception& e) {
    // "[json.exception.parse_error.101] parse error at line 1, column 5: ..." without the prefix.
    std::string why = e.what();
    if (const size_t at = why.find("] "); at != std::string::npos) why.erase(0, at + 2);
    return Refuse(error, "not JSON (" + why + ")");
  }
}

}  // namespace nw

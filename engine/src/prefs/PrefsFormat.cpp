/*
 * Turns the preference map into a checked text file and back. EncodePrefs builds a JSON body and
 * puts a header with its length and CRC-32 in front; DecodePrefs checks the header, version,
 * length and checksum before it parses the JSON, then checks each entry. The text and float
 * helpers come in pairs, so what one writes the other reads back, including values JSON cannot
 * hold directly.
 */
#include "prefs/PrefsFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "nw/core/JsonLimits.h"
#include "prefs/Crc32.h"

namespace nw::prefs {

using Json = nlohmann::json;

namespace {

// Made from a literal, so data() ends in a null byte and can be printed with %s.
constexpr std::string_view kMagic = "NWPREFS";

// Takes the lead byte's payload bits, then adds six bits from each following byte. For C3 A9, n is
// 1 and cp starts as 3; 3 << 6 | 0x29 gives 0xE9, which is accepted. C0 80 gives 0, below 0x80,
// and is refused as overlong.
bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;  // cut off inside the sequence
    for (size_t k = 1; k <= n; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

// The JSON library throws when it dumps a string that is not UTF-8, so such bytes go out as hex:
// the single byte FF becomes {"hex": "ff"}. An object cannot be confused with an ordinary text,
// even one that looks like hex.
Json EncodeText(const std::string& s) {
  if (ValidUtf8(s)) return s;
  static const char* hex = "0123456789abcdef";
  std::string h;
  h.reserve(s.size() * 2);
  for (unsigned char c : s) {
    h += hex[c >> 4];
    h += hex[c & 15];
  }
  return Json{{"hex", h}};
}

bool DecodeText(const Json& j, std::string& out) {
  if (j.is_string()) {
    out = j.get<std::string>();
    return true;
  }
  if (!j.is_object() || j.size() != 1 || !j.contains("hex") || !j["hex"].is_string()) return false;
  const auto& h = j["hex"].get_ref<const std::string&>();
  // Each byte takes two digits, so an odd count means a digit is missing.
  if (h.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < h.size(); i += 2) {
    unsigned v = 0;
    auto [p, ec] = std::from_chars(h.data() + i, h.data() + i + 2, v, 16);
    // from_chars stops at the first character that is not a hex digit: "4g" parses as 4 but ends
    // one character early, so the end pointer has to be checked too.
    if (ec != std::errc() || p != h.data() + i + 2) return false;
    out += static_cast<char>(v);
  }
  return true;
}

Json EncodeFloat(float f) {
  // The JSON library would write NaN and the infinities as null and lose which one it was.
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  return static_cast<double>(f);  // a double prints every float exactly and parses back to it
}

bool DecodeFloat(const Json& j, float& out) {
  if (j.is_number()) {
    // The file writes floats exactly; a number beyond the float range was not written by us.
    const double d = j.get<double>();
    // Checked before the cast, because converting a double beyond the float range is undefined:
    // 1e39 is refused here.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
  }
  if (!j.is_string()) return false;
  const auto& s = j.get_ref<const std::string&>();
  if (s == "nan")
    out = std::numeric_limits<float>::quiet_NaN();
  else if (s == "inf")
    out = std::numeric_limits<float>::infinity();
  else if (s == "-inf")
    out = -std::numeric_limits<float>::infinity();
  else
    return false;
  return true;
}

}  // namespace

// The map is walked in key order, so equal maps give the same text.
std::string EncodePrefs(const Entries& entries) {
  Json list = Json::array();
  for (const auto& [key, value] : entries) {
    Json e = Json::array({EncodeText(key)});
    if (auto* i = std::get_if<int32_t>(&value)) {
      e.push_back("i");
      e.push_back(*i);
    } else if (auto* f = std::get_if<float>(&value)) {
      e.push_back("f");
      e.push_back(EncodeFloat(*f));
    } else {
      e.push_back("t");
      e.push_back(EncodeText(std::get<std::string>(value)));
    }
    list.push_back(std::move(e));
  }
  // Written compactly with UTF-8 left unescaped. The final newline is part of the body, so both
  // the length and the checksum cover it.
  const std::string body = Json{{"entries", std::move(list)}}.dump(-1, ' ', false) + "\n";
  // The longest header has a 20-digit size and fits: 7 + 1 + 1 + 1 + 20 + 1 + 8 + 1 is 40
  // characters, plus the null.
  char header[64];
  std::snprintf(header, sizeof header, "%s %d %zu %08x\n", kMagic.data(), kFormatVersion, body.size(),
                Crc32(body));
  return header + body;
}

// On failure `out` may already hold the entries before the bad one, so callers must use it only
// when this returns true.
bool DecodePrefs(std::string_view text, Entries& out, std::string& error) {
  out.clear();
  const size_t eol = text.find('\n');
  if (eol == std::string_view::npos || eol > 64) {
    error = text.empty() ? "the file is empty" : "no header line";
    return false;
  }
  const std::string header(text.substr(0, eol));
  const std::string_view body = text.substr(eol + 1);
  char magic[16] = {};
  int version = 0;
  unsigned long long size = 0;
  unsigned crc = 0;
  char extra = 0;
  // Exactly four matches are wanted: a fifth means %c found a character after the checksum. The
  // width in %15s leaves room for the null in magic.
  if (std::sscanf(header.c_str(), "%15s %d %llu %8x%c", magic, &version, &size, &crc, &extra) != 4 ||
      kMagic != magic) {
    error = "not a preference file (bad header)";
    return false;
  }
  if (version != kFormatVersion) {
    error = "unsupported format version " + std::to_string(version);
    return false;
  }
  // Comparing lengths before the checksum lets a cut-off file be reported as such instead of as a
  // mismatch.
  if (size != body.size()) {
    error = "expected " + std::to_string(size) + " bytes after the header, found " +
            std::to_string(body.size()) + " (truncated or extended)";
    return false;
  }
  if (Crc32(body) != crc) {
    error = "checksum mismatch";
    return false;
  }
  // The body is one object holding a list of three-item lists: nothing deeper, no text longer than the
  // file, no more values than the keys allow.
  JsonLimits limits;
  limits.maxBytes = PreferenceStore::kMaxFileBytes;
  limits.maxDepth = 4;  // {"entries": [[key, kind, {"hex": ...}]]}
  limits.maxStringBytes = PreferenceStore::kMaxFileBytes;
  // Two values are the outer object and its list. Each entry adds up to six: its own list, the
  // kind, and two each for a key and a value written as hex objects.
  limits.maxValues = 2 + PreferenceStore::kMaxEntries * 6;
  Json j;
  std::string why;
  if (!ParseJsonWithin(body, limits, j, &why)) {
    error = "the body is " + why;
    return false;
  }
  if (!j.is_object() || !j.contains("entries") || !j["entries"].is_array()) {
    error = "the body is not a list of entries";
    return false;
  }
  if (j["entries"].size() > PreferenceStore::kMaxEntries) {
    error = "more than " + std::to_string(PreferenceStore::kMaxEntries) + " keys";
    return false;
  }
  for (const Json& e : j["entries"]) {
    std::string key;
    if (!e.is_array() || e.size() != 3 || !DecodeText(e[0], key) || !e[1].is_string()) {
      error = "a malformed entry";
      return false;
    }
    if (key.size() > PreferenceStore::kMaxKeyBytes) {
      error = "a key longer than " + std::to_string(PreferenceStore::kMaxKeyBytes) + " bytes";
      return false;
    }
    const auto& kind = e[1].get_ref<const std::string&>();
    // An unsigned number beyond int64 would read as a negative one: it is out of range as it stands.
    const bool int32Value =
        e[2].is_number_unsigned()
            ? e[2].get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
            : e[2].is_number_integer() && e[2].get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                  e[2].get<int64_t>() <= std::numeric_limits<int32_t>::max();
    // The kind and the JSON type must agree: 3000000000 is above 2147483647 and 5.0 is not an
    // integer, so both are refused for "i".
    if (kind == "i" && int32Value) {
      // Assignment through the map means that the last entry wins if a key is repeated.
      out[key] = static_cast<int32_t>(e[2].get<int64_t>());
    } else if (float f = 0; kind == "f" && DecodeFloat(e[2], f)) {
      out[key] = f;
    } else if (std::string s; kind == "t" && DecodeText(e[2], s)) {
      out[key] = std::move(s);
    } else {
      error = "a malformed value for a key";
      return false;
    }
  }
  return true;
}

}  // namespace nw::prefs

/*
 * Breaks a locale name into language, script and region, and sorts it into the few languages the
 * engine tells apart. ParseLocale brings the case of each part to one form, which lets
 * ClassifyLocale compare with plain equality. An empty language is the sign of an unusable name.
 */
#include "nw/platform/Locale.h"

#include <cctype>
#include <vector>

namespace nw {

namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: passing a negative char to tolower is undefined.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
bool AllAlpha(std::string_view s) {
  for (char c : s)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  // The loop accepts an empty string, so that case is refused here.
  return !s.empty();
}
bool AllDigit(std::string_view s) {
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return !s.empty();
}
}  // namespace

// Takes both separators and any case: "ZH-hant_tw.UTF-8" gives zh, Hant and TW.
LocaleParts ParseLocale(std::string_view locale) {
  LocaleParts out;
  // Codeset and modifier say nothing about the language; of a list ("zh_CN:en") the first counts.
  if (auto cut = locale.find_first_of(".@:"); cut != std::string_view::npos) locale = locale.substr(0, cut);
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Runs one past the end to push the last part; the size is tested first, so no character is read
  // there.
  for (size_t i = 0; i <= locale.size(); ++i)
    if (i == locale.size() || locale[i] == '_' || locale[i] == '-') {
      parts.push_back(locale.substr(start, i - start));
      start = i + 1;
    }
  // The language must be two or three letters; otherwise all parts stay empty and ClassifyLocale
  // answers Unknown.
  if (parts.empty() || !AllAlpha(parts[0]) || parts[0].size() < 2 || parts[0].size() > 3) return out;
  const std::string lang = Lower(parts[0]);
  if (lang == "c" || lang == "posix") return out;
  out.language = lang;
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string_view p = parts[i];
    // A script counts only ahead of the region, and the first of each wins. Parts that fit neither
    // form are skipped.
    if (p.size() == 4 && AllAlpha(p) && out.script.empty() && out.region.empty()) {
      out.script = Lower(p);
      out.script[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out.script[0])));
    } else if (((p.size() == 2 && AllAlpha(p)) || (p.size() == 3 && AllDigit(p))) && out.region.empty()) {
      out.region = Lower(p);
      for (char& c : out.region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

SystemLanguage ClassifyLocale(std::string_view locale) {
  const LocaleParts p = ParseLocale(locale);
  if (p.language.empty()) return SystemLanguage::Unknown;
  if (p.language == "en") return SystemLanguage::English;
  if (p.language != "zh") return SystemLanguage::Other;
  // A script, when given, decides: zh-Hans-HK is Simplified even in Hong Kong.
  if (p.script == "Hans") return SystemLanguage::ChineseSimplified;
  if (p.script == "Hant") return SystemLanguage::ChineseTraditional;
  if (p.region == "CN" || p.region == "SG") return SystemLanguage::ChineseSimplified;
  if (p.region == "TW" || p.region == "HK" || p.region == "MO") return SystemLanguage::ChineseTraditional;
  // Chinese with neither a listed script nor a listed region, such as plain "zh".
  return SystemLanguage::Chinese;
}

const char* SystemLanguageName(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Unknown:
      return "Unknown";
    case SystemLanguage::English:
      return "English";
    case SystemLanguage::Chinese:
      return "Chinese";
    case SystemLanguage::ChineseSimplified:
      return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional:
      return "ChineseTraditional";
    case SystemLanguage::Other:
      return "Other";
  }
  // Reached for a value outside the enum.
  return "Unknown";
}

}  // namespace nw

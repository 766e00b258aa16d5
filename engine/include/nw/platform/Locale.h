#pragma once
// Reading a system locale text ("zh_TW.UTF-8", "zh-Hant-HK", "en-US") as the language the game cares
// about. Chinese is told apart by script first (Hans/Hant), then by region.
#include <string>
#include <string_view>

namespace nw {

/// The system language as far as the game's texts are concerned.
enum class SystemLanguage {
  Unknown,             ///< no locale, or "C" / "POSIX"
  English,             ///< any "en" locale
  Chinese,             ///< "zh" without a script or a region that decides it
  ChineseSimplified,   ///< zh-Hans, zh_CN, zh_SG
  ChineseTraditional,  ///< zh-Hant, zh_TW, zh_HK, zh_MO
  Other,               ///< any other language
};

/// A locale text split into its parts, lower-case language, title-case script, upper-case region.
struct LocaleParts {
  std::string language;  ///< "zh", "en"; empty for "C", "POSIX" or nothing
  std::string script;    ///< "Hans", "Hant" or empty
  std::string region;    ///< "CN", "TW" or empty
};

/// Parses "ll[_-]Script[_-]RR[.codeset][@modifier]"; unknown parts are ignored.
LocaleParts ParseLocale(std::string_view locale);

/// The language of a locale text.
SystemLanguage ClassifyLocale(std::string_view locale);

/// A short name for logs and tests ("ChineseSimplified").
const char* SystemLanguageName(SystemLanguage language);

/// Whether the game should show Simplified Chinese: plain or Simplified Chinese, not Traditional.
inline bool UsesSimplifiedChinese(SystemLanguage language) {
  return language == SystemLanguage::Chinese || language == SystemLanguage::ChineseSimplified;
}

}  // namespace nw

/*
 * Checks how locale texts turn into a SystemLanguage, first in the pure functions and then through
 * Platform. A table drives ClassifyLocale, and ParseLocale and UsesSimplifiedChinese get tests of
 * their own. The last tests build a Platform on a made-up environment, so the result depends on
 * the variables given and not on the machine running it.
 */
#include <gtest/gtest.h>

#include <map>

#include "nw/platform/Locale.h"
#include "nw/platform/Platform.h"

using nw::SystemLanguage;

namespace {

struct LocaleCase {
  const char* locale;
  SystemLanguage expected;
};

// Locale texts as the systems write them: glibc (ll_RR.codeset@modifier), BCP 47 (ll-Script-RR),
// SDL's language/country pairs, and odd casing.
const LocaleCase kCases[] = {
    {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
    {"zh_SG", SystemLanguage::ChineseSimplified},
    {"zh-Hans", SystemLanguage::ChineseSimplified},
    {"zh-Hans-HK", SystemLanguage::ChineseSimplified},  // the script wins over the region
    {"ZH_cn", SystemLanguage::ChineseSimplified},
    {"zh_CN.GB18030", SystemLanguage::ChineseSimplified},
    {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
    {"zh_HK", SystemLanguage::ChineseTraditional},
    {"zh_MO", SystemLanguage::ChineseTraditional},
    {"zh-Hant", SystemLanguage::ChineseTraditional},
    {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
    {"zh_TW.Big5@stroke", SystemLanguage::ChineseTraditional},
    {"zh", SystemLanguage::Chinese},
    {"zh_US", SystemLanguage::Chinese},
    {"zh:en_US", SystemLanguage::Chinese},
    {"en_US.UTF-8", SystemLanguage::English},
    {"en", SystemLanguage::English},
    {"en-GB", SystemLanguage::English},
    {"fr_FR@euro", SystemLanguage::Other},
    {"ja_JP", SystemLanguage::Other},
    {"yue_HK", SystemLanguage::Other},  // Cantonese is its own language code
    {"C", SystemLanguage::Unknown},
    {"C.UTF-8", SystemLanguage::Unknown},
    {"POSIX", SystemLanguage::Unknown},
    {"", SystemLanguage::Unknown},
    {"_CN", SystemLanguage::Unknown},
    {"1234", SystemLanguage::Unknown},
};

}  // namespace

TEST(Locale, ClassifiesTheTable) {
  // The names are compared instead of the enum values, so a failure prints readable words beside
  // the locale that caused it.
  for (const auto& c : kCases)
    EXPECT_EQ(nw::SystemLanguageName(nw::ClassifyLocale(c.locale)),
              std::string(nw::SystemLanguageName(c.expected)))
        << "locale '" << c.locale << "'";
}

TEST(Locale, SplitsIntoNormalisedParts) {
  // Each part arrives in the wrong casing and must come out in its own: language lower, script
  // capitalised, region upper. The codeset must not stick to the region.
  auto p = nw::ParseLocale("ZH-hant-tw.UTF-8");
  EXPECT_EQ(p.language, "zh");
  EXPECT_EQ(p.script, "Hant");
  EXPECT_EQ(p.region, "TW");
  // A region may be three digits. It must not be taken for a script just because it is the second
  // part.
  auto latin = nw::ParseLocale("es-419");
  EXPECT_EQ(latin.language, "es");
  EXPECT_EQ(latin.region, "419");
  EXPECT_TRUE(latin.script.empty());
}

TEST(Locale, OnlyPlainOrSimplifiedChineseUsesSimplifiedTexts) {
  EXPECT_TRUE(nw::UsesSimplifiedChinese(SystemLanguage::Chinese));
  EXPECT_TRUE(nw::UsesSimplifiedChinese(SystemLanguage::ChineseSimplified));
  EXPECT_FALSE(nw::UsesSimplifiedChinese(SystemLanguage::ChineseTraditional));
  EXPECT_FALSE(nw::UsesSimplifiedChinese(SystemLanguage::English));
}

namespace {
nw::PlatformConfig EnvOnly(std::map<std::string, std::string> env) {
  nw::PlatformConfig c;
  c.ignoreSdlLocales = true;
  // The map is captured by value because the config outlives the argument it was made from.
  c.getEnv = [env](const std::string& k) -> std::optional<std::string> {
    auto it = env.find(k);
    if (it == env.end()) return std::nullopt;
    // A variable set to nothing comes back as an empty string, not as nullopt, so the LC_ALL case
    // below really tests how Platform treats an empty value.
    return it->second;
  };
  return c;
}
}  // namespace

TEST(Locale, EnvironmentFollowsThePosixOrder) {
  EXPECT_EQ(nw::Platform(EnvOnly({{"LANG", "zh_TW.UTF-8"}})).Language(), SystemLanguage::ChineseTraditional);
  EXPECT_EQ(nw::Platform(EnvOnly({{"LANG", "en_US"}, {"LC_MESSAGES", "zh_CN"}})).Language(),
            SystemLanguage::ChineseSimplified);
  // With all three set, LC_ALL beats LC_MESSAGES, which beats LANG: fr_FR decides, giving Other.
  EXPECT_EQ(
      nw::Platform(EnvOnly({{"LANG", "en_US"}, {"LC_MESSAGES", "zh_CN"}, {"LC_ALL", "fr_FR"}})).Language(),
      SystemLanguage::Other);
  // An empty variable counts as unset.
  EXPECT_EQ(nw::Platform(EnvOnly({{"LANG", "zh_HK"}, {"LC_ALL", ""}})).Language(),
            SystemLanguage::ChineseTraditional);
  EXPECT_EQ(nw::Platform(EnvOnly({})).Language(), SystemLanguage::Unknown);
}

TEST(Locale, OverrideReplacesTheSystemLanguage) {
  auto cfg = EnvOnly({{"LANG", "en_US"}});
  // LANG still says en_US, so a Chinese result can only come from the override. The later call
  // replaces this one while the platform is running.
  cfg.locale = "zh_SG";
  nw::Platform p(cfg);
  EXPECT_EQ(p.LocaleText(), "zh_SG");
  EXPECT_EQ(p.Language(), SystemLanguage::ChineseSimplified);
  p.SetLocaleOverride("zh_MO");
  EXPECT_EQ(p.Language(), SystemLanguage::ChineseTraditional);
}

#pragma once
// The player's preferred language. The numbers are stored in the preference store and must stay.
#include <cstdint>
#include <span>

#include "nw/core/Fields.h"

namespace nightwick {

/// A preferred language; UNKNOWN means "follow the device".
enum class LanguageEnum : int32_t {
  UNKNOWN = 0,  ///< no preference
  CHINESE = 1,  ///< Simplified Chinese
  ENGLISH = 2,  ///< English
};

/// Name table of LanguageEnum for content files and the save tool.
inline std::span<const nw::EnumEntry<LanguageEnum>> EnumEntries(LanguageEnum) {
  static constexpr nw::EnumEntry<LanguageEnum> kNames[] = {{"UNKNOWN", LanguageEnum::UNKNOWN},
                                                           {"CHINESE", LanguageEnum::CHINESE},
                                                           {"ENGLISH", LanguageEnum::ENGLISH}};
  return kNames;
}

}  // namespace nightwick

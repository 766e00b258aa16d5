#pragma once
// The states of a screen's show/hide protocol, named in screen-state event names.
#include <cstdint>
#include <span>
#include <string>

#include "nw/core/Fields.h"

namespace nightwick {

/// A screen state; event names carry the member name, never the number.
enum class UIEventEnum : int32_t {
  NONE = 0,        ///< no state
  SHOW = 1,        ///< the screen starts showing
  SHOW_READY = 2,  ///< the screen has finished showing
  HIDE = 3,        ///< the screen starts hiding
  HIDE_READY = 4,  ///< the screen has finished hiding
};

/// Name table of UIEventEnum.
inline std::span<const nw::EnumEntry<UIEventEnum>> EnumEntries(UIEventEnum) {
  static constexpr nw::EnumEntry<UIEventEnum> kNames[] = {{"NONE", UIEventEnum::NONE},
                                                          {"SHOW", UIEventEnum::SHOW},
                                                          {"SHOW_READY", UIEventEnum::SHOW_READY},
                                                          {"HIDE", UIEventEnum::HIDE},
                                                          {"HIDE_READY", UIEventEnum::HIDE_READY}};
  return kNames;
}

/// The member name ("SHOW_READY"); the number as text outside the enum.
inline std::string UIEventName(UIEventEnum state) {
  for (const auto& e : EnumEntries(state))
    if (e.value == state) return std::string(e.name);
  return std::to_string(static_cast<int32_t>(state));
}

}  // namespace nightwick

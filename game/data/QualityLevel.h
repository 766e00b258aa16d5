#pragma once
// The graphics quality level chosen for the device.
#include <cstdint>
#include <span>

#include "nw/core/Fields.h"

namespace nightwick {

/// A quality level; UNKNOWN until one is set.
enum class QualityLevel : int32_t {
  UNKNOWN = 0,  ///< not set
  HIGH = 1,     ///< everything shown
  LOW = 2,      ///< costly objects switched off
};

/// Name table of QualityLevel for content files.
inline std::span<const nw::EnumEntry<QualityLevel>> EnumEntries(QualityLevel) {
  static constexpr nw::EnumEntry<QualityLevel> kNames[] = {
      {"UNKNOWN", QualityLevel::UNKNOWN}, {"HIGH", QualityLevel::HIGH}, {"LOW", QualityLevel::LOW}};
  return kNames;
}

/// Event names of the quality manager.
struct QualityEvents {
  /// Body: the new QualityLevel. (Its first word is "Events", unlike the other event names.)
  static constexpr const char* QUALITY_CHANGE = "Events.Quality.Change";
};

}  // namespace nightwick

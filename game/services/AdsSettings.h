#pragma once
// The advertising settings of content/config/ads.json: which provider serves the game ("auto": the ad
// network when a platform build bound its plugin and its unit ids are set, else our own house ads;
// "admob", "house" or "none" force one) and the network's ad unit ids. Ids are account settings and
// live only in that file.
#include <string>

#include "nw/core/Content.h"
#include "services/AdmobAds.h"

namespace nightwick {

/// Advertising settings; see the top of this file.
struct AdsSettings {
  static constexpr const char* CONFIG_PATH = "config/ads.json";
  /// An ad unit id: the publisher prefix and number, a slash and a 10-digit unit number.
  static constexpr size_t UNIT_ID_LENGTH = 38;
  static constexpr size_t UNIT_NUMBER_DIGITS = 10;

  enum class Provider { Auto, Admob, House, None };

  Provider provider = Provider::Auto;
  AdmobAds::UnitIds admob;  ///< empty texts: not configured

  /// Whether all three unit ids are set.
  bool AdmobConfigured() const;
  /// Whether `id` is a well-formed unit id.
  static bool IsUnitId(const std::string& id);

  /// Reads the settings from a parsed file; false with a reason naming `source` and the field when a
  /// value is of the wrong kind, unknown or malformed (`out` is then unchanged).
  static bool FromJson(const nw::Json& json, const std::string& source, AdsSettings& out, std::string* error);
  /// Reads CONFIG_PATH; a missing or wrong file gives the defaults (house ads) and the reason in `error`.
  static AdsSettings Load(nw::Content& content, std::string* error = nullptr);
};

}  // namespace nightwick

/*
 * Turns parsed JSON into advertising settings, checking each value it reads before accepting it.
 * Load reads the config file and passes it to FromJson, which looks the provider name up in a
 * table and tests each unit id with IsUnitId. When either step fails, Load returns the defaults.
 * AdmobConfigured then tells whether the accepted ids are enough for AdMob.
 */
#include "services/AdsSettings.h"

#include <cctype>

namespace nightwick {

namespace {
struct ProviderName {
  const char* name;
  AdsSettings::Provider value;
};
constexpr ProviderName kProviders[] = {{"auto", AdsSettings::Provider::Auto},
                                       {"admob", AdsSettings::Provider::Admob},
                                       {"house", AdsSettings::Provider::House},
                                       {"none", AdsSettings::Provider::None}};
}  // namespace

bool AdsSettings::IsUnitId(const std::string& id) {
  if (id.size() != UNIT_ID_LENGTH) return false;
  const size_t slash = id.find('/');
  // The first slash must stand at index 27, since 38 - 27 - 1 leaves the 10 digits of the unit
  // number.
  if (slash == std::string::npos || id.size() - slash - 1 != UNIT_NUMBER_DIGITS) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    // The cast keeps bytes above 127 from reaching isdigit and isalnum as negative values, which
    // would be undefined behaviour.
    const auto c = static_cast<unsigned char>(id[i]);
    // A second slash fails here, because everything after the first one has to be a digit.
    if (i > slash ? !std::isdigit(c) : (i != slash && !std::isalnum(c) && c != '-')) return false;
  }
  return true;
}

bool AdsSettings::AdmobConfigured() const {
  return !admob.ADS_BANNER_ID.empty() && !admob.ADS_INTERSTITIAL_ID.empty() && !admob.ADS_VIDEO_ID.empty();
}

bool AdsSettings::FromJson(const nw::Json& json, const std::string& source, AdsSettings& out,
                           std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = source + ": " + why;
    return false;
  };
  if (!json.is_object()) return fail("not an object");
  // Filled aside and moved to out at the end, so a bad id found after a good provider changes
  // nothing for the caller.
  AdsSettings s;
  if (auto it = json.find("provider"); it != json.end()) {
    if (!it->is_string()) return fail("\"provider\" is not a text");
    const std::string& name = it->get_ref<const std::string&>();
    bool known = false;
    for (const ProviderName& p : kProviders)
      if (name == p.name) {
        s.provider = p.value;
        known = true;
      }
    if (!known) return fail("\"provider\" must be auto, admob, house or none");
  }
  if (auto it = json.find("admob"); it != json.end()) {
    if (!it->is_object()) return fail("\"admob\" is not an object");
    const std::pair<const char*, std::string*> ids[] = {{"bannerId", &s.admob.ADS_BANNER_ID},
                                                        {"interstitialId", &s.admob.ADS_INTERSTITIAL_ID},
                                                        {"videoId", &s.admob.ADS_VIDEO_ID}};
    for (const auto& [name, field] : ids) {
      auto id = it->find(name);
      if (id == it->end()) continue;
      if (!id->is_string()) return fail(std::string("\"admob.") + name + "\" is not a text");
      const std::string& text = id->get_ref<const std::string&>();
      // An empty id is accepted here; AdmobConfigured then answers false.
      if (!text.empty() && !IsUnitId(text))
        return fail(std::string("\"admob.") + name + "\" must be empty or a " +
                    std::to_string(UNIT_ID_LENGTH) + "-character unit id ending in a slash and " +
                    std::to_string(UNIT_NUMBER_DIGITS) + " digits");
      *field = text;
    }
  }
  out = std::move(s);
  return true;
}

AdsSettings AdsSettings::Load(nw::Content& content, std::string* error) {
  AdsSettings settings;
  std::string readError;
  const nw::Json* json = content.ReadJson(CONFIG_PATH, &readError);
  if (!json) {
    if (error) *error = readError;
    return settings;
  }
  // The result can be ignored: on failure settings still holds the defaults and FromJson has
  // written the reason.
  FromJson(*json, CONFIG_PATH, settings, error);
  return settings;
}

}  // namespace nightwick

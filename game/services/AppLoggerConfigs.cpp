/*
 * Reads the analytics settings from JSON and builds event names that group scores by hundreds.
 * Load fetches the file and lets FromJson check it, returning the defaults when either step fails.
 * It does not install the result: Current and the key getters see new settings only after
 * Configure receives them.
 */
#include "services/AppLoggerConfigs.h"

namespace nightwick {

std::string AppLoggerConfigs::Events::ScoreEvent(int32_t score) {
  // Integer division puts scores 1200 to 1299 under the one name SCORE/12.
  return "SCORE/" + std::to_string(score / 100);
}

std::string AppLoggerConfigs::Items::FirstBlood(int32_t score) {
  return std::string(FIRST_BLOOD) + "/" + std::to_string(score / 100);
}

bool AppLoggerConfigs::FromJson(const nw::Json& json, const std::string& source, Settings& out,
                                std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = source + ": " + why;
    return false;
  };
  if (!json.is_object()) return fail("not an object");
  Settings s;
  // Each key carries its own required length, so one loop checks both the 32-digit and the
  // 24-digit keys.
  const std::tuple<const char*, size_t, std::string*> keys[] = {
      {"appKeyIOS", APP_KEY_LENGTH, &s.appKeyIOS},
      {"appKeyAndroid", APP_KEY_LENGTH, &s.appKeyAndroid},
      {"umengIOS", UMENG_KEY_LENGTH, &s.umengIOS},
      {"umengAndroid", UMENG_KEY_LENGTH, &s.umengAndroid}};
  for (const auto& [name, length, field] : keys) {
    auto it = json.find(name);
    if (it == json.end()) continue;
    if (!it->is_string()) return fail(std::string("\"") + name + "\" is not a text");
    const std::string& key = it->get_ref<const std::string&>();
    // Length and digits are tested together, so a key with one upper-case letter is refused like a
    // short one.
    bool hex = key.size() == length;
    for (char c : key) hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (!key.empty() && !hex)
      return fail(std::string("\"") + name + "\" must be empty or " + std::to_string(length) +
                  " lower-case hexadecimal digits");
    *field = key;
  }
  if (auto it = json.find("localSink"); it != json.end()) {
    if (!it->is_boolean()) return fail("\"localSink\" is not true or false");
    s.localSink = it->get<bool>();
  }
  out = std::move(s);
  return true;
}

AppLoggerConfigs::Settings AppLoggerConfigs::Load(nw::Content& content, std::string* error) {
  Settings settings;
  std::string readError;
  const nw::Json* json = content.ReadJson(CONFIG_PATH, &readError);
  if (!json) {
    if (error) *error = readError;
    return settings;
  }
  FromJson(*json, CONFIG_PATH, settings, error);
  return settings;
}

}  // namespace nightwick

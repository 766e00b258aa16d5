/*
 * Loads two fixed-length keys from the JSON settings file into a local copy and hands them over
 * together, so a failed load leaves the caller's keys untouched.
 */
#include "data/ScrambleKeys.h"

#include "nw/core/Content.h"

namespace nightwick {

bool ScrambleKeys::Load(nw::Content& content, ScrambleKeys& keys, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  std::string readError;
  const nw::Json* json = content.ReadJson(CONFIG_PATH, &readError);
  if (!json) return fail(readError);
  auto text = [&](const char* name, size_t length, std::string& out) {
    auto it = json->find(name);
    if (it == json->end() || !it->is_string())
      return fail(std::string(CONFIG_PATH) + ": no text \"" + name + "\"");
    std::string v = it->get<std::string>();
    // The length counts bytes, so a character outside ASCII uses up more than one of the expected
    // number.
    if (v.size() != length)
      return fail(std::string(CONFIG_PATH) + ": \"" + name + "\" must be " + std::to_string(length) +
                  " characters");
    out = std::move(v);
    return true;
  };
  ScrambleKeys k;
  if (!text("startupKey", STARTUP_KEY_LENGTH, k.startupKey) ||
      !text("debugKey", DEBUG_KEY_LENGTH, k.debugKey))
    return false;
  keys = std::move(k);
  return true;
}

}  // namespace nightwick

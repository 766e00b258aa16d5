// The analytics settings (content/config/analytics.json): any text as the file, read the way the game
// reads it at start-up. What is accepted holds only keys that are empty or lower-case hexadecimal of
// their length; a refusal names the file and gives the defaults (no keys, the local sink off).
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "nw/core/Content.h"
#include "nw/core/Log.h"
#include "services/AppLoggerConfigs.h"

namespace {
using nightwick::AppLoggerConfigs;

struct Sandbox {
  std::filesystem::path dir;
  Sandbox() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "nw-fuzz-analytics-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    std::filesystem::create_directories(dir / "config");
  }
  ~Sandbox() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

bool KeyOk(const std::string& key, size_t length) {
  if (key.empty()) return true;
  if (key.size() != length) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nw::Log::SetEnabled(false);
  static Sandbox box;
  std::ofstream(box.dir / AppLoggerConfigs::CONFIG_PATH, std::ios::binary | std::ios::trunc)
      << FuzzText(data, size);
  nw::Content content(box.dir, box.dir);
  std::string error;
  const AppLoggerConfigs::Settings s = AppLoggerConfigs::Load(content, &error);
  FuzzCheck(KeyOk(s.appKeyIOS, AppLoggerConfigs::APP_KEY_LENGTH) &&
                KeyOk(s.appKeyAndroid, AppLoggerConfigs::APP_KEY_LENGTH) &&
                KeyOk(s.umengIOS, AppLoggerConfigs::UMENG_KEY_LENGTH) &&
                KeyOk(s.umengAndroid, AppLoggerConfigs::UMENG_KEY_LENGTH),
            "accepted keys are empty or hexadecimal of their length");
  if (!error.empty()) {
    FuzzCheck(error.find("analytics.json") != std::string::npos, "a refusal names the file");
    FuzzCheck(s.appKeyIOS.empty() && s.appKeyAndroid.empty() && s.umengIOS.empty() &&
                  s.umengAndroid.empty() && !s.localSink,
              "a refused file gives the defaults");
  }
  return 0;
}

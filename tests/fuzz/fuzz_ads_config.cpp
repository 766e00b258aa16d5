// The advertising settings (content/config/ads.json): any text as the file, read the way the game reads
// it at start-up. What is accepted holds only well-formed unit ids; a refusal names the file and gives
// the defaults (our own house ads).
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "nw/core/Content.h"
#include "nw/core/Log.h"
#include "services/AdsSettings.h"

namespace {
using nightwick::AdsSettings;

struct Sandbox {
  std::filesystem::path dir;
  Sandbox() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "nw-fuzz-ads-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    std::filesystem::create_directories(dir / "config");
  }
  ~Sandbox() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

bool IdOk(const std::string& id) {
  return id.empty() || AdsSettings::IsUnitId(id);
}

bool Defaults(const AdsSettings& s) {
  return s.provider == AdsSettings::Provider::Auto && s.admob.ADS_BANNER_ID.empty() &&
         s.admob.ADS_INTERSTITIAL_ID.empty() && s.admob.ADS_VIDEO_ID.empty();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nw::Log::SetEnabled(false);
  static Sandbox box;
  std::ofstream(box.dir / AdsSettings::CONFIG_PATH, std::ios::binary | std::ios::trunc)
      << FuzzText(data, size);
  nw::Content content(box.dir, box.dir);
  std::string error;
  const AdsSettings settings = AdsSettings::Load(content, &error);
  FuzzCheck(IdOk(settings.admob.ADS_BANNER_ID) && IdOk(settings.admob.ADS_INTERSTITIAL_ID) &&
                IdOk(settings.admob.ADS_VIDEO_ID),
            "accepted unit ids are empty or well formed");
  FuzzCheck(settings.AdmobConfigured() ==
                (!settings.admob.ADS_BANNER_ID.empty() && !settings.admob.ADS_INTERSTITIAL_ID.empty() &&
                 !settings.admob.ADS_VIDEO_ID.empty()),
            "configured exactly when all three ids are set");
  if (!error.empty()) {
    FuzzCheck(error.find("ads.json") != std::string::npos, "a refusal names the file");
    FuzzCheck(Defaults(settings), "a refused file gives the defaults");
  }
  return 0;
}

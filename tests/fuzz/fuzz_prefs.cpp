// The preference file: any bytes as the whole file, and any bytes as the body of a file with a good
// header (so the checksum does not hide the body from the fuzzer). Whatever loads writes back the same.
#include <cstdio>
#include <string>

#include "FuzzTarget.h"
#include "nw/core/Log.h"
#include "prefs/Crc32.h"
#include "prefs/PrefsFormat.h"

namespace {
void DecodeAndRoundTrip(std::string_view text) {
  nw::prefs::Entries entries;
  std::string error;
  if (!nw::prefs::DecodePrefs(text, entries, error)) {
    FuzzCheck(!error.empty(), "a refusal says why");
    return;
  }
  const std::string written = nw::prefs::EncodePrefs(entries);
  nw::prefs::Entries back;
  FuzzCheck(nw::prefs::DecodePrefs(written, back, error), "what loaded writes a file that loads");
  FuzzCheck(nw::prefs::EncodePrefs(back) == written, "and loads the same");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nw::Log::SetEnabled(false);
  const std::string_view body = FuzzText(data, size);
  DecodeAndRoundTrip(body);
  char header[64];
  std::snprintf(header, sizeof header, "NWPREFS 1 %zu %08x\n", body.size(), nw::prefs::Crc32(body));
  DecodeAndRoundTrip(std::string(header) + std::string(body));
  return 0;
}

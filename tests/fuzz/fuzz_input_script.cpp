// Input scripts: any text loaded as a script; a refusal says why in printable text.
#include <string>

#include "FuzzTarget.h"
#include "nw/core/Log.h"
#include "nw/input/Input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nw::Log::SetEnabled(false);
  nw::Input input;
  std::string error;
  if (!input.LoadScriptText(FuzzText(data, size), &error, "fuzz.txt")) {
    FuzzCheck(!error.empty(), "a refused script says why");
    for (const char c : error)
      FuzzCheck(c >= 0x20 && c < 0x7f, "in printable text, whatever the script held");
  }
  return 0;
}

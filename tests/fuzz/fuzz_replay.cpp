// Recordings of runs: any bytes as a recording file. A recording that reads is within the limits, and
// writes and reads back the same; a refusal says why.
#include <string>

#include "FuzzTarget.h"
#include "services/Recording.h"

namespace {
using nightwick::Recording;

bool Same(const Recording& a, const Recording& b) {
  return a.gameVersion == b.gameVersion && a.contentHash == b.contentHash && a.seed == b.seed &&
         a.level == b.level && a.hero == b.hero && a.steps == b.steps && a.revives == b.revives &&
         a.checksums == b.checksums && a.metadata == b.metadata && a.final.Checksum() == b.final.Checksum() &&
         a.final.score == b.final.score;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto rec = Recording::Decode(FuzzText(data, size), "fuzz", error);
  if (!rec) {
    FuzzCheck(error.rfind("fuzz: ", 0) == 0 && error.size() > 6, "a refusal names the file and says why");
    return 0;
  }
  FuzzCheck(rec->steps.size() <= Recording::MAX_STEPS, "steps within the limit");
  FuzzCheck(rec->metadata.size() <= Recording::MAX_METADATA, "metadata within the limit");
  FuzzCheck(rec->revives.size() <= Recording::MAX_REVIVES, "revives within the limit");
  FuzzCheck(rec->checksums.size() == rec->steps.size() / Recording::CHECK_EVERY,
            "a checksum every few steps");
  const std::string again = rec->Encode();
  const auto back = Recording::Decode(again, "fuzz", error);
  FuzzCheck(back.has_value(), "a written recording reads");
  FuzzCheck(Same(*rec, *back), "the same recording");
  return 0;
}

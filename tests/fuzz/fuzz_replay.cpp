// Recordings of runs: any bytes as a recording file, as they come and with the file's check made to
// match. A recording that reads is within the limits, and writes and reads back the same; a refusal says
// why.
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

void Read(std::string_view bytes) {
  std::string error;
  const auto rec = Recording::Decode(bytes, "fuzz", error);
  if (!rec) {
    FuzzCheck(error.rfind("fuzz: ", 0) == 0 && error.size() > 6, "a refusal names the file and says why");
    return;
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
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = FuzzText(data, size);
  Read(bytes);
  // The file's own check refuses nearly every changed byte; with the check made to match, the reader
  // behind it meets the changed bytes too.
  if (size > 16) {
    std::string fixed(bytes.substr(0, size - 8));
    const uint64_t h = nightwick::Fnv1a64(fixed);
    for (int i = 0; i < 8; ++i) fixed.push_back(static_cast<char>(h >> (8 * i)));
    Read(fixed);
  }
  return 0;
}

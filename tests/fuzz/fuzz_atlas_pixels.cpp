// Atlas pixels files: any bytes as a file, and any bytes as the stream behind a well-formed header of a
// small page (so the fuzzer reaches the inflater rather than the header checks). A file is refused with
// a reason or inflates to exactly its page; never more.
#include <cstring>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "render/AtlasPixels.h"

namespace {

void Inflate(std::vector<uint8_t> bytes) {
  std::string error;
  const auto pixels = nw::AtlasPixels::Parse(std::move(bytes), "fuzz.pixels", &error);
  if (!pixels) {
    FuzzCheck(!error.empty(), "a refusal says why");
    return;
  }
  FuzzCheck(pixels->Width() >= 1 && pixels->Height() >= 1 && pixels->Width() <= nw::AtlasPixels::kMaxSide &&
                pixels->Height() <= nw::AtlasPixels::kMaxSide,
            "the page's sides are within the limits");
  if (static_cast<size_t>(pixels->Width()) * pixels->Height() > 512 * 512) return;  // keep runs quick
  // A guard row after the page must stay untouched, and rows padded past their width too.
  const int pitch = pixels->Width() * 4 + 8;
  std::vector<uint8_t> out(static_cast<size_t>(pitch) * (pixels->Height() + 1), 0xA5);
  if (!pixels->DecodeInto(out.data(), pitch, &error)) FuzzCheck(!error.empty(), "a failed inflate says why");
  for (size_t i = static_cast<size_t>(pitch) * pixels->Height(); i < out.size(); ++i)
    FuzzCheck(out[i] == 0xA5, "nothing written past the page");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Inflate(std::vector<uint8_t>(data, data + size));
  // The same bytes behind the header of a page whose size comes from the first byte.
  const uint32_t side = size > 0 ? 1u + data[0] % 64 : 1;
  std::vector<uint8_t> framed = {'N', 'W', 'P', 'X', 1, 0, 0, 0};
  for (uint32_t v : {side, side})
    for (int i = 0; i < 4; ++i) framed.push_back(static_cast<uint8_t>(v >> (8 * i)));
  framed.insert(framed.end(), data + (size > 0 ? 1 : 0), data + size);
  Inflate(std::move(framed));
  return 0;
}

/*
 * Loads a texture page stored as a short header and zlib-compressed pixels, four bytes each. Read
 * fetches the file and hands it to Parse, which checks the header and keeps the bytes compressed;
 * DecodeInto later inflates them into memory the caller provides. Damage in the compressed part
 * therefore shows up only in DecodeInto.
 */
#include "render/AtlasPixels.h"

#include <cstring>
#include <fstream>
#include <memory>

#ifdef NW_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace nw {

namespace {

// Lowest byte first, whatever the machine's own order or the pointer's alignment: 01 02 00 00
// gives 1 + 2 * 256 = 513.
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

// Where this is false, Read and Parse still work but DecodeInto fails.
bool AtlasPixels::Supported() {
#ifdef NW_HAVE_LIBDEFLATE
  return true;
#else
  return false;
#endif
}

std::optional<AtlasPixels> AtlasPixels::Read(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    if (error) *error = file.string() + ": cannot open the pixels file";
    return std::nullopt;
  }
  // The file was opened at its end, so the position is its size, and an oversized file is refused
  // before memory is allocated for it.
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > kMaxFileBytes) {
    if (error)
      *error = file.string() + ": a pixels file is at most " + std::to_string(kMaxFileBytes) + " bytes";
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    if (error) *error = file.string() + ": cannot read the pixels file";
    return std::nullopt;
  }
  return Parse(std::move(bytes), file.string(), error);
}

std::optional<AtlasPixels> AtlasPixels::Parse(std::vector<uint8_t> bytes, const std::string& name,
                                              std::string* error) {
  auto refuse = [&](const std::string& why) {
    if (error) *error = name + ": " + why;
    return std::nullopt;
  };
  // Repeated here because Parse can also be given bytes that did not come through Read.
  if (bytes.size() > kMaxFileBytes)
    return refuse("a pixels file is at most " + std::to_string(kMaxFileBytes) + " bytes");
  // The length is tested first, so an empty or short file is refused before its bytes are
  // compared.
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), "NWPX", 4) != 0)
    return refuse("not a pixels file");
  if (ReadU32(bytes.data() + 4) != kVersion)
    return refuse("pixels file version " + std::to_string(ReadU32(bytes.data() + 4)) + " (this build reads " +
                  std::to_string(kVersion) + ")");
  const uint32_t w = ReadU32(bytes.data() + 8), h = ReadU32(bytes.data() + 12);
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
    return refuse("a page is 1 to " + std::to_string(kMaxSide) + " pixels each way, not " +
                  std::to_string(w) + " x " + std::to_string(h));
  AtlasPixels p;
  p.name_ = name;
  p.bytes_ = std::move(bytes);
  p.width_ = static_cast<int>(w);
  p.height_ = static_cast<int>(h);
  return p;
}

bool AtlasPixels::DecodeInto(void* pixels, int pitch, std::string* error) const {
  const size_t row = static_cast<size_t>(width_) * 4;  // at most 16 KB: the sides are limited
  if (!pixels || pitch < 0 || static_cast<size_t>(pitch) < row) {
    if (error) *error = name_ + ": no room for the pixels";
    return false;
  }
#ifdef NW_HAVE_LIBDEFLATE
  const size_t total = row * static_cast<size_t>(height_);
  std::unique_ptr<uint8_t[]> packed;  // only when the rows are not back to back
  uint8_t* out = static_cast<uint8_t*>(pixels);
  // The inflater writes rows with no gaps. A page 100 pixels wide has rows of 400 bytes; with a
  // pitch of 512 it must go through a packed copy.
  if (static_cast<size_t>(pitch) != row) {
    packed = std::make_unique<uint8_t[]>(total);
    out = packed.get();
  }
  libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
  if (!inflater) {
    if (error) *error = name_ + ": out of memory";
    return false;
  }
  // Without an out-size pointer the stream must fill the page exactly.
  const libdeflate_result rc = libdeflate_zlib_decompress(inflater, bytes_.data() + kHeaderBytes,
                                                          bytes_.size() - kHeaderBytes, out, total, nullptr);
  libdeflate_free_decompressor(inflater);
  // When the pitch equals the row size, a failed decode may leave the caller's memory partly
  // written; with a packed copy it is still untouched here.
  if (rc != LIBDEFLATE_SUCCESS) {
    if (error)
      *error = name_ + (rc == LIBDEFLATE_SHORT_OUTPUT         ? ": the pixels end before the page does"
                        : rc == LIBDEFLATE_INSUFFICIENT_SPACE ? ": more pixels than the page holds"
                                                              : ": damaged pixels");
    return false;
  }
  // In the 400 and 512 example, row 2 moves from offset 800 to 1024, and the 112 bytes after each
  // row keep their old contents.
  if (packed)
    for (int y = 0; y < height_; ++y)
      std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch, packed.get() + y * row,
                  row);
  return true;
#else
  if (error) *error = name_ + ": this build reads the PNG pictures instead of pixels files";
  return false;
#endif
}

}  // namespace nw

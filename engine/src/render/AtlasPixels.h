#pragma once
// An atlas page's pixels as the art pipeline stores them beside its picture: "NWPX", then the format
// version, the width and the height (32-bit little-endian each), then the RGBA rows top to bottom,
// deflated as one zlib stream. Inflating that is some forty times faster than decoding the PNG
// (its filters are what is slow), and it goes straight into the texture's own memory.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nw {

class AtlasPixels {
 public:
  static constexpr uint32_t kVersion = 1;
  static constexpr int kMaxSide = 4096;               ///< pixels, either way
  static constexpr size_t kMaxFileBytes = 32u << 20;  ///< the deflated file
  static constexpr size_t kHeaderBytes = 16;

  /// Whether this build can inflate pixels files (the browser build reads the PNGs instead).
  static bool Supported();
  /// Reads and checks a pixels file's header; nullopt, with the file and the reason in `error`.
  static std::optional<AtlasPixels> Read(const std::filesystem::path& file, std::string* error);
  /// The same from bytes in memory; `name` is the file named in errors.
  static std::optional<AtlasPixels> Parse(std::vector<uint8_t> bytes, const std::string& name,
                                          std::string* error);

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Inflates the pixels into `pixels`, Height() rows `pitch` bytes apart (at least Width() * 4).
  /// False, with the reason in `error`, when the stream is damaged or does not fill the page exactly;
  /// `pixels` may then hold anything.
  bool DecodeInto(void* pixels, int pitch, std::string* error) const;

 private:
  AtlasPixels() = default;
  std::string name_;
  std::vector<uint8_t> bytes_;  // the whole file
  int width_ = 0;
  int height_ = 0;
};

}  // namespace nw

#pragma once
// Pixels read back from the screen: 24-bit RGB, rows from the top. Used by screenshots and tests.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace nw {

/// One RGB pixel, channels 0..255.
struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
  constexpr bool operator==(const Rgb8&) const = default;
};

struct Image {
  int width = 0;               ///< pixels
  int height = 0;              ///< pixels
  std::vector<uint8_t> bytes;  ///< RGB, 3 bytes a pixel, rows top to bottom, no padding

  /// Whether the image holds no pixels.
  bool Empty() const { return width <= 0 || height <= 0; }
  /// The pixel at (x, y) from the top-left; black outside the image.
  Rgb8 At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {bytes[i], bytes[i + 1], bytes[i + 2]};
  }
};

/// Writes `image` as a PNG file (overwriting). False, with a message in `error`, when it cannot.
bool SavePng(const Image& image, const std::filesystem::path& file, std::string* error = nullptr);

/// Reads a PNG (or any format SDL_image knows) into RGB pixels; an empty image when it cannot.
Image LoadImageRgb(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace nw

#pragma once
// A texture owned by the render module: atlas pages, rendered text, pictures made at run time.
// A texture must not outlive the Renderer that made it.
#include <cstdint>
#include <memory>

struct SDL_Texture;

namespace nw {

class Texture {
 public:
  /// Takes ownership of `native` (may be null: an empty texture that draws nothing).
  Texture(SDL_Texture* native, int width, int height);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Width in texture pixels.
  int Width() const { return width_; }
  /// Height in texture pixels.
  int Height() const { return height_; }
  /// The SDL texture (for the render module's drawing code).
  SDL_Texture* Native() const { return native_; }

  /// Where SDL's software renderer keeps this texture's pixels, so the render module can copy the
  /// visible part of a scaled or mirrored sprite itself; null on other renderers.
  const void* SoftwarePixels() const { return pixels_; }
  int SoftwarePitch() const { return pitch_; }
  /// The SDL pixel format of SoftwarePixels().
  uint32_t SoftwareFormat() const { return format_; }
  void SetSoftwarePixels(const void* pixels, int pitch, uint32_t format) {
    pixels_ = pixels;
    pitch_ = pitch;
    format_ = format;
  }

 private:
  SDL_Texture* native_;
  int width_;
  int height_;
  const void* pixels_ = nullptr;
  int pitch_ = 0;
  uint32_t format_ = 0;
};

}  // namespace nw

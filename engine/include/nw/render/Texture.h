#pragma once
// A texture owned by the render module: atlas pages, rendered text, pictures made at run time.
// A texture must not outlive the Renderer that made it.
#include <cstdint>
#include <functional>
#include <memory>

struct SDL_Texture;

namespace nw {

class Texture {
 public:
  /// Takes ownership of `native` (may be null: an empty texture that draws nothing).
  Texture(SDL_Texture* native, int width, int height);
  /// Fills the texture (SetNative, SetSoftwarePixels) once, the first time it is drawn.
  using Filler = std::function<void(Texture&)>;
  /// A texture whose pixels come when it is first drawn (or its pixels are read): atlas pages that
  /// most runs never show.
  Texture(int width, int height, Filler fill);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Width in texture pixels.
  int Width() const { return width_; }
  /// Height in texture pixels.
  int Height() const { return height_; }
  /// The SDL texture (for the render module's drawing code).
  SDL_Texture* Native() const {
    Fill();
    return native_;
  }
  /// Whether the pixels are there (a texture filled when first drawn has not been drawn yet).
  bool Filled() const { return !fill_; }

  /// Where SDL's software renderer keeps this texture's pixels, so the render module can copy the
  /// visible part of a scaled or mirrored sprite itself; null on other renderers.
  const void* SoftwarePixels() const {
    Fill();
    return pixels_;
  }
  int SoftwarePitch() const {
    Fill();
    return pitch_;
  }
  /// The SDL pixel format of SoftwarePixels().
  uint32_t SoftwareFormat() const {
    Fill();
    return format_;
  }
  void SetSoftwarePixels(const void* pixels, int pitch, uint32_t format) {
    pixels_ = pixels;
    pitch_ = pitch;
    format_ = format;
  }
  /// Takes ownership of `native` in place of the one it had (filling a texture made empty).
  void SetNative(SDL_Texture* native);
  /// Lets the pixels go, and the SDL texture with them, until the texture is drawn again and `fill`
  /// fills it anew.
  void Release(Filler fill);

 private:
  void Fill() const {
    if (fill_) RunFill();
  }
  void RunFill() const;

  mutable Filler fill_;  // until the first draw of a texture filled then
  SDL_Texture* native_;
  int width_;
  int height_;
  const void* pixels_ = nullptr;
  int pitch_ = 0;
  uint32_t format_ = 0;
};

}  // namespace nw

#pragma once
// A texture owned by the render module: atlas pages, rendered text, pictures made at run time.
// A texture must not outlive the Renderer that made it.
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

 private:
  SDL_Texture* native_;
  int width_;
  int height_;
};

}  // namespace nw

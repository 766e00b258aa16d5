#include "nw/render/Texture.h"

#include <SDL.h>

namespace nw {

Texture::Texture(SDL_Texture* native, int width, int height)
    : native_(native), width_(width), height_(height) {}

Texture::~Texture() {
  if (native_) SDL_DestroyTexture(native_);
}

}  // namespace nw

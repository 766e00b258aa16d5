/*
 * Holds an SDL texture handed over at construction or set later, with a filler that runs at most
 * once until Release drops the pixels and stores another.
 */
#include "nw/render/Texture.h"

#include <SDL.h>

#include <utility>

namespace nw {

Texture::Texture(SDL_Texture* native, int width, int height)
    : native_(native), width_(width), height_(height) {}

Texture::Texture(int width, int height, Filler fill)
    : fill_(std::move(fill)), native_(nullptr), width_(width), height_(height) {}

void Texture::RunFill() const {
  // Emptied before the call, so a filler stored during it survives.
  const Filler fill = std::move(fill_);
  fill_ = nullptr;  // once, whatever it manages
  fill(const_cast<Texture&>(*this));
}

void Texture::SetNative(SDL_Texture* native) {
  // Setting the handle already held must not destroy it.
  if (native_ && native_ != native) SDL_DestroyTexture(native_);
  native_ = native;
}

void Texture::Release(Filler fill) {
  SetNative(nullptr);
  SetSoftwarePixels(nullptr, 0, 0);
  fill_ = std::move(fill);
}

Texture::~Texture() {
  if (native_) SDL_DestroyTexture(native_);
}

}  // namespace nw

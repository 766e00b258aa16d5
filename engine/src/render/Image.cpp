/*
 * Writes tightly packed RGB pixels to a PNG and loads picture files into that same layout, going
 * through temporary SDL surfaces. On failure the reason goes into error when the caller gave one,
 * and loading returns an Image with no pixels.
 */
#include "nw/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace nw {

bool SavePng(const Image& image, const std::filesystem::path& file, std::string* error) {
  if (image.Empty() || image.bytes.size() < static_cast<size_t>(image.width) * image.height * 3) {
    if (error) *error = "no pixels to save";
    return false;
  }
  // The surface borrows the image's bytes without copying them, so the size check above has to
  // come first, and freeing the surface leaves them alone.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.bytes.data()), image.width, image.height,
                                         24, image.width * 3, SDL_PIXELFORMAT_RGB24);
  if (!s) {
    if (error) *error = SDL_GetError();
    return false;
  }
  const int rc = IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    if (error) *error = file.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

Image LoadImageRgb(const std::filesystem::path& file, std::string* error) {
  Image out;
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    if (error) *error = file.string() + ": " + IMG_GetError();
    return out;
  }
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (!rgb) {
    if (error) *error = SDL_GetError();
    return out;
  }
  out.width = rgb->w;
  out.height = rgb->h;
  out.bytes.resize(static_cast<size_t>(rgb->w) * rgb->h * 3);
  SDL_LockSurface(rgb);
  // SDL may pad its rows, so they are copied one at a time, stepping by pitch: 5 pixels take 15
  // bytes here but typically 16 in the surface.
  for (int y = 0; y < rgb->h; ++y)
    std::memcpy(out.bytes.data() + static_cast<size_t>(y) * rgb->w * 3,
                static_cast<const uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch,
                static_cast<size_t>(rgb->w) * 3);
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  return out;
}

}  // namespace nw

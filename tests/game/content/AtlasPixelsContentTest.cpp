// The built atlases' pixels files hold exactly their pictures' pixels: the game reads the pixels files
// and the tools, the browser build and the contact sheets the PNGs, so the two must never differ.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "nw/core/Content.h"
#include "render/AtlasPixels.h"

namespace fs = std::filesystem;

namespace {

// Without the environment variable the path is relative to the working directory, so the test then
// has to be started from the folder that holds assets.
fs::path AtlasDir() {
  return fs::path(std::getenv("NW_ASSET_DIR") ? std::getenv("NW_ASSET_DIR") : "assets") / "atlases";
}

TEST(AtlasPixelsContent, EveryPixelsFileHoldsItsPicturesPixels) {
  int checked = 0;
  for (const auto& e : fs::directory_iterator(AtlasDir())) {
    if (e.path().extension() != ".json" || e.path().filename() == "index.json") continue;
    SCOPED_TRACE(e.path().filename().string());
    std::ifstream in(e.path());
    std::stringstream ss;
    ss << in.rdbuf();
    // Parsing does not throw here: broken text gives a value that is no object, and the next line
    // reports it.
    const nw::Json j = nw::Json::parse(ss.str(), nullptr, false);
    ASSERT_TRUE(j.is_object() && j.contains("pixels") && j["pixels"].is_string());
    std::string error;
    const auto pixels = nw::AtlasPixels::Read(AtlasDir() / j["pixels"].get<std::string>(), &error);
    ASSERT_TRUE(pixels) << error;
    std::vector<uint8_t> rows(static_cast<size_t>(pixels->Width()) * pixels->Height() * 4);
    ASSERT_TRUE(pixels->DecodeInto(rows.data(), pixels->Width() * 4, &error)) << error;

    SDL_Surface* loaded = IMG_Load((AtlasDir() / j["texture"].get<std::string>()).string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 means the bytes lie in memory as R, G, B, A on any host, which is what a byte
    // comparison needs.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, pixels->Width());
    EXPECT_EQ(rgba->h, pixels->Height());
    bool same = rgba->w == pixels->Width() && rgba->h == pixels->Height();
    // Rows are compared one at a time because a surface's pitch may include padding, while the
    // decoded rows are packed. Differing sizes skip the loop, which would otherwise read outside a
    // buffer.
    for (int y = 0; same && y < rgba->h; ++y)
      same = std::memcmp(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                         rows.data() + static_cast<size_t>(y) * rgba->w * 4,
                         static_cast<size_t>(rgba->w) * 4) == 0;
    SDL_FreeSurface(rgba);
    EXPECT_TRUE(same) << "the pixels file and the picture differ";
    ++checked;
  }
  // Keeps an empty or half-built folder from passing.
  EXPECT_GE(checked, 6);
}

}  // namespace

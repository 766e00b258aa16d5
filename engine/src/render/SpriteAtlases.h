#pragma once
// The loaded atlases: their textures and every sprite by name. Sprites never move once loaded, so
// pointers handed out stay valid for the renderer's life.
#include <array>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "nw/render/Sprite.h"
#include "nw/render/Texture.h"
#include "render/AtlasPixels.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace nw {

class SpriteAtlases {
 public:
  using Json = nlohmann::json;

  SpriteAtlases() = default;
  /// Where textures are made; `software`: SDL's software renderer, whose textures keep their pixels
  /// where the render module may read them.
  void SetRenderer(SDL_Renderer* renderer, bool software) {
    renderer_ = renderer;
    software_ = software;
  }
  ~SpriteAtlases();
  SpriteAtlases(const SpriteAtlases&) = delete;
  SpriteAtlases& operator=(const SpriteAtlases&) = delete;

  /// Loads one atlas description; false, with the reason in `error`, when nothing could be loaded.
  /// Single bad sprites are skipped and reported through `warnings`. A page marked "loadWhenDrawn"
  /// inflates its pixels the first time one of its sprites is drawn (most runs never show it); one
  /// also marked "releasedWithScene" lets them go again when a scene ends (ReleaseScenePages).
  bool Load(const std::filesystem::path& jsonFile, std::string& error, std::vector<std::string>& warnings);
  /// The sprite of that name, or nullptr.
  const Sprite* Find(std::string_view name) const;
  std::vector<std::string> Names() const;
  size_t Count() const { return byName_.size(); }
  /// A picture file as a texture (cached by path), or nullptr with `error`.
  const Texture* LoadTexture(const std::filesystem::path& file, std::string* error);
  /// Starts reading these atlas descriptions and their pixels files (or decoding their pictures where
  /// there are none) side by side on worker threads, for the Load calls that follow to take; started
  /// before the window opens, the work overlaps it.
  void StartDecoding(std::vector<std::filesystem::path> jsonFiles);
  /// A white copy of `texture` keeping its alpha (for outlines), made on first use; nullptr if the
  /// texture was not loaded from a file.
  const Texture* Silhouette(const Texture& texture);
  /// Whether `texture` is one of these atlases' pages or silhouettes (pictures that never change).
  bool Owns(const Texture* texture) const;
  /// Lets go of the pixels of the pages marked "releasedWithScene" (a scene ended: the menus' pages);
  /// the ones drawn again load again at their next first draw.
  void ReleaseScenePages();

 private:
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Page {
    std::filesystem::path file;
    std::unique_ptr<Texture> texture;
    std::unique_ptr<Texture> silhouette;
    Texture::Filler refill;  // a page released with its scene: what loads it again
  };
  /// A texture of `surface`'s pixels, readable by the render module on the software renderer.
  std::unique_ptr<Texture> MakeTexture(SDL_Surface* surface);
  /// Gives `texture` a pixels file's page, inflated straight into the texture where the renderer
  /// keeps its pixels in memory (no decoded copy on the side); false with `error`.
  bool FillTexture(Texture& texture, const AtlasPixels& pixels, std::string* error);
  /// The page of an atlas whose description names a pixels file: from that file (inflated now, or
  /// when the page is first drawn if `whenDrawn`, and again after each scene change if `withScene`),
  /// or from `picture` when the file cannot be read (with the reason in `warnings`).
  const Texture* LoadPage(const std::filesystem::path& picture, const std::filesystem::path& pixelsFile,
                          bool whenDrawn, bool withScene, std::vector<std::string>& warnings,
                          std::string* error);

  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;
  std::vector<std::unique_ptr<Page>> pages_;
  /// One atlas read ahead by StartDecoding.
  struct Ahead {
    std::filesystem::path jsonFile;
    nlohmann::json json;  // the description, parsed
    bool read = false;    // json holds it (until Load takes it)
    std::filesystem::path picture;
    SDL_Surface* surface = nullptr;  // decoded, until LoadTexture takes it
    std::filesystem::path pixelsFile;
    std::optional<AtlasPixels> pixels;  // read and checked, until LoadPage takes it
    std::string pixelsError;            // why it could not be read
  };
  /// Find's look-up in the full table, remembering what it finds in `slot` (out of Find's path).
  [[gnu::noinline]] const Sprite* Remember(std::string_view name, const Sprite*& slot) const;
  /// Waits for the workers of StartDecoding (once).
  void FinishDecoding();
  std::vector<Ahead> ahead_;
  std::vector<std::thread> workers_;
  std::deque<Sprite> sprites_;
  std::unordered_map<std::string, const Sprite*, StringHash, std::equal_to<>> byName_;
  // Sprites found lately, in slots picked by a cheap hash of the name: animators look the same few
  // frames up at every key. Sprites are never replaced or removed, so a slot never goes stale.
  mutable std::array<const Sprite*, 256> recent_{};
};

}  // namespace nw

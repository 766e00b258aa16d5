/*
 * Loads atlas descriptions and their pictures into textures, and registers the sprites they define
 * by name. StartDecoding may read and decode files ahead on worker threads into ahead_; the
 * loading methods join those workers before they take anything from it, and read from disk
 * whatever is not there. Textures are made on the calling thread, not by the workers, and kept in
 * pages_ under the picture's path, so atlases naming the same picture share one. Load checks a
 * description, gets its page and fills sprites_ and byName_, which Find searches behind a small
 * table of recent hits.
 */
#include "render/SpriteAtlases.h"
#include "nw/core/Log.h"
#include "nw/core/Paths.h"
#include "render/SameText.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

namespace nw {

namespace fs = std::filesystem;
using Json = SpriteAtlases::Json;

namespace {

/// The pixels file an atlas description names beside itself, or an empty path; malformed names are
/// left for Load to report.
fs::path PixelsFile(const Json& j, const fs::path& jsonFile) {
  if (!j.is_object() || !j.contains("pixels") || !j["pixels"].is_string()) return {};
  const std::string name = j["pixels"].get<std::string>();
  // A refused name gives the same empty path as a missing one. Load tells the two apart by
  // checking whether the key is there; the workers simply go on to the picture.
  return IsPlainRelativePath(name) ? jsonFile.parent_path() / name : fs::path();
}

// The array must have exactly n entries. On failure `out` may be partly written, as with [1, 2,
// "x"], so callers drop the sprite instead of using it.
bool ReadNumbers(const Json& j, size_t n, float* out) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

}  // namespace

// The surface stays the caller's to free. If the streaming texture cannot be made or filled, the
// plain way below is tried, and the result then has no software pixels.
std::unique_ptr<Texture> SpriteAtlases::MakeTexture(SDL_Surface* surface) {
  const Uint32 format = surface->format->format;
  if (software_ && (format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_ARGB8888)) {
    // The format SDL would pick for this surface anyway; streaming so the pixels can be read back
    // (the software renderer hands out its own copy, nothing is duplicated).
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (t && SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) == 0) {
      auto texture = std::make_unique<Texture>(t, surface->w, surface->h);
      void* pixels = nullptr;
      int pitch = 0;
      // The lock is only there to learn the address, which is kept after the unlock. That relies
      // on the software renderer's texture memory staying in place, hence the test of software_
      // above. If the lock fails, the texture can still be drawn through SDL.
      if (SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
        SDL_UnlockTexture(t);
        texture->SetSoftwarePixels(pixels, pitch, format);
      }
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      return texture;
    }
    if (t) SDL_DestroyTexture(t);
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return std::make_unique<Texture>(t, surface->w, surface->h);
}

// The given texture is changed only once the pixels have been decoded; on failure the new SDL
// texture is destroyed and the given one is left as it was.
bool SpriteAtlases::FillTexture(Texture& texture, const AtlasPixels& pixels, std::string* error) {
  // The file's byte order, which is also the format SDL_image gives an RGBA PNG.
  constexpr Uint32 format = SDL_PIXELFORMAT_RGBA32;
  const int w = pixels.Width(), h = pixels.Height();
  SDL_Texture* t = SDL_CreateTexture(
      renderer_, format, software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) {
    if (error) *error = std::string("cannot make a texture (") + SDL_GetError() + ")";
    return false;
  }
  bool ok = false;
  if (software_) {
    // The software renderer's texture is plain memory: the pixels inflate into it, and the render
    // module reads them there.
    void* memory = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &memory, &pitch) == 0) {
      ok = pixels.DecodeInto(memory, pitch, error);
      SDL_UnlockTexture(t);
      if (ok) texture.SetSoftwarePixels(memory, pitch, format);
    } else if (error) {
      *error = std::string("cannot write the texture (") + SDL_GetError() + ")";
    }
  } else {
    // A static texture cannot be locked, so the whole page is inflated into a temporary buffer
    // first, four bytes a pixel: 16 MB for a page of 2048 by 2048.
    std::vector<uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    ok = pixels.DecodeInto(rows.data(), w * 4, error);
    if (ok && SDL_UpdateTexture(t, nullptr, rows.data(), w * 4) != 0) {
      ok = false;
      if (error) *error = std::string("cannot fill the texture (") + SDL_GetError() + ")";
    }
  }
  if (!ok) {
    SDL_DestroyTexture(t);
    return false;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  texture.SetNative(t);
  return true;
}

SpriteAtlases::~SpriteAtlases() {
  // The workers write into ahead_ through `this`, so they must have ended before its surfaces are
  // freed. Surfaces already taken by LoadTexture are null here.
  FinishDecoding();
  for (auto& a : ahead_) SDL_FreeSurface(a.surface);
}

// All entries are in ahead_ before the first worker starts, and its size does not change until the
// workers are joined, because they hold references into it.
void SpriteAtlases::StartDecoding(std::vector<fs::path> jsonFiles) {
  FinishDecoding();
  ahead_.clear();
  for (auto& f : jsonFiles) {
    ahead_.emplace_back();
    ahead_.back().jsonFile = std::move(f);
  }
  if (ahead_.empty()) return;
  IMG_Init(IMG_INIT_PNG);  // once here, so the workers only decode
#ifdef __EMSCRIPTEN__
  return;  // a browser build has no threads: each picture decodes when it is loaded
#endif
  // hardware_concurrency may return 0, which becomes one thread; eight cores and three files give
  // three threads. The early return for an empty list also keeps the clamp's upper bound from
  // falling below its lower one.
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, ahead_.size());
  // Shared ownership, because the workers go on counting after this function has returned.
  auto next = std::make_shared<std::atomic<size_t>>(0);
  for (size_t t = 0; t < threads; ++t)
    workers_.emplace_back([this, next] {
      // Each index is handed to exactly one worker, so the entries need no lock.
      for (size_t i = (*next)++; i < ahead_.size(); i = (*next)++) {
        Ahead& a = ahead_[i];
        std::ifstream in(a.jsonFile, std::ios::binary);
        if (!in) continue;  // Load reports it
        std::stringstream ss;
        ss << in.rdbuf();
        // Parsing without exceptions gives a discarded value for bad JSON; an exception leaving a
        // worker would end the program. The entry still counts as read, and Load rejects the
        // value.
        a.json = Json::parse(ss.str(), nullptr, false);
        a.read = true;
        // Anything odd is left for Load to report.
        const Json& j = a.json;
        if (AtlasPixels::Supported()) {
          a.pixelsFile = PixelsFile(j, a.jsonFile);
          if (!a.pixelsFile.empty()) {
            a.pixels = AtlasPixels::Read(a.pixelsFile, &a.pixelsError);
            // With the pixels read, the picture is not needed. If reading them failed, the picture
            // is decoded after all, ready for LoadPage to fall back on, and pixelsError keeps the
            // reason for its warning.
            if (a.pixels) continue;
          }
        }
        if (j.is_object() && j.contains("texture") && j["texture"].is_string() &&
            IsPlainRelativePath(j["texture"].get<std::string>())) {
          a.picture = a.jsonFile.parent_path() / j["texture"].get<std::string>();
          // A failed decode leaves the surface null. LoadTexture then tries the file again on its
          // own thread, where IMG_GetError can give the reason, as SDL keeps errors per thread.
          a.surface = IMG_Load(a.picture.string().c_str());
        }
      }
    });
}

// May be called at any time: without workers it does nothing. Joining also makes what the workers
// wrote visible to the caller, so it must come before any reading of ahead_.
void SpriteAtlases::FinishDecoding() {
  for (auto& w : workers_) w.join();
  workers_.clear();
}

const Texture* SpriteAtlases::LoadTexture(const fs::path& file, std::string* error) {
  // Workers do not touch pages_, so a page already loaded is returned without waiting for them.
  // Paths are compared as written, so two spellings of one file make two pages.
  for (auto& p : pages_)
    if (p->file == file) return p->texture.get();
  FinishDecoding();
  SDL_Surface* surface = nullptr;
  for (auto& a : ahead_)
    if (a.surface && a.picture == file) {
      // Taking the surface leaves null behind, so the destructor does not free it a second time.
      std::swap(surface, a.surface);
      break;
    }
  if (!surface) surface = IMG_Load(file.string().c_str());
  if (!surface) {
    if (error) *error = file.string() + ": cannot read the picture (" + IMG_GetError() + ")";
    return nullptr;
  }
  std::unique_ptr<Texture> texture = MakeTexture(surface);
  SDL_FreeSurface(surface);
  if (!texture) {
    if (error) *error = file.string() + ": cannot make a texture (" + SDL_GetError() + ")";
    return nullptr;
  }
  auto page = std::make_unique<Page>();
  page->file = file;
  page->texture = std::move(texture);
  pages_.push_back(std::move(page));
  return pages_.back()->texture.get();
}

// The page is filed under the picture's path, not the pixels file's: Silhouette reads that
// picture, and the fallback to LoadTexture uses the same key. For a page already loaded, whenDrawn
// and withScene have no effect; the first load decided them.
const Texture* SpriteAtlases::LoadPage(const fs::path& picture, const fs::path& pixelsFile, bool whenDrawn,
                                       bool withScene, std::vector<std::string>& warnings,
                                       std::string* error) {
  for (auto& p : pages_)
    if (p->file == picture) return p->texture.get();
  FinishDecoding();
  std::optional<AtlasPixels> pixels;
  std::string why;
  bool readAhead = false;
  for (auto& a : ahead_)
    if (a.pixelsFile == pixelsFile && (a.pixels || !a.pixelsError.empty())) {
      pixels = std::move(a.pixels);
      // An optional that was moved from still counts as full; without the reset a later search
      // would take the emptied entry for a good one.
      a.pixels.reset();
      why = std::move(a.pixelsError);
      a.pixelsError.clear();
      readAhead = true;
      break;
    }
  if (!readAhead) pixels = AtlasPixels::Read(pixelsFile, &why);
  std::unique_ptr<Texture> texture;
  Texture::Filler refill;
  if (pixels && whenDrawn) {
    // Only the file's few deflated bytes are kept until then.
    auto kept = std::make_shared<AtlasPixels>(std::move(*pixels));
    // The bytes are shared because the filler is copied: the texture gets one and the page may
    // keep another. It also holds `this`, so it must not run once this object is gone. A failure
    // at that point is only logged, as the fallback to the picture below covers loading alone.
    refill = [this, kept, picture](Texture& t) {
      std::string failed;
      if (FillTexture(t, *kept, &failed))
        Log::Info("Renderer: atlas page {0} loaded on its first draw", picture.filename().string());
      else
        Log::Error("Renderer: {0}", failed);
    };
    texture = std::make_unique<Texture>(kept->Width(), kept->Height(), refill);
  } else if (pixels) {
    // The size comes from the pixels file, and FillTexture supplies the SDL texture at once. If
    // that fails, dropping the texture leads to the fallback below.
    texture = std::make_unique<Texture>(nullptr, pixels->Width(), pixels->Height());
    if (!FillTexture(*texture, *pixels, &why)) texture.reset();
  }
  pixels.reset();  // the file's bytes are not needed once inflated
  if (!texture) {
    warnings.push_back(why + "; reading " + picture.filename().string() + " instead");
    // A page loaded this way has no refill, so it is loaded at once whatever whenDrawn says, and
    // ReleaseScenePages passes it over.
    return LoadTexture(picture, error);
  }
  auto page = std::make_unique<Page>();
  page->file = picture;
  page->texture = std::move(texture);
  if (withScene) page->refill = std::move(refill);
  pages_.push_back(std::move(page));
  return pages_.back()->texture.get();
}

// Only pages loaded with both whenDrawn and withScene have a refill. The Texture object itself
// remains, so the sprites' pointers to it stay good, and it is given the filler again to load from
// the kept bytes.
void SpriteAtlases::ReleaseScenePages() {
  for (auto& p : pages_)
    if (p->refill && p->texture->Filled()) p->texture->Release(p->refill);
}

// Made on the first request and then kept with the page. The picture is read from its file again,
// so this works for a page not yet filled as well. A failure is not remembered: the next call
// tries again. A texture that is no page's own gives nullptr.
const Texture* SpriteAtlases::Silhouette(const Texture& texture) {
  for (auto& p : pages_) {
    if (p->texture.get() != &texture) continue;
    if (p->silhouette) return p->silhouette.get();
    SDL_Surface* loaded = IMG_Load(p->file.string().c_str());
    if (!loaded) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
      auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
      // Colour becomes white and alpha stays: (200, 40, 10, 128) turns into (255, 255, 255, 128).
      // In SDL_PIXELFORMAT_RGBA32 alpha is the fourth byte on every platform.
      for (int x = 0; x < s->w; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
    }
    SDL_UnlockSurface(s);
    p->silhouette = MakeTexture(s);
    SDL_FreeSurface(s);
    return p->silhouette.get();
  }
  return nullptr;
}

bool SpriteAtlases::Owns(const Texture* texture) const {
  for (const auto& p : pages_)
    if (p->texture.get() == texture || p->silhouette.get() == texture) return true;
  return false;
}

// Faults of the atlas as a whole return false with `error` set, before any sprite is added. Faults
// of a single sprite only add a warning and skip that sprite, and the result is still true.
bool SpriteAtlases::Load(const fs::path& jsonFile, std::string& error, std::vector<std::string>& warnings) {
  FinishDecoding();
  Json j;
  bool read = false;
  for (auto& a : ahead_)
    if (a.read && a.jsonFile == jsonFile) {
      j = std::move(a.json);
      read = true;
      // The JSON has been moved out, so a second Load of the same file must read it from disk.
      a.read = false;
      break;
    }
  if (!read) {
    std::ifstream in(jsonFile, std::ios::binary);
    if (!in) {
      error = jsonFile.string() + ": cannot open the atlas";
      return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    j = Json::parse(ss.str(), nullptr, false);
  }
  if (j.is_discarded() || !j.is_object()) {
    error = jsonFile.string() + ": not a valid atlas (bad JSON)";
    return false;
  }
  // Required even where "pixels" is given, since the picture's path names the page and the picture
  // is its fallback.
  if (!j.contains("texture") || !j["texture"].is_string() ||
      !IsPlainRelativePath(j["texture"].get<std::string>())) {
    error = jsonFile.string() + ": \"texture\" must name a picture beside the atlas";
    return false;
  }
  if (!j.contains("sprites") || !j["sprites"].is_object()) {
    error = jsonFile.string() + ": \"sprites\" must be an object of sprites by name";
    return false;
  }
  // Used where neither the atlas nor the sprite gives its own value; the sprite's goes before the
  // atlas's.
  float atlasPpu = 48;
  if (j.contains("pixelsPerUnit")) {
    if (!j["pixelsPerUnit"].is_number() || j["pixelsPerUnit"].get<float>() <= 0) {
      error = jsonFile.string() + ": \"pixelsPerUnit\" must be a positive number";
      return false;
    }
    atlasPpu = j["pixelsPerUnit"].get<float>();
  }
  // Checked whether or not AtlasPixels is supported, so a malformed description fails in every
  // build.
  if (j.contains("pixels") && PixelsFile(j, jsonFile).empty()) {
    error = jsonFile.string() + ": \"pixels\" must name a pixels file beside the atlas";
    return false;
  }
  for (const char* flag : {"loadWhenDrawn", "releasedWithScene"})
    if (j.contains(flag) && !j[flag].is_boolean()) {
      error = jsonFile.string() + ": \"" + flag + "\" must be true or false";
      return false;
    }
  const bool whenDrawn = j.value("loadWhenDrawn", false);
  // Without "loadWhenDrawn" there is no filler to load the page again, so "releasedWithScene"
  // alone does nothing.
  const bool withScene = whenDrawn && j.value("releasedWithScene", false);
  const fs::path picture = jsonFile.parent_path() / j["texture"].get<std::string>();
  const Texture* texture =
      j.contains("pixels") && AtlasPixels::Supported()
          ? LoadPage(picture, PixelsFile(j, jsonFile), whenDrawn, withScene, warnings, &error)
          : LoadTexture(picture, &error);
  if (!texture) {
    error = jsonFile.string() + ": " + error;
    return false;
  }
  const std::string where = jsonFile.filename().string();
  for (const auto& [name, def] : j["sprites"].items()) {
    auto bad = [&, &sprite = name](const std::string& why) {
      warnings.push_back(where + ": sprite '" + sprite + "': " + why);
    };
    if (!def.is_object()) {
      bad("expected an object");
      continue;
    }
    Sprite s;
    s.name = name;
    s.texture = texture;
    s.pixelsPerUnit = atlasPpu;
    float r[4];
    if (!def.contains("rect") || !ReadNumbers(def["rect"], 4, r)) {
      bad("\"rect\" must be [x, y, w, h]");
      continue;
    }
    // Touching the edge is allowed: in a texture 64 wide, x 48 with w 16 passes and w 17 does not.
    // The size is known even for a page that is not filled until drawn.
    if (r[2] <= 0 || r[3] <= 0 || r[0] < 0 || r[1] < 0 || r[0] + r[2] > texture->Width() ||
        r[1] + r[3] > texture->Height()) {
      bad("\"rect\" lies outside the texture");
      continue;
    }
    s.rect = {r[0], r[1], r[2], r[3]};
    // A missing optional field keeps its default, but a malformed one drops the whole sprite.
    if (def.contains("pivot")) {
      float p[2];
      if (!ReadNumbers(def["pivot"], 2, p)) {
        bad("\"pivot\" must be [x, y]");
        continue;
      }
      s.pivot = {p[0], p[1]};
    }
    if (def.contains("pixelsPerUnit")) {
      if (!def["pixelsPerUnit"].is_number() || def["pixelsPerUnit"].get<float>() <= 0) {
        bad("\"pixelsPerUnit\" must be a positive number");
        continue;
      }
      s.pixelsPerUnit = def["pixelsPerUnit"].get<float>();
    }
    if (def.contains("border")) {
      float b[4];
      if (!ReadNumbers(def["border"], 4, b)) {
        bad("\"border\" must be [left, top, right, bottom]");
        continue;
      }
      s.border = {b[0], b[1], b[2], b[3]};
    }
    // Loading an atlas a second time therefore adds nothing and warns for each of its otherwise
    // valid sprites.
    if (byName_.count(name)) {
      bad("the name is already used by another atlas; the first one is kept");
      continue;
    }
    sprites_.push_back(std::move(s));
    // byName_ and recent_ hold addresses of elements, so sprites_ must be a container whose
    // push_back leaves the existing ones in place. The key is the JSON's name, as the sprite's own
    // went with the move.
    byName_.emplace(name, &sprites_.back());
  }
  return true;
}

// The hash only chooses a slot of recent_ and the full comparison decides, so names sharing a slot
// cost a search of byName_, not a wrong sprite. Though const, this writes recent_, so two threads
// must not call it at the same time.
const Sprite* SpriteAtlases::Find(std::string_view name) const {
  if (name.empty()) {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
  }
  // A cheap hash of the name's first and last eight bytes (frames of one animation differ in both).
  const size_t n = name.size();
  uint64_t head = 0, tail = 0;
  if (n >= 8) {
    std::memcpy(&head, name.data(), 8);
    std::memcpy(&tail, name.data() + n - 8, 8);
  } else {
    // A short name fits whole into head: "ab" gives 0x6162, with tail left at 0.
    for (size_t i = 0; i < n; ++i) head = head << 8 | static_cast<unsigned char>(name[i]);
  }
  const uint64_t mixed =
      ((head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ n) * 0x9E3779B97F4A7C15ull;
  // The top byte is taken because multiplying carries the influence of the low bits upwards. It
  // has 256 values, so slots beyond the first 256 would stay unused.
  const size_t slot = static_cast<size_t>(mixed >> 56) % recent_.size();
  const Sprite*& recent = recent_[slot];
  if (recent && SameText(recent->name, name)) return recent;
  return Remember(name, recent);
}

// An unknown name leaves the slot as it was and is not remembered, so it is searched for on each
// call and is found once an atlas defining it has been loaded.
const Sprite* SpriteAtlases::Remember(std::string_view name, const Sprite*& slot) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  slot = it->second;
  return slot;
}

std::vector<std::string> SpriteAtlases::Names() const {
  std::vector<std::string> out;
  out.reserve(byName_.size());
  for (const auto& [name, s] : byName_) out.push_back(name);
  // Makes the result independent of the order in which byName_ is walked.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace nw

#include "nw/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "nw/core/Log.h"
#include "nw/render/Camera.h"
#include "nw/render/SpriteRenderer.h"
#include "render/SameText.h"
#include "render/SpriteAtlases.h"
#include "render/WorldPass.h"

namespace nw {

namespace fs = std::filesystem;

namespace {

bool IsSoftware(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(r, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

// Whether `r` draws through an OpenGL that the CPU rasterises (Mesa's llvmpipe, softpipe, swrast).
// The atlas descriptions in `folder`, in name order. index.json (written by the art pipeline) lists
// the atlases; it is not an atlas itself.
std::vector<fs::path> AtlasFiles(const fs::path& folder, std::error_code* error = nullptr) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json" && it->path().filename() != "index.json")
      files.push_back(it->path());
  if (error) *error = ec;
  std::sort(files.begin(), files.end());
  return files;
}

bool OnSoftwareRasteriser(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!name) return false;
  const std::string_view n(reinterpret_cast<const char*>(name));
  return n.find("llvmpipe") != n.npos || n.find("softpipe") != n.npos || n.find("swrast") != n.npos ||
         n.find("Software Rasterizer") != n.npos;
}

}  // namespace

Renderer::Renderer(Engine& engine, RendererConfig config) : engine_(engine), config_(std::move(config)) {
  atlases_ = std::make_unique<SpriteAtlases>();
  world_ = std::make_unique<WorldPass>();
  // The atlas pictures decode on worker threads while the window opens.
  if (config_.loadAtlases) atlases_->StartDecoding(AtlasFiles(engine_.GetContent().AssetDir() / "atlases"));
  windowedSize_ = {static_cast<float>(config_.windowWidth), static_cast<float>(config_.windowHeight)};
  if (config_.window) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error("Renderer: cannot start video ({0})", SDL_GetError());
    } else {
      videoInit_ = true;
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
      Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
      if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 config_.windowWidth, config_.windowHeight, flags);
      if (!window_) Log::Error("Renderer: cannot open a window ({0})", SDL_GetError());
      fullscreen_ = window_ && config_.fullscreen;
      if (window_) {
        // The application icon, when the build made one.
        if (auto icon = engine_.GetContent().AssetFile("icon.png")) {
          if (SDL_Surface* pic = IMG_Load(icon->string().c_str())) {
            SDL_SetWindowIcon(window_, pic);
            SDL_FreeSurface(pic);
          }
        }
        const Uint32 rflags = SDL_RENDERER_TARGETTEXTURE | (config_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        SDL_Renderer* shown = nullptr;
        if (config_.driver != RenderDriver::Software) {
          shown = SDL_CreateRenderer(window_, -1, rflags);
          if (shown && config_.driver == RenderDriver::Auto && OnSoftwareRasteriser(shown)) {
            // OpenGL drawn by the CPU costs far more than SDL's own software renderer.
            Log::Info("Renderer: OpenGL here is a software rasteriser; drawing with SDL's software renderer");
            SDL_DestroyRenderer(shown);
            shown = nullptr;
          }
        }
        if (!shown) shown = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!shown) Log::Error("Renderer: cannot create a renderer ({0})", SDL_GetError());
        if (shown && IsSoftware(shown)) {
          // The frame is drawn into a surface over the pixels it is shown from, as offscreen (PlaceFrame).
          presenter_ = shown;
          PlaceFrame();
          if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
          if (!renderer_)
            Log::Error("Renderer: cannot create the window's drawing surface ({0})", SDL_GetError());
          SDL_RenderSetLogicalSize(presenter_, config_.screenWidth, config_.screenHeight);
        } else if (shown) {
          renderer_ = shown;
          // The logical size letterboxes the screen texture and maps mouse and touch events to
          // designed-screen pixels for the input module.
          SDL_RenderSetLogicalSize(renderer_, config_.screenWidth, config_.screenHeight);
          screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      config_.screenWidth, config_.screenHeight);
          if (!screen_) Log::Error("Renderer: cannot create the screen texture ({0})", SDL_GetError());
        }
      }
    }
  } else {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, config_.screenWidth, config_.screenHeight, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) Log::Error("Renderer: cannot create the offscreen renderer ({0})", SDL_GetError());
  }
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  atlases_->SetRenderer(renderer_, renderer_ && surface_);
  text_ = std::make_unique<TextRenderer>(renderer_);
  if (surface_) {
    world_->drawnOver.Reset(surface_->w, surface_->h);
    world_->changed.Reset(surface_->w, surface_->h);
    world_->changed.MarkAll();
    for (DirtyRegion* r :
         {&world_->pending, &world_->unplanned, &world_->unplannedFrame, &world_->itemsDirty})
      r->Reset(surface_->w, surface_->h);
    text_->SetDrawnListener([this](Rect r) { return BeforeDraw(r); });
  }
  if (config_.loadAtlases) {
    const fs::path folder = engine_.GetContent().AssetDir() / "atlases";
    std::error_code ec;
    if (fs::is_directory(folder, ec))
      LoadAtlasFolder(folder);
    else
      Log::Warning("Renderer: no atlas folder at {0}", folder.string());
  }
}

Renderer::~Renderer() {
  // Textures belong to the SDL renderer and must go before it.
  text_.reset();
  world_.reset();
  atlases_.reset();
  if (screen_) SDL_DestroyTexture(screen_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (scratch_) SDL_FreeSurface(scratch_);
  if (scratchArgb_) SDL_FreeSurface(scratchArgb_);
  if (shown_) SDL_DestroyTexture(shown_);
  if (presenter_) SDL_DestroyRenderer(presenter_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// ---- Sprites and textures ----

int Renderer::LoadAtlasFolder(const fs::path& folder) {
  std::error_code ec;
  const std::vector<fs::path> files = AtlasFiles(folder, &ec);
  if (ec) {
    Log::Error("Renderer: cannot list atlases in {0} ({1})", folder.string(), ec.message());
    return 0;
  }
  int loaded = 0;
  for (const auto& f : files) loaded += LoadAtlas(f) ? 1 : 0;
  return loaded;
}

bool Renderer::LoadAtlas(const fs::path& jsonFile) {
  if (!renderer_) return false;
  std::string error;
  std::vector<std::string> warnings;
  const bool ok = atlases_->Load(jsonFile, error, warnings);
  for (const auto& w : warnings) Log::Error("Renderer: {0}", w);
  if (!ok) Log::Error("Renderer: {0}", error);
  return ok;
}

const Sprite* Renderer::FindSprite(std::string_view name) const {
  return atlases_->Find(name);
}

std::vector<std::string> Renderer::SpriteNames() const {
  return atlases_->Names();
}

const Texture* Renderer::LoadTexture(const fs::path& file) {
  if (!renderer_) return nullptr;
  std::string error;
  const Texture* t = atlases_->LoadTexture(file, &error);
  if (!t) Log::Error("Renderer: {0}", error);
  return t;
}

std::unique_ptr<Texture> Renderer::CreateTexture(const Image& image) {
  if (!renderer_ || image.Empty()) return std::make_unique<Texture>(nullptr, 0, 0);
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC, image.width,
                                     image.height);
  if (!t) {
    Log::Error("Renderer: cannot create a texture ({0})", SDL_GetError());
    return std::make_unique<Texture>(nullptr, 0, 0);
  }
  SDL_UpdateTexture(t, nullptr, image.bytes.data(), image.width * 3);
  return std::make_unique<Texture>(t, image.width, image.height);
}

const Texture* Renderer::Silhouette(const Texture& texture) {
  return atlases_->Silhouette(texture);
}

// ---- Registration ----

void Renderer::Register(SpriteRenderer& sprite) {
  if (sprite.renderer_ == this) return;
  const SlotId slot = drawSlots_.Acquire();
  if (slot.index >= sprites_.size()) sprites_.resize(drawSlots_.SlotCount());
  sprites_[slot.index] = Handle<SpriteRenderer>(&sprite);
  sprite.renderer_ = this;
  sprite.drawSlot_ = slot;
  sprite.drawSerial_ = nextSerial_++;
}

void Renderer::Unregister(SpriteRenderer& sprite) {
  if (sprite.renderer_ != this) return;
  if (drawSlots_.Release(sprite.drawSlot_)) sprites_[sprite.drawSlot_.index].Reset();
  sprite.renderer_ = nullptr;
  sprite.drawSlot_ = {};
}

size_t Renderer::SpriteCount() const {
  return drawSlots_.LiveCount();
}

void Renderer::Register(Camera& camera) {
  for (auto& c : cameras_)
    if (c.Get() == &camera) return;
  cameras_.emplace_back(&camera);
}

void Renderer::Unregister(Camera& camera) {
  std::erase_if(cameras_, [&](const Handle<Camera>& c) { return c.Get() == &camera || !c; });
}

Camera* Renderer::MainCamera() const {
  for (const auto& c : cameras_)
    if (Camera* cam = c.Get(); cam && cam->IsActiveAndEnabled()) return cam;
  return nullptr;
}

// ---- Overlays ----

OverlayId Renderer::AddOverlayPass(std::function<void(Renderer&)> pass, int order) {
  const OverlayId id = nextOverlay_++;
  Overlay o{id, order, std::move(pass)};
  auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                             [](int ord, const Overlay& x) { return ord < x.order; });
  overlays_.insert(at, std::move(o));
  return id;
}

void Renderer::RemoveOverlayPass(OverlayId id) {
  // Passes may remove themselves while running, so the entry is only blanked here.
  for (auto& o : overlays_)
    if (o.id == id) o.pass = nullptr;
}

// ---- Frames ----

void Renderer::PlaceFrame() {
  // A window whose pixels are the screen's, in a format whose bytes are the frame's (X11's 24-bit
  // windows are RGB888: ARGB8888 with the alpha byte unused), is drawn into straight and shown by
  // updating what changed: no copy into it, no buffer between. Any other (resized, fullscreen, HiDPI)
  // is shown through a streaming texture of the window's renderer, which scales and letterboxes it.
  const int w = config_.screenWidth, h = config_.screenHeight;
  SDL_Surface* ws = SDL_GetWindowSurface(window_);
  const bool direct =
      ws && ws->w == w && ws->h == h &&
      (ws->format->format == SDL_PIXELFORMAT_RGB888 || ws->format->format == SDL_PIXELFORMAT_ARGB8888) &&
      (!surface_ || ws->pitch == surface_->pitch);
  // SDL makes the window's surface anew when the window's size changes, freeing the old one, as soon as
  // anything asks for it (the window's renderer may, while events are read): the frame follows it. The
  // new one may lie where the old one did, so the size event alone also moves it (HandleEvent).
  if (framePlaced_ && surface_ &&
      (direct ? ws == windowSurface_ && ws->pixels == surface_->pixels : !windowSurface_))
    return;
  void* pixels = nullptr;
  int pitch = 0;
  if (direct) {
    if (shown_) SDL_DestroyTexture(shown_);
    shown_ = nullptr;
    windowSurface_ = ws;
    pixels = ws->pixels;
    pitch = ws->pitch;
  } else {
    windowSurface_ = nullptr;
    if (!shown_) {
      // Where the window's pixels lie as the frame's, the texture takes the window's format, so showing
      // it copies rows instead of converting every pixel.
      const Uint32 windowFormat = SDL_GetWindowPixelFormat(window_);
      const Uint32 shownFormat = windowFormat == SDL_PIXELFORMAT_RGB888
                                     ? windowFormat
                                     : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
      shown_ = SDL_CreateTexture(presenter_, shownFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
    }
    if (shown_ && SDL_LockTexture(shown_, nullptr, &pixels, &pitch) == 0) SDL_UnlockTexture(shown_);
    if (!pixels) {
      Log::Error("Renderer: cannot create the window's texture ({0})", SDL_GetError());
      return;
    }
  }
  framePlaced_ = true;
  if (!surface_) {
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    return;
  }
  if (surface_->pixels == pixels && surface_->pitch == pitch && !direct) return;
  // The frame moves: what SDL still has queued goes to the old place, and the new one is drawn whole.
  if (renderer_) SDL_RenderFlush(renderer_);
  surface_->pixels = pixels;
  surface_->pitch = pitch;
  world_->pictureValid = false;
  world_->changed.MarkAll();
}

void Renderer::BeginDraw() {
  if (presenter_) PlaceFrame();
  if (screen_) SDL_SetRenderTarget(renderer_, screen_);
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::DrawFrame() {
  if (!renderer_) return;
  BeginDraw();
  text_->NextFrame();
  WorldPass& world = *world_;
  world.lazyRestore = surface_ != nullptr;
  frameDrawn_ = true;
  world.wholeFrame = false;
  world.itemsPlanned = false;
  world.unplannedFrame.Reset(world.unplannedFrame.Width(), world.unplannedFrame.Height());
  if (const Camera* cam = MainCamera()) {
    DrawWorld(*cam);
  } else {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    world.pending.Reset(world.pending.Width(), world.pending.Height());
    world.drawnOver.MarkAll();
    world.changed.MarkAll();
    world.wholeFrame = true;
  }
  for (size_t i = 0; i < overlays_.size(); ++i) {
    if (!overlays_[i].pass) continue;
    auto pass = overlays_[i].pass;  // a copy: the pass may add or remove passes
    pass(*this);
  }
  std::erase_if(overlays_, [](const Overlay& o) { return !o.pass; });
  // Without items this frame nothing may keep an earlier frame's overlay pixels.
  if (!world.itemsPlanned) {
    TakeBack({0, 0, config_.screenWidth, config_.screenHeight});
    world.itemsKnown = false;
  }
  world.lazyRestore = false;
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {

// Out of Render's path: it runs once a scene.
[[gnu::noinline]] void ScenePagesGo(std::string& pagesScene, const std::string& scene,
                                    SpriteAtlases& atlases) {
  pagesScene = scene;
  atlases.ReleaseScenePages();
}

}  // namespace

void Renderer::Render(Engine& engine) {
  // A scene that ended lets go of the menus' atlas pages before the next one draws; its own come back
  // as it draws them (its first frame), so a level keeps none of them. The same scene loaded again
  // keeps them: what counts is the name.
  if (const std::string& scene = engine.Scenes().ActiveSceneName(); !SameText(scene, pagesScene_))
    ScenePagesGo(pagesScene_, scene, *atlases_);
  if (autoDraw_) DrawFrame();
}

void Renderer::EndFrame(Engine&) {
  if (!window_ || !renderer_) return;
  if (windowSurface_) {
    SDL_RenderFlush(renderer_);
    DirtyRegion& changed = world_->changed;
    if (showAll_) changed.MarkAll();
    showAll_ = false;
    // A frame drawn with nothing changed is shown as it is (no rectangle to update).
    if (!frameDrawn_ && changed.MarkedCount() == 0) return;
    frameDrawn_ = false;
    const std::vector<SDL_Rect>& rects = changed.Rects();
    const bool whole = changed.MarkedCount() == changed.TileCount() || rects.size() > 64;
    const int failed =
        whole ? SDL_UpdateWindowSurface(window_)
              : SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    // A window whose surface went (resized meanwhile) gets a new one before the next frame.
    if (failed != 0) framePlaced_ = false;
    changed.Reset(surface_->w, surface_->h);
    return;
  }
  if (presenter_) {
    // Bars only where the window's shape differs from the screen's; otherwise the copy covers it all.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(presenter_, &w, &h);
    if (w != config_.screenWidth || h != config_.screenHeight) {
      SDL_SetRenderDrawColor(presenter_, 0, 0, 0, 255);
      SDL_RenderClear(presenter_);
    }
    SDL_RenderCopy(presenter_, shown_, nullptr, nullptr);
    SDL_RenderPresent(presenter_);
    return;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (screen_) SDL_RenderCopy(renderer_, screen_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

// ---- Capture ----

Image Renderer::ReadPixels(std::optional<Rect> rect) {
  Image img;
  if (!renderer_) return img;
  if (screen_) SDL_SetRenderTarget(renderer_, screen_);
  SDL_Rect r{0, 0, config_.screenWidth, config_.screenHeight};
  if (rect) {
    SDL_Rect want{static_cast<int>(rect->x), static_cast<int>(rect->y), static_cast<int>(rect->w),
                  static_cast<int>(rect->h)};
    if (!SDL_IntersectRect(&want, &r, &r)) return img;
  }
  img.width = r.w;
  img.height = r.h;
  img.bytes.resize(static_cast<size_t>(r.w) * r.h * 3);
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGB24, img.bytes.data(), r.w * 3) != 0) {
    Log::Error("Renderer: cannot read the screen ({0})", SDL_GetError());
    return {};
  }
  return img;
}

Image Renderer::CaptureScreen(std::optional<Rect> rect) {
  DrawFrame();
  return ReadPixels(rect);
}

Image Renderer::CaptureCamera(const Camera& camera, std::optional<Rect> rect) {
  DrawWorld(camera);
  return ReadPixels(rect);
}

// ---- Window ----

void Renderer::HandleEvent(const SDL_Event& e) {
  if (!window_) return;
  if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    const SDL_Scancode sc = e.key.keysym.scancode;
    const bool altEnter =
        (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
    if (sc == SDL_SCANCODE_F11 || altEnter) SetFullscreen(!fullscreen_);
  } else if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window_)) {
    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
      framePlaced_ = false;
    if (e.window.event == SDL_WINDOWEVENT_EXPOSED) showAll_ = true;
    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !fullscreen_ &&
        !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)))
      windowedSize_ = {static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)};
  }
}

void Renderer::SetFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("Renderer: cannot switch fullscreen ({0})", SDL_GetError());
    return;
  }
  fullscreen_ = on;
  framePlaced_ = false;
}

Letterbox Renderer::CurrentLetterbox() const {
  int w = config_.screenWidth, h = config_.screenHeight;
  if (renderer_ && window_) SDL_GetRendererOutputSize(presenter_ ? presenter_ : renderer_, &w, &h);
  return Letterbox::Fit(w, h, config_.screenWidth, config_.screenHeight);
}

Vec2 Renderer::WindowToScreen(Vec2 p) const {
  if (!window_ || !renderer_) return p;
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(presenter_ ? presenter_ : renderer_, &ow, &oh);
  const Vec2 output = ww > 0 && wh > 0 ? Vec2{p.x * ow / ww, p.y * oh / wh} : p;
  return CurrentLetterbox().OutputToScreen(output);
}

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<Camera>("Camera");
}

}  // namespace nw

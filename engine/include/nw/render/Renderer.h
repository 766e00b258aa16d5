#pragma once
// The rendering module. Draws the world through the first enabled camera, then the overlay passes (UI,
// debug drawing) in screen space, into a designed screen of 1136 × 640 pixels. Two backends share the
// same SDL_Renderer drawing code, so they make the same picture: a resizable window (the screen is
// letterboxed into it) and an offscreen surface for headless runs and tests.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nw/core/Engine.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"
#include "nw/core/SlotAllocator.h"
#include "nw/render/Image.h"
#include "nw/render/Letterbox.h"
#include "nw/render/Sprite.h"
#include "nw/render/Text.h"
#include "nw/render/Texture.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_FPoint;
union SDL_Event;

namespace nw {

class SpriteRenderer;
class Camera;
class SpriteAtlases;
struct DrawCommand;
struct WorldPass;
class ScaledCopy;

/// Which SDL renderer draws a window.
enum class RenderDriver {
  Auto,      ///< SDL's choice, except SDL's software renderer where OpenGL is a software rasteriser
  Software,  ///< SDL's software renderer
  Gpu,       ///< SDL's choice, whatever it runs on
};

struct RendererConfig {
  bool window = false;      ///< a desktop window; an offscreen surface when false
  int screenWidth = 1136;   ///< designed screen, pixels
  int screenHeight = 640;   ///< designed screen, pixels
  int windowWidth = 1136;   ///< initial window size, window points
  int windowHeight = 640;   ///< initial window size, window points
  bool fullscreen = false;  ///< start in desktop fullscreen
  bool vsync = true;
  RenderDriver driver = RenderDriver::Auto;
  std::string title;        ///< the window's title (the runner gives the program's)
  bool loadAtlases = true;  ///< load every atlas of <assetDir>/atlases at start
};

/// Identifies an overlay pass so it can be removed.
using OverlayId = uint64_t;

class Renderer : public Module {
 public:
  /// Creates the backend and, unless the config says not to, loads the asset folder's atlases.
  explicit Renderer(Engine& engine, RendererConfig config = {});
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// False when SDL could not create the backend (drawing then does nothing; captures are empty).
  bool IsReady() const { return renderer_ != nullptr; }
  /// Whether this renderer shows a window.
  bool HasWindow() const { return window_ != nullptr; }
  /// Designed screen width, pixels.
  int ScreenWidth() const { return config_.screenWidth; }
  /// Designed screen height, pixels.
  int ScreenHeight() const { return config_.screenHeight; }
  /// The engine this renderer belongs to.
  Engine& GetEngine() const { return engine_; }

  // ---- Sprites and textures ----
  /// Loads every "*.json" atlas in `folder` (in name order); returns how many loaded. Bad atlases are
  /// logged and skipped.
  int LoadAtlasFolder(const std::filesystem::path& folder);
  /// Loads one atlas description and its texture; false (logged) when it is missing or damaged.
  bool LoadAtlas(const std::filesystem::path& jsonFile);
  /// The sprite of that name across all atlases, or nullptr.
  const Sprite* FindSprite(std::string_view name) const;
  /// Every sprite name, sorted.
  std::vector<std::string> SpriteNames() const;
  /// A picture file as a texture, cached by path; nullptr (logged) when it cannot be read.
  const Texture* LoadTexture(const std::filesystem::path& file);
  /// A texture made from pixels (e.g. a capture shown as a thumbnail).
  std::unique_ptr<Texture> CreateTexture(const Image& image);

  // ---- Scene registration (called by SpriteRenderer and Camera) ----
  /// Adds a sprite renderer to the world drawing list.
  void Register(SpriteRenderer& sprite);
  /// Removes a sprite renderer from the world drawing list.
  void Unregister(SpriteRenderer& sprite);
  /// Adds a camera; the first registered one still enabled draws the world.
  void Register(Camera& camera);
  /// Removes a camera.
  void Unregister(Camera& camera);
  /// The camera that draws the world, or nullptr.
  Camera* MainCamera() const;
  /// Number of sprite renderers registered now.
  size_t SpriteCount() const;

  // ---- Overlay passes: screen-space drawing after the world, lower order first ----
  /// Adds a pass called every drawn frame; returns its id.
  OverlayId AddOverlayPass(std::function<void(Renderer&)> pass, int order = 0);
  /// Removes a pass (no effect for an unknown id). Safe inside a pass.
  void RemoveOverlayPass(OverlayId id);

  // ---- Immediate screen-space drawing (designed-screen pixels, origin top-left, y down) ----
  /// A filled rectangle.
  void FillRect(Rect rect, Color color);
  /// A rectangle outline `thickness` pixels wide, inside `rect`.
  void DrawRect(Rect rect, Color color, float thickness = 1);
  /// A line from `a` to `b`.
  void DrawLine(Vec2 a, Vec2 b, Color color);
  /// A circle of `radius` pixels, outlined or filled.
  void DrawCircle(Vec2 center, float radius, Color color, bool filled = false);
  /// A sprite stretched into `dst`, tinted, optionally mirrored.
  void DrawSprite(const Sprite& sprite, Rect dst, Color tint = Color::White(), bool flipX = false,
                  bool flipY = false);
  /// A sprite drawn nine-sliced into `dst`: corners keep their size (scaled by `borderScale`), edges
  /// and centre stretch. Uses `border`, or the sprite's own border when `border` is empty.
  void DrawSpriteSliced(const Sprite& sprite, Rect dst, Color tint = Color::White(), SpriteBorder border = {},
                        float borderScale = 1);
  /// Part `src` of a texture (texture pixels; all of it when `src` is empty) into `dst`.
  void DrawTexture(const Texture& texture, Rect src, Rect dst, Color tint = Color::White());
  /// Text through the renderer's TextRenderer; returns the drawn rectangle.
  Rect DrawText(std::string_view utf8, Vec2 anchor, const TextStyle& style);
  /// Text aligned inside `box` through the TextRenderer (as Text().DrawInRect), known to DrawItems by
  /// its letters and style; returns the drawn rectangle.
  Rect DrawTextInRect(std::string_view utf8, Rect box, const TextStyle& style);
  /// Draws `count` overlay items (the UI's elements) in order, item i by `draw(i)`. On the software
  /// renderer an item that would draw the same as in the last frame, where nothing under or over it
  /// changed, is not drawn again: its pixels are still there. To know, `draw` is first called for every
  /// item with nothing drawn (NotingItem), so it must draw the same for the same state.
  void DrawItems(size_t count, const std::function<void(size_t)>& draw);
  /// Whether DrawItems is only noting what an item would draw (state kept between frames stays as is).
  bool NotingItem() const;
  /// Limits drawing to `rect` until the matching PopClip (nested clips intersect).
  void PushClip(Rect rect);
  /// Ends the innermost PushClip.
  void PopClip();
  /// The text facility (fonts, measuring, drawing).
  TextRenderer& Text();

  // ---- Frames ----
  /// Draws the world and the overlays now.
  void DrawFrame();
  /// Clears to the camera's background and draws the world's sprites through `camera`.
  void DrawWorld(const Camera& camera);
  /// Module hook: draws the frame (unless automatic drawing is off).
  void Render(Engine&) override;
  /// Whether every frame is drawn (on by default). Headless runs turn it off and draw only the frames
  /// they capture, since software drawing is by far the slowest part of a headless frame.
  void SetAutoDraw(bool on) { autoDraw_ = on; }
  bool AutoDraw() const { return autoDraw_; }
  /// Module hook: shows the frame in the window.
  void EndFrame(Engine&) override;

  // ---- Capture ----
  /// Draws the current state (world and overlays) and reads the screen, or `rect` of it (pixels from
  /// the top-left, clipped to the screen; sizes rounded toward zero).
  Image CaptureScreen(std::optional<Rect> rect = std::nullopt);
  /// Draws only the world through `camera` and reads the screen or `rect` of it.
  Image CaptureCamera(const Camera& camera, std::optional<Rect> rect = std::nullopt);
  /// Reads what is drawn now, without drawing.
  Image ReadPixels(std::optional<Rect> rect = std::nullopt);

  // ---- Window ----
  /// Reacts to window events: F11 and Alt+Enter toggle fullscreen, size changes are remembered.
  void HandleEvent(const SDL_Event& event);
  /// Whether the window covers the desktop.
  bool IsFullscreen() const { return fullscreen_; }
  /// Switches desktop fullscreen on or off (window backend only).
  void SetFullscreen(bool on);
  /// The windowed size in window points, to remember between runs (the size before fullscreen while
  /// fullscreen; the designed size without a window).
  Vec2 WindowSize() const { return windowedSize_; }
  /// How the screen sits in the window's output pixels now.
  Letterbox CurrentLetterbox() const;
  /// A window point (e.g. a raw mouse position) to designed-screen pixels.
  Vec2 WindowToScreen(Vec2 windowPoint) const;
  /// The SDL window, or nullptr without one.
  SDL_Window* Window() const { return window_; }
  /// The SDL renderer, for code that draws with SDL directly.
  SDL_Renderer* Native() const { return renderer_; }

 private:
  struct Overlay {
    OverlayId id;
    int order;
    std::function<void(Renderer&)> pass;
  };
  void BeginDraw();
  /// Software window: puts the frame where it is shown from (see Renderer.cpp); after a resize, anew.
  void PlaceFrame();
  /// Before an overlay's drawing changes the pixels in `rect` (and one around it): takes the world back
  /// there where an earlier frame's overlays still lie, and notes it. While DrawItems notes an item,
  /// adds `rect` and `values` to what the item draws instead and returns false: nothing is drawn.
  template <class... T>
  bool BeforeDraw(Rect rect, const T&... values);
  /// Takes the world picture back in the tiles `rect` touches that hold an earlier frame's overlays.
  void TakeBack(const SDL_Rect& rect);
  /// DrawItems: this frame's items are drawn and known.
  void FinishItems();
  /// The copies that draw `sr` through `camera`, added to the world pass's list.
  void AddCommands(const SpriteRenderer& sr, const Camera& camera);
  /// Draws one copy of the world pass.
  void Execute(const DrawCommand& c);
  /// Whether `c`, drawn inside a clip, changes exactly the pixels it changes unclipped inside it.
  bool ClipsExactly(const DrawCommand& c) const;
  /// Software renderer: redraws the world only where this frame's copies differ from the kept
  /// picture's (false when the whole world must be drawn).
  bool RedrawChanges();
  /// Draws every copy of the world pass and keeps the picture, on the software renderer.
  void RedrawAll();
  /// Software renderer: notes the rows each copy covers whole with opaque pixels.
  void CoverRows();
  /// Which rows of `src` in `texture` are opaque from end to end (worked out once per rectangle).
  const std::vector<uint8_t>& OpaqueRows(const Texture& texture, const SDL_Rect& src);
  /// SDL_RenderCopyExF (a plain copy when `angle` is 0 and nothing is mirrored).
  void Copy(const Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, double angle,
            const SDL_FPoint* center, int flip);
  /// On the software renderer, the copies SDL would scale or mirror through temporary surfaces of the
  /// whole sprite: only the visible part is scaled, into a kept scratch surface, with the same pixels
  /// as SDL's. False when SDL should draw it.
  bool CopyVisiblePart(const Texture& texture, SDL_Rect src, const SDL_FRect& dst, int flip);
  void MapColumns(const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect& vis, bool flipX);
  /// Draws the part `vis` of the scaled copy `dst` of `src`, mirrored by `flip`, with SDL's blend
  /// arithmetic `blend`, from a kept scaled copy where one may be kept.
  template <class Blend>
  void BlendScaled(const Texture& texture, const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect& vis,
                   int flip, bool untinted, const Blend& blend);
  /// The kept scaled copy for that part, made when missing, if the copy being drawn may keep one.
  ScaledCopy* KeptScaledCopy(const Texture& texture, const SDL_Rect& src, const SDL_Rect& dst,
                             const SDL_Rect& vis, bool mirrored);
  const Texture* Silhouette(const Texture& texture);
  void ApplyClip();

  Engine& engine_;
  RendererConfig config_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;    // the software renderer's target (offscreen, or a software window)
  SDL_Renderer* renderer_ = nullptr;  // draws the frame
  SDL_Texture* screen_ = nullptr;     // accelerated window: the designed screen, letterboxed when shown
  // Software window: the window's own renderer shows surface_ through a streaming texture.
  SDL_Renderer* presenter_ = nullptr;
  SDL_Texture* shown_ = nullptr;
  // Software window of the screen's size: the frame is drawn straight into the window's surface instead.
  SDL_Surface* windowSurface_ = nullptr;
  bool framePlaced_ = false;  // false after a size change: the window's surface is made anew
  bool showAll_ = false;      // the window was uncovered: show all of the frame, not only what changed
  bool frameDrawn_ = false;   // since the window last showed the frame
  // Scratch for CopyVisiblePart, as large as the largest visible part so far, one per pixel format.
  SDL_Surface* scratch_ = nullptr;
  SDL_Surface* scratchArgb_ = nullptr;
  std::vector<int> columns_;   // CopyVisiblePart: source column of each visible column
  std::vector<uint32_t> row_;  // BlendScaled: one scaled source row
  bool videoInit_ = false;
  bool fullscreen_ = false;
  bool autoDraw_ = true;
  Vec2 windowedSize_;
  std::unique_ptr<SpriteAtlases> atlases_;
  std::string pagesScene_;  // the scene whose pages are loaded (others let go at a scene change)
  std::unique_ptr<TextRenderer> text_;
  SlotAllocator drawSlots_;                      // one per registered sprite renderer
  std::vector<Handle<SpriteRenderer>> sprites_;  // by draw slot index; empty while free
  uint64_t nextSerial_ = 1;
  std::vector<Handle<Camera>> cameras_;
  std::vector<Overlay> overlays_;
  OverlayId nextOverlay_ = 1;
  std::vector<Rect> clips_;
  std::vector<const SpriteRenderer*> drawList_;  // reused every frame
  std::unique_ptr<WorldPass> world_;             // the world's copies, and the last picture of them
  bool regionClip_ = false;  // the world pass redraws inside one rectangle of what changed
};

/// Registers SpriteRenderer and Camera with the component registry.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace nw

#pragma once
// Text over SDL2_ttf: UTF-8 text at a pixel size, aligned, with an optional outline or drop shadow,
// measured and drawn in designed-screen pixels. Rendered lines are cached as textures (white, tinted at
// draw time, so changing colours costs nothing).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "nw/core/Math.h"

struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font;

namespace nw {

class Texture;

/// Horizontal placement of text against its anchor point (or inside its box).
enum class TextAlign { Left, Center, Right };
/// Vertical placement of text against its anchor point (or inside its box).
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
  int size = 24;                 ///< font size, pixels
  Color color = Color::White();  ///< fill colour (alpha included)
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Top;
  int outline = 0;  ///< outline thickness, pixels (0 = none)
  Color outlineColor = Color::Black();
  bool shadow = false;      ///< draws a copy offset by `shadowOffset` underneath
  Vec2 shadowOffset{2, 2};  ///< pixels, y down
  Color shadowColor{0, 0, 0, 0.6f};
  float lineSpacing = 1;  ///< multiple of the font's line height
  int wrapWidth = 0;      ///< lines longer than this many pixels wrap (0 = never)
  /// DrawInRect draws the lines, laid out at `size` in a box this many times smaller, scaled by this
  /// about the box's centre (text whose scale is animating keeps one rasterised size).
  float zoom = 1;
};

/// Finds a font file: the Chinese-capable WenQuanYi Micro Hei first, then DejaVu Sans, then any
/// TrueType/OpenType file under `roots` (searched in name order). Empty when there is none.
std::filesystem::path FindSystemFont(const std::vector<std::filesystem::path>& roots = {
                                         "/usr/share/fonts", "/usr/local/share/fonts"});

class TextRenderer {
 public:
  /// Draws with `renderer`; finds its font with FindSystemFont.
  explicit TextRenderer(SDL_Renderer* renderer);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  /// Whether a font file was found and opens.
  bool HasFont() const { return !fontFile_.empty(); }
  /// The font file in use.
  const std::filesystem::path& FontFile() const { return fontFile_; }
  /// Uses another font file (e.g. one shipped with the game); false, keeping the old one, if it fails.
  bool SetFontFile(const std::filesystem::path& file);
  /// Whether the font has a glyph for `codepoint` (U+XXXX).
  bool HasGlyph(char32_t codepoint, int size = 24);

  /// The lines `text` breaks into under `style` (at '\n' and, with a wrap width, between words or,
  /// for text without spaces such as Chinese, between characters).
  std::vector<std::string> Lines(std::string_view text, const TextStyle& style);
  /// Width and height of `text` (outline included), pixels.
  Vec2 Measure(std::string_view text, const TextStyle& style);
  /// Draws `text` with its anchor at `anchor` (per the style's alignment); returns the drawn rectangle.
  Rect Draw(std::string_view text, Vec2 anchor, const TextStyle& style);
  /// Draws `text` aligned inside `box` (per the style's alignment); returns the drawn rectangle.
  Rect DrawInRect(std::string_view text, Rect box, const TextStyle& style);

  /// Called with every rectangle text is about to be drawn into (the renderer notes what its overlays
  /// cover); nothing is drawn there when it returns false.
  void SetDrawnListener(std::function<bool(Rect)> listener) { drawn_ = std::move(listener); }

  /// Number of cached line textures.
  size_t CacheSize() const { return cache_.size(); }
  /// Pixel bytes the cached line textures hold.
  size_t CacheBytes() const { return cacheBytes_; }
  /// Drops every cached texture.
  void ClearCache();
  /// Lines not drawn for this many drawn frames are let go: a closed screen's labels, counters' old
  /// values. Without it the cache would fill to its budget over a long session and stay full.
  static constexpr uint64_t kIdleFrames = 600;
  /// Sizes not asked for in this many drawn frames are closed (an ended scene's; each open size holds
  /// its own copy of the face's tables); they open again when next asked for.
  static constexpr uint64_t kIdleFontFrames = 120;
  /// Counts a drawn frame; now and then the lines idle for kIdleFrames and the sizes idle for
  /// kIdleFontFrames go.
  void NextFrame();
  /// Number of sizes open.
  size_t OpenSizes() const { return fonts_.size(); }

 private:
  struct Line {
    std::unique_ptr<Texture> texture;
    int w = 0, h = 0;
  };
  struct Entry {
    std::string key;
    Line line;
    uint64_t lastDrawn = 0;  // the frame it was last asked for
  };
  void SplitLines(std::string_view text, const TextStyle& style, std::vector<std::string_view>& out);
  Vec2 MeasureLines(const std::vector<std::string_view>& lines, const TextStyle& style);
  TTF_Font* FontFor(int size, int outline);
  const Line* Render(std::string_view line, int size, int outline);
  int LineWidth(std::string_view line, int size);
  int LineHeight(int size);

  // The font file mapped read-only once: every size opens from it, so sizes share one mapping and hold
  // no file descriptor each.
  struct MappedFont {
    const void* data = nullptr;
    size_t size = 0;
    MappedFont() = default;
    MappedFont(const MappedFont&) = delete;
    MappedFont& operator=(const MappedFont&) = delete;
    ~MappedFont();
    bool Map(const std::filesystem::path& file);
  };
  struct OpenFont {
    TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
    uint64_t lastFrame = 0;  // the drawn frame it was last asked for in
  };
  static TTF_Font* OpenSize(const MappedFont& mapped, int size);
  void CloseFonts();

  SDL_Renderer* renderer_;
  std::filesystem::path fontFile_;
  std::unique_ptr<MappedFont> mapped_;
  std::map<int, OpenFont> fonts_;  // size -> open font (outlined as last asked), at most kMaxOpenFonts
  uint64_t fontUses_ = 0;
  std::list<Entry> cache_;  // most recently used first
  uint64_t frame_ = 0;
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  size_t cacheBytes_ = 0;
  // Kept buffers: drawing the same text every frame allocates nothing.
  std::string keyScratch_;
  std::string widthScratch_;
  std::vector<std::string_view> lineScratch_;
  bool ttfReady_ = false;
  std::function<bool(Rect)> drawn_;
};

}  // namespace nw

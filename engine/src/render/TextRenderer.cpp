#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "nw/core/Log.h"
#include "nw/render/Text.h"
#include "nw/render/Texture.h"

namespace nw {

namespace {

// Rendered lines kept for reuse: at most this many, holding at most this many bytes of pixels (a
// screen's labels take a few hundred KB; scores and timers that change make new lines all the time).
constexpr size_t kCacheCapacity = 512;
constexpr size_t kCacheBytes = size_t{4} << 20;
constexpr int kProbeSize = 24;
// Sizes come from the UI scale and animated text, so they are many over a session; the least recently
// used one is closed past this count.
constexpr size_t kMaxOpenFonts = 24;

size_t LineBytes(int w, int h) {
  return static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 4;
}

Uint8 Channel(float v) {
  return static_cast<Uint8>(Clamp01(v) * 255 + 0.5f);
}

// Length in bytes of the UTF-8 sequence starting with `lead`.
size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray continuation byte: step over it
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_Init() != 0) {
    Log::Error("Text: cannot start SDL_ttf ({0})", TTF_GetError());
    return;
  }
  ttfReady_ = true;
  const auto file = FindSystemFont();
  if (file.empty()) {
    Log::Error("Text: no font file found under /usr/share/fonts (install fonts-wqy-microhei)");
    return;
  }
  if (!SetFontFile(file)) Log::Error("Text: cannot open the font {0}", file.string());
}

TextRenderer::~TextRenderer() {
  ClearCache();
  CloseFonts();
  mapped_.reset();
  if (ttfReady_) TTF_Quit();
}

TextRenderer::MappedFont::~MappedFont() {
  if (data) munmap(const_cast<void*>(data), size);
}

bool TextRenderer::MappedFont::Map(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // SDL's memory streams take an int size; font files are a few megabytes.
  if (fstat(fd, &st) != 0 || st.st_size <= 0 || st.st_size > INT_MAX) {
    close(fd);
    return false;
  }
  void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);  // the mapping outlives the descriptor
  if (p == MAP_FAILED) return false;
  data = p;
  size = static_cast<size_t>(st.st_size);
  return true;
}

void TextRenderer::CloseFonts() {
  for (auto& [size, open] : fonts_) TTF_CloseFont(open.font);
  fonts_.clear();
}

TTF_Font* TextRenderer::OpenSize(const MappedFont& mapped, int size) {
  SDL_RWops* rw = SDL_RWFromConstMem(mapped.data, static_cast<int>(mapped.size));
  return rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;  // the font closes its stream
}

bool TextRenderer::SetFontFile(const std::filesystem::path& file) {
  if (!ttfReady_) return false;
  auto mapped = std::make_unique<MappedFont>();
  if (!mapped->Map(file)) {
    Log::Error("Text: cannot read the font {0}", file.string());
    return false;
  }
  TTF_Font* probe = OpenSize(*mapped, kProbeSize);
  if (!probe) {
    Log::Error("Text: cannot open the font {0} ({1})", file.string(), TTF_GetError());
    return false;
  }
  ClearCache();
  CloseFonts();  // before the old mapping they read from goes
  mapped_ = std::move(mapped);
  fonts_[kProbeSize] = OpenFont{probe, ++fontUses_, frame_};
  fontFile_ = file;
  return true;
}

TTF_Font* TextRenderer::FontFor(int size, int outline) {
  if (fontFile_.empty()) return nullptr;
  size = std::clamp(size, 1, 512);
  outline = std::clamp(outline, 0, 64);
  // One open font a size, its outline set as asked: each open font holds its own copy of the face's
  // tables (200 KB for a CJK font). Outlines are asked for only to render a line the cache lacks, so
  // the switch (which empties the font's glyph cache) is rare; measuring asks for none.
  TTF_Font* f = nullptr;
  if (auto it = fonts_.find(size); it != fonts_.end()) {
    it->second.lastUse = ++fontUses_;
    it->second.lastFrame = frame_;
    f = it->second.font;
  } else {
    f = mapped_ ? OpenSize(*mapped_, size) : nullptr;
    if (!f) return nullptr;
    if (fonts_.size() >= kMaxOpenFonts) {
      auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
        return a.second.lastUse < b.second.lastUse;
      });
      TTF_CloseFont(oldest->second.font);
      fonts_.erase(oldest);
    }
    fonts_[size] = OpenFont{f, ++fontUses_, frame_};
  }
  if (TTF_GetFontOutline(f) != outline) TTF_SetFontOutline(f, outline);
  return f;
}

bool TextRenderer::HasGlyph(char32_t codepoint, int size) {
  TTF_Font* f = FontFor(size, 0);
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codepoint));
}

int TextRenderer::LineWidth(std::string_view line, int size) {
  TTF_Font* f = FontFor(size, 0);
  if (!f || line.empty()) return 0;
  int w = 0, h = 0;
  // SDL_ttf wants a terminated string; the kept buffer spares an allocation per line per frame.
  widthScratch_.assign(line);
  if (TTF_SizeUTF8(f, widthScratch_.c_str(), &w, &h) != 0) return 0;
  return w;
}

int TextRenderer::LineHeight(int size) {
  TTF_Font* f = FontFor(size, 0);
  return f ? TTF_FontLineSkip(f) : 0;
}

const TextRenderer::Line* TextRenderer::Render(std::string_view line, int size, int outline) {
  if (line.empty() || !renderer_) return nullptr;
  // The key is built in a kept buffer: a line drawn every frame costs no allocation.
  std::string& key = keyScratch_;
  key.clear();
  char prefix[32];
  const int n = std::snprintf(prefix, sizeof prefix, "%d/%d/", size, outline);
  key.append(prefix, n > 0 ? static_cast<size_t>(n) : 0);
  key.append(line);
  if (auto it = index_.find(key); it != index_.end()) {
    cache_.splice(cache_.begin(), cache_, it->second);
    it->second->lastDrawn = frame_;
    return &it->second->line;
  }
  TTF_Font* f = FontFor(size, outline);
  if (!f) return nullptr;
  const std::string s(line);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
  Entry e;
  e.key = key;
  e.lastDrawn = frame_;
  e.line.w = surface->w;
  e.line.h = surface->h;
  SDL_FreeSurface(surface);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  e.line.texture = std::make_unique<Texture>(t, e.line.w, e.line.h);
  cacheBytes_ += LineBytes(e.line.w, e.line.h);
  cache_.push_front(std::move(e));
  index_[cache_.front().key] = cache_.begin();
  // The two newest stay whatever their size: a line's fill and outline are drawn together.
  while (cache_.size() > kCacheCapacity || (cacheBytes_ > kCacheBytes && cache_.size() > 2)) {
    cacheBytes_ -= LineBytes(cache_.back().line.w, cache_.back().line.h);
    index_.erase(cache_.back().key);
    cache_.pop_back();
  }
  return &cache_.front().line;
}

void TextRenderer::NextFrame() {
  if (++frame_ % 64 != 0) return;
  // Most recently used first: the idle ones are at the end.
  while (!cache_.empty() && cache_.back().lastDrawn + kIdleFrames < frame_) {
    cacheBytes_ -= LineBytes(cache_.back().line.w, cache_.back().line.h);
    index_.erase(cache_.back().key);
    cache_.pop_back();
  }
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    if (it->second.lastFrame + kIdleFontFrames < frame_) {
      TTF_CloseFont(it->second.font);
      it = fonts_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextRenderer::ClearCache() {
  index_.clear();
  cache_.clear();
  cacheBytes_ = 0;
}

std::vector<std::string> TextRenderer::Lines(std::string_view text, const TextStyle& style) {
  std::vector<std::string_view> views;
  SplitLines(text, style, views);
  return {views.begin(), views.end()};
}

void TextRenderer::SplitLines(std::string_view text, const TextStyle& style,
                              std::vector<std::string_view>& out) {
  out.clear();
  if (text.empty()) return;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    std::string_view para =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (style.wrapWidth <= 0 || LineWidth(para, style.size) <= style.wrapWidth) {
      out.emplace_back(para);
    } else {
      // Greedy: break at the last space that fits, or before the first character that does not.
      // Spaces themselves never overflow a line; the one a line breaks at is dropped.
      size_t lineStart = 0, lastSpace = std::string_view::npos, i = 0;
      while (i < para.size()) {
        const size_t end = std::min(para.size(), i + Utf8Length(static_cast<unsigned char>(para[i])));
        if (para[i] == ' ') {
          lastSpace = i;
          i = end;
          continue;
        }
        if (i > lineStart &&
            LineWidth(para.substr(lineStart, end - lineStart), style.size) > style.wrapWidth) {
          if (lastSpace != std::string_view::npos && lastSpace >= lineStart) {
            out.emplace_back(para.substr(lineStart, lastSpace - lineStart));
            lineStart = lastSpace + 1;
          } else {
            out.emplace_back(para.substr(lineStart, i - lineStart));
            lineStart = i;
          }
          lastSpace = std::string_view::npos;
          continue;  // measure the same character again on the new line
        }
        i = end;
      }
      out.emplace_back(para.substr(lineStart));
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

Vec2 TextRenderer::Measure(std::string_view text, const TextStyle& style) {
  SplitLines(text, style, lineScratch_);
  return MeasureLines(lineScratch_, style);
}

Vec2 TextRenderer::MeasureLines(const std::vector<std::string_view>& lines, const TextStyle& style) {
  const int lh = LineHeight(style.size);
  int w = 0;
  for (const auto& l : lines) w = std::max(w, LineWidth(l, style.size));
  const float step = lh * style.lineSpacing;
  const float h = lines.empty() ? 0 : step * (lines.size() - 1) + lh;
  return {static_cast<float>(w + 2 * style.outline), h + 2 * style.outline};
}

Rect TextRenderer::Draw(std::string_view text, Vec2 anchor, const TextStyle& style) {
  const Vec2 size = Measure(text, style);
  Rect box{anchor.x, anchor.y, size.x, size.y};
  if (style.align == TextAlign::Center) box.x -= size.x / 2;
  if (style.align == TextAlign::Right) box.x -= size.x;
  if (style.valign == TextVAlign::Middle) box.y -= size.y / 2;
  if (style.valign == TextVAlign::Bottom) box.y -= size.y;
  return DrawInRect(text, box, style);
}

Rect TextRenderer::DrawInRect(std::string_view text, Rect box, const TextStyle& style) {
  // Zoomed: laid out unzoomed in the box shrunk about its centre, then every drawn rectangle is mapped
  // back out (exactly 1 takes the plain path, so settled text keeps its pixels).
  const float z = std::isfinite(style.zoom) ? style.zoom : 1;
  if (z <= 1e-3f) return {box.x + box.w / 2, box.y + box.h / 2, 0, 0};
  const Vec2 centre{box.x + box.w / 2, box.y + box.h / 2};
  if (z != 1) box = {centre.x - box.w / (2 * z), centre.y - box.h / (2 * z), box.w / z, box.h / z};
  auto zoomed = [&](Rect r) {
    if (z == 1) return r;
    return Rect{centre.x + (r.x - centre.x) * z, centre.y + (r.y - centre.y) * z, r.w * z, r.h * z};
  };
  SplitLines(text, style, lineScratch_);
  const std::vector<std::string_view>& lines = lineScratch_;
  const Vec2 size = MeasureLines(lines, style);
  Rect drawn{box.x, box.y, size.x, size.y};
  if (style.align == TextAlign::Center) drawn.x += (box.w - size.x) / 2;
  if (style.align == TextAlign::Right) drawn.x += box.w - size.x;
  if (style.valign == TextVAlign::Middle) drawn.y += (box.h - size.y) / 2;
  if (style.valign == TextVAlign::Bottom) drawn.y += box.h - size.y;
  // Whole pixels keep glyphs crisp.
  drawn.x = std::floor(drawn.x);
  drawn.y = std::floor(drawn.y);
  if (!renderer_ || fontFile_.empty()) return zoomed(drawn);

  const float o = static_cast<float>(style.outline);
  const float step = LineHeight(style.size) * style.lineSpacing;
  const float inner = size.x - 2 * o;
  auto blit = [&](const Line* l, float x, float y, Color c) {
    if (!l || !l->texture || c.a <= 0) return;
    SDL_Texture* t = l->texture->Native();
    SDL_SetTextureColorMod(t, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(t, Channel(c.a));
    const Rect r = zoomed({x, y, static_cast<float>(l->w), static_cast<float>(l->h)});
    if (drawn_ && !drawn_(r)) return;
    const SDL_FRect d{r.x, r.y, r.w, r.h};
    SDL_RenderCopyF(renderer_, t, nullptr, &d);
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line* fill = Render(lines[i], style.size, 0);
    if (!fill) continue;
    float x = drawn.x + o;
    if (style.align == TextAlign::Center) x += std::floor((inner - fill->w) / 2);
    if (style.align == TextAlign::Right) x += inner - fill->w;
    const float y = drawn.y + o + std::floor(step * i);
    const Line* edge = style.outline > 0 ? Render(lines[i], style.size, style.outline) : nullptr;
    if (style.shadow) {
      const Color sc{style.shadowColor.r, style.shadowColor.g, style.shadowColor.b,
                     style.shadowColor.a * style.color.a};
      if (edge) blit(edge, x - o + style.shadowOffset.x, y - o + style.shadowOffset.y, sc);
      blit(fill, x + style.shadowOffset.x, y + style.shadowOffset.y, sc);
    }
    if (edge)
      blit(edge, x - o, y - o,
           {style.outlineColor.r, style.outlineColor.g, style.outlineColor.b,
            style.outlineColor.a * style.color.a});
    blit(fill, x, y, style.color);
  }
  return zoomed(drawn);
}

}  // namespace nw

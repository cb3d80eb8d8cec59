/*
 * Turns characters into packed white pictures and the metrics that go with them. A lookup goes
 * through the glyph cache, then the font cache, then rasterising, cropping and placing; the
 * finished pixels wait on their page until TakeNewGlyphs collects them. Page positions are counted
 * from the top while packing and flipped to bottom-up when stored. Without a usable font the
 * metrics come from fallback_ and no picture is made.
 */
#include "engine/sdl/GlyphAtlas.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.hpp"

namespace eng::sdl {

namespace {
constexpr int kPad = 1;  // empty pixels around each glyph so filtering never bleeds
}

GlyphAtlas::GlyphAtlas() {
  // SDL_ttf counts its starts: each atlas starts it and stops it once, so one atlas going away
  // leaves another's fonts open.
  if (TTF_Init() != 0) {
    Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError() + "; text is measured but not drawn");
    return;
  }
  ready_ = true;
}

// Fonts must be closed before TTF_Quit, which may shut the library down. Failed opens are stored
// as null and skipped.
GlyphAtlas::~GlyphAtlas() {
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ready_) TTF_Quit();
}

// Keyed by path and size, so faces that share a file also share the opened font.
TTF_Font* GlyphAtlas::Font(FaceId face, int px) {
  if (!ready_) return nullptr;
  const std::string path = Fonts::Path(face);
  const auto key = std::make_pair(path, px);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path.c_str(), px);
  if (!f) Log::Error("Font '" + path + "' could not be opened: " + TTF_GetError());
  else TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // A failed open is cached as well, so it is logged and tried once rather than for every glyph.
  fonts_[key] = f;
  return f;
}

FaceMetrics GlyphAtlas::Face(FaceId face, int px) {
  TTF_Font* f = Font(face, px);
  if (!f) return fallback_.Face(face, px);
  // SDL_ttf gives the descent as a negative number below the baseline; here it becomes a positive
  // distance.
  return {static_cast<float>(TTF_FontAscent(f)), static_cast<float>(-TTF_FontDescent(f)),
          static_cast<float>(TTF_FontLineSkip(f))};
}

float GlyphAtlas::Kerning(FaceId face, int px, char32_t left, char32_t right) {
  TTF_Font* f = Font(face, px);
  if (!f) return 0;
  return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f, left, right));
}

// Fills the last page shelf by shelf and opens a new page if the glyph does not fit there; earlier
// pages are not searched again. A shelf grows to its tallest glyph, padding included. On success x
// and yTop name the ink's corner inside the padding: the first glyph of a page lands at (1, 1).
bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& yTop) {
  if (w + 2 * kPad > kPageSize || h + 2 * kPad > kPageSize) return false;
  const int pw = w + 2 * kPad, ph = h + 2 * kPad;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (pages_.empty() || attempt == 1) {
      pages_.emplace_back();
    }
    Page& p = pages_.back();
    if (p.cursorX + pw > kPageSize) {  // next shelf
      p.shelfY += p.shelfH;
      p.shelfH = 0;
      p.cursorX = 0;
    }
    if (p.shelfY + ph <= kPageSize) {
      page = static_cast<int>(pages_.size()) - 1;
      x = p.cursorX + kPad;
      yTop = p.shelfY + kPad;
      p.cursorX += pw;
      p.shelfH = std::max(p.shelfH, ph);
      return true;
    }
  }
  return false;
}

std::vector<GlyphAtlas::NewGlyph> GlyphAtlas::TakeNewGlyphs(int page) {
  // Swapping empties the page's list, so each picture is handed over once; an unknown page gives
  // an empty list.
  std::vector<NewGlyph> out;
  if (page >= 0 && page < pageCount()) out.swap(pages_[static_cast<size_t>(page)].added);
  return out;
}

const AtlasGlyph& GlyphAtlas::Glyph(FaceId face, int px, char32_t cp) {
  const auto key = std::make_tuple(face, px, cp);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  // The entry exists before anything can fail, so each early return below leaves a cached glyph
  // with page -1 that is not tried again. References into a std::map stay valid as it grows.
  AtlasGlyph& g = glyphs_[key];
  TTF_Font* f = Font(face, px);
  if (!f) {
    g.metrics = fallback_.Glyph(face, px, cp);
    return g;
  }
  const Uint32 ch = TTF_GlyphIsProvided32(f, cp) ? static_cast<Uint32>(cp) : 0xFFFDu;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
  if (TTF_GlyphMetrics32(f, ch, &minx, &maxx, &miny, &maxy, &adv) != 0) return g;
  g.metrics.advance = static_cast<float>(adv);
  SDL_Surface* raw = TTF_RenderGlyph32_Blended(f, ch, SDL_Color{255, 255, 255, 255});
  if (!raw) return g;
  // On a little-endian machine this format puts alpha in the fourth byte, where the scan below
  // reads it.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(raw);
  if (!s) return g;
  // The ink's box in the rendered picture (rows from the top).
  int l = s->w, r = -1, t = s->h, b = -1;
  const auto* pix = static_cast<const uint8_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (pix[y * s->pitch + x * 4 + 3] != 0) {
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
      }
  if (r < 0) {
    SDL_FreeSurface(s);
    return g;  // a blank
  }
  // SDL_ttf draws the pen at column max(0, -minx) and the baseline at row ascent.
  const int w = r - l + 1, h = b - t + 1;
  const int xstart = std::max(0, -minx);
  const int ascent = TTF_FontAscent(f);
  // The box is relative to the pen and the baseline, y upward. With ascent 20, a last ink row of
  // 19 gives y = 0, and a descender reaching row 23 gives y = -4.
  g.metrics.box = Rect(static_cast<float>(l - xstart), static_cast<float>(ascent - b - 1), static_cast<float>(w),
                       static_cast<float>(h));
  int page = 0, ax = 0, ayTop = 0;
  if (!Place(w, h, page, ax, ayTop)) {
    Log::Error("Glyph atlas: no room for a glyph of " + std::to_string(w) + "x" + std::to_string(h));
    SDL_FreeSurface(s);
    return g;
  }
  // Stored bottom-up like every other picture: the glyph's top row is the page's row
  // (size - 1 - top).
  NewGlyph added;
  added.x = ax;
  // For example, ayTop 1 and height 14 give 1024 - 15 = 1009.
  added.y = kPageSize - (ayTop + h);
  added.width = w;
  added.height = h;
  added.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = pix + (t + y) * s->pitch + l * 4;
    uint8_t* dst = &added.rgba[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4];
    for (int x = 0; x < w; ++x) dst[x * 4 + 3] = src[x * 4 + 3];
  }
  pages_[static_cast<size_t>(page)].added.push_back(std::move(added));
  SDL_FreeSurface(s);
  const float inv = 1.0f / kPageSize;
  const float v0 = static_cast<float>(kPageSize - (ayTop + h)) * inv;
  g.page = page;
  g.uv = Rect(static_cast<float>(ax) * inv, v0, static_cast<float>(w) * inv, static_cast<float>(h) * inv);
  return g;
}

}  // namespace eng::sdl

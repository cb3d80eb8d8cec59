#pragma once
// Glyph pictures for the GL backend: SDL2_ttf rasterises each (face, size, character) once, the
// picture is cropped to its ink and packed into 1024 x 1024 atlas pages (shelf packing), and the
// metrics the text layout asks for come from the same place, so layout and drawing agree.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/Text.hpp"

typedef struct _TTF_Font TTF_Font;

namespace eng::sdl {

struct AtlasGlyph {
  GlyphMetrics metrics;
  int page = -1;  // -1: nothing to draw (a blank)
  Rect uv;        // in the page, 0..1, y upward
};

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  bool ready() const { return ready_; }
  FaceMetrics Face(FaceId face, int pixelSize);
  const AtlasGlyph& Glyph(FaceId face, int pixelSize, char32_t codepoint);
  float Kerning(FaceId face, int pixelSize, char32_t left, char32_t right);

  // Pages as RGBA pictures (white with the glyphs' coverage as alpha), rows bottom-up. A page's
  // version rises whenever a glyph is added to it.
  int pageCount() const { return static_cast<int>(pages_.size()); }
  const std::vector<uint8_t>& pagePixels(int page) const { return pages_[static_cast<size_t>(page)].pixels; }
  uint32_t pageVersion(int page) const { return pages_[static_cast<size_t>(page)].version; }

 private:
  struct Page {
    std::vector<uint8_t> pixels;
    int shelfY = 0, shelfH = 0, cursorX = 0;  // from the top
    uint32_t version = 1;
  };
  TTF_Font* Font(FaceId face, int pixelSize);
  bool Place(int w, int h, int& page, int& x, int& yTop);

  bool ready_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::map<std::tuple<FaceId, int, char32_t>, AtlasGlyph> glyphs_;
  std::vector<Page> pages_;
  FixedFontMetrics fallback_;
};

}  // namespace eng::sdl

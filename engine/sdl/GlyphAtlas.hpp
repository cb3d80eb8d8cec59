#pragma once
// Glyph pictures for the GL backend: SDL2_ttf rasterises each (face, size, character) once, the
// picture is cropped to its ink and packed into 1024 x 1024 atlas pages (shelf packing), and the
// metrics the text layout asks for come from the same place, so layout and drawing agree. The
// pages themselves live on the device only: the atlas hands over each new glyph's picture once,
// for the backend to copy into its page.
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

  // A page starts white and clear: (255, 255, 255, 0) everywhere. Glyphs are white with their
  // coverage as alpha.
  struct NewGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // in the page, pixels, rows bottom-up
    std::vector<uint8_t> rgba;                // width x height, rows bottom-up
  };
  int pageCount() const { return static_cast<int>(pages_.size()); }
  // The glyphs placed on the page since the last call.
  std::vector<NewGlyph> TakeNewGlyphs(int page);

 private:
  struct Page {
    int shelfY = 0, shelfH = 0, cursorX = 0;  // from the top
    std::vector<NewGlyph> added;              // not yet taken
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

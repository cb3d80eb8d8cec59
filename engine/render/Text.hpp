#pragma once
// Text for the interface: font faces, the rich-text parser and line layout. Layout is done here,
// the same for every backend; a backend only supplies glyph measurements (FontMetrics) and draws
// the positioned glyphs it gets back. Sizes and positions are screen pixels, y upward.
//
// Rich text: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=red> (or <#RRGGBB>) ... </color>,
// <b>...</b>, <i>...</i>, <size=40> or <size=150%> ... </size>. Tags nest; a tag that is not
// one of these, or is malformed, stays in the text as written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace eng {

// A font file as a small number: family plus bold and italic.
using FaceId = int;

class Fonts {
 public:
  // "DejaVuSans", "DejaVuSansMono", "DejaVuSerif", "DejaVuSansCondensed" or any family whose
  // files follow the same naming (Family.ttf, Family-Bold.ttf, Family-Oblique.ttf or
  // Family-Italic.ttf, Family-BoldOblique.ttf or Family-BoldItalic.ttf).
  static FaceId Face(std::string_view family, bool bold = false, bool italic = false);
  static std::string Family(FaceId id);
  static bool IsBold(FaceId id);
  static bool IsItalic(FaceId id);
  // The file to open for a face: found in the font folder, else the regular face of the family,
  // else the regular DejaVuSans (a missing file is logged once).
  static std::string Path(FaceId id);
  // The folder fonts are looked up in; /usr/share/fonts/truetype/dejavu until set.
  static void SetFolder(std::string folder);
  static const std::string& Folder();
};

struct FaceMetrics {
  float ascent = 0;      // above the baseline
  float descent = 0;     // below the baseline, positive
  float lineHeight = 0;  // baseline to baseline
};

struct GlyphMetrics {
  float advance = 0;
  Rect box;  // the glyph's picture relative to the pen on the baseline; empty for blanks
};

// What layout needs of a font rasteriser.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual FaceMetrics Face(FaceId face, int pixelSize) = 0;
  virtual GlyphMetrics Glyph(FaceId face, int pixelSize, char32_t codepoint) = 0;
  virtual float Kerning(FaceId /*face*/, int /*pixelSize*/, char32_t /*left*/, char32_t /*right*/) { return 0; }
};

// Even metrics from the size alone, for backends without fonts and for tests: every glyph
// advances 0.6 of the size; blanks have no picture.
class FixedFontMetrics : public FontMetrics {
 public:
  FaceMetrics Face(FaceId face, int pixelSize) override;
  GlyphMetrics Glyph(FaceId face, int pixelSize, char32_t codepoint) override;
};

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

struct TextStyle {
  std::string font = "DejaVuSans";
  int fontSize = 36;  // pixels
  bool bold = false;
  bool italic = false;
  Color color = Color::white();
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool richText = true;
  bool wordWrap = true;
  float lineSpacing = 1;           // times the font's line height
  int maxVisibleCharacters = -1;   // the typewriter count; -1 shows all
};

// A stretch of text with one look.
struct TextRun {
  std::u32string text;
  Color color;
  bool bold = false;
  bool italic = false;
  int fontSize = 0;
};

class RichText {
 public:
  static std::vector<TextRun> Parse(std::string_view text, const TextStyle& style);
  // The text without its tags, as drawn (tags that are not tags are kept).
  static std::string Strip(std::string_view text);
};

std::u32string DecodeUtf8(std::string_view text);  // bad bytes become U+FFFD
std::string EncodeUtf8(std::u32string_view text);

// One glyph ready to draw: where, what, and how.
struct TextGlyph {
  Rect rect;  // screen pixels, snapped to whole pixels
  char32_t codepoint = 0;
  Color color;
  FaceId face = 0;
  int pixelSize = 0;
};

struct TextLayout {
  std::vector<TextGlyph> glyphs;  // visible glyphs only (the count applied)
  Vector2 size;                   // width of the widest line, height of all lines
  int characterCount = 0;         // characters of the text without tags and line breaks
  int lineCount = 0;
};

// Lays text out in `area`; wrapping uses the area's width. Text taller than the area overflows
// past its bottom edge (alignment places the block as if it fitted).
TextLayout LayoutText(std::string_view text, const TextStyle& style, Rect area, FontMetrics& metrics);
// The size the text takes, wrapped at maxWidth (unlimited when <= 0).
Vector2 MeasureText(std::string_view text, const TextStyle& style, FontMetrics& metrics, float maxWidth = 0);

}  // namespace eng

/*
 * Turns a UTF-8 string into glyph rectangles placed inside an area. The text is decoded and split
 * into runs of equal look, each run gets a face id, and the font metrics supply advances, boxes
 * and kerning. Lines are then broken, measured and aligned, and the visible glyphs are written
 * out. Face ids index one process-wide table that only grows, so an id stays valid once handed
 * out. Measuring runs the same layout, so its line breaks match those of drawing at the same
 * width.
 */
#include "engine/render/Text.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/core/Log.hpp"

namespace eng {

// ---------------------------------------------------------------- faces

namespace {

struct FaceEntry {
  std::string family;
  bool bold, italic;
};

// The position in faces is the FaceId, so entries must not be removed or reordered. reported holds
// the problems already logged, under "family:" or "file:" keys, so a text laid out again and again
// does not flood the log.
struct FontState {
  std::string folder = "/usr/share/fonts/truetype/dejavu";
  std::vector<FaceEntry> faces;
  std::set<std::string> reported;
};

// The state is never deleted, so it can still be used while other static objects are being
// destroyed.
FontState& F() {
  static auto* s = new FontState();
  return *s;
}

// Path() pastes the family into a file name, so names that could lead out of the font folder are
// refused.
bool SafeFamily(std::string_view f) {
  return !f.empty() && f.find('/') == std::string_view::npos && f.find('\\') == std::string_view::npos &&
         f.find("..") == std::string_view::npos;
}

}  // namespace

FaceId Fonts::Face(std::string_view family, bool bold, bool italic) {
  FontState& s = F();
  // Refused names are replaced before the search, so they all share the DejaVuSans entries.
  if (!SafeFamily(family)) {
    if (s.reported.insert("family:" + std::string(family)).second)
      Log::Error("Font family '" + std::string(family) + "' is not a plain name; using DejaVuSans");
    family = "DejaVuSans";
  }
  for (size_t i = 0; i < s.faces.size(); ++i)
    if (s.faces[i].family == family && s.faces[i].bold == bold && s.faces[i].italic == italic)
      return static_cast<FaceId>(i);
  s.faces.push_back(FaceEntry{std::string(family), bold, italic});
  return static_cast<FaceId>(s.faces.size() - 1);
}

namespace {
// An unknown id yields regular DejaVuSans, which is registered if need be. The reference lasts
// only until Face() adds another entry, as the vector may move.
const FaceEntry& Entry(FaceId id) {
  FontState& s = F();
  if (id < 0 || static_cast<size_t>(id) >= s.faces.size()) return s.faces.at(static_cast<size_t>(Fonts::Face("DejaVuSans")));
  return s.faces[static_cast<size_t>(id)];
}
}  // namespace

std::string Fonts::Family(FaceId id) { return Entry(id).family; }
bool Fonts::IsBold(FaceId id) { return Entry(id).bold; }
bool Fonts::IsItalic(FaceId id) { return Entry(id).italic; }

std::string Fonts::Path(FaceId id) {
  const FaceEntry e = Entry(id);
  FontState& s = F();
  std::vector<std::string> suffixes;
  // Suffixes go from best match to worst: bold italic tries -BoldOblique, -BoldItalic, -Bold and
  // then the plain file, which the empty suffix stands for.
  if (e.bold && e.italic) suffixes = {"-BoldOblique", "-BoldItalic", "-Bold"};
  else if (e.bold) suffixes = {"-Bold"};
  else if (e.italic) suffixes = {"-Oblique", "-Italic"};
  suffixes.push_back("");
  std::error_code ec;
  for (const std::string& suf : suffixes) {
    const std::string p = s.folder + "/" + e.family + suf + ".ttf";
    // With the error code, a failed lookup counts as "no such file" and does not throw.
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  if (s.reported.insert("file:" + e.family).second)
    Log::Error("Font '" + e.family + "' not found in " + s.folder + "; using DejaVuSans");
  return s.folder + "/DejaVuSans.ttf";
}

// Ids hold no path, so those already handed out resolve in the new folder at the next Path() call.
void Fonts::SetFolder(std::string folder) { F().folder = std::move(folder); }
const std::string& Fonts::Folder() { return F().folder; }

// Plain multiples of the pixel size, the same for all faces: at 20 px the values are 16, 4 and 23.
FaceMetrics FixedFontMetrics::Face(FaceId, int px) {
  const float p = static_cast<float>(px);
  return {0.8f * p, 0.2f * p, 1.15f * p};
}

GlyphMetrics FixedFontMetrics::Glyph(FaceId, int px, char32_t c) {
  const float p = static_cast<float>(px);
  GlyphMetrics g;
  g.advance = 0.6f * p;
  // Blanks advance the pen but get no box. At 20 px other characters advance 12, with a box 10 x
  // 14.
  if (c != U' ' && c != U'\t' && c != U'\n') g.box = Rect(0.05f * p, 0, 0.5f * p, 0.7f * p);
  return g;
}

// ---------------------------------------------------------------- UTF-8

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  // Each character takes at least one byte, so this reserve is enough for the whole result.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // This must come before the loop below, which reads len bytes without checking the end.
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = ok && (cb >> 6) == 2;
      // Each further byte adds six bits: C3 A9 starts as 3, then 3 << 6 | 0x29 gives 0xE9.
      c = (c << 6) | (cb & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips one byte only, so the byte that broke the sequence gets its own turn: C3 41 becomes
      // U+FFFD and then "A".
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(len);
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // The reverse of the decoding: 0xE9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// ---------------------------------------------------------------- rich text

namespace {

std::string Unquote(std::string v) {
  // Only a matching pair is removed; the length test keeps a lone quote from counting as both
  // ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

struct Look {
  Color color;
  bool bold, italic;
  int size;
};

// Applies one tag body (between < and >) to the stacks; false when it is not a tag we know.
bool ApplyTag(std::string_view tag, std::vector<Color>& colors, int& bold, int& italic, std::vector<int>& sizes,
              int baseSize) {
  // Bold and italic are depths, not flags, so inner tags can close without ending the outer ones.
  // A closing tag at depth zero is refused and stays visible as text.
  if (tag == "b") return ++bold, true;
  if (tag == "/b") return bold > 0 ? (--bold, true) : false;
  if (tag == "i") return ++italic, true;
  if (tag == "/i") return italic > 0 ? (--italic, true) : false;
  if (tag == "/color") {
    // The bottom entry is the style's own colour and must stay, because back() and front() are
    // read without a check.
    if (colors.size() <= 1) return false;
    colors.pop_back();
    return true;
  }
  if (tag == "/size") {
    if (sizes.size() <= 1) return false;
    sizes.pop_back();
    return true;
  }
  Color c;
  if (!tag.empty() && tag[0] == '#') {
    if (!Color::TryParseHtml(std::string(tag), c)) return false;
    c.a *= colors.front().a;  // a fading label fades its tagged words too
    colors.push_back(c);
    return true;
  }
  if (tag.rfind("color=", 0) == 0) {
    if (!Color::TryParseHtml(Unquote(std::string(tag.substr(6))), c)) return false;
    // Multiplies by the style's alpha, not the enclosing tag's, so nested colours do not fade
    // twice.
    c.a *= colors.front().a;
    colors.push_back(c);
    return true;
  }
  if (tag.rfind("size=", 0) == 0) {
    std::string v = Unquote(std::string(tag.substr(5)));
    const bool percent = !v.empty() && v.back() == '%';
    if (percent) v.pop_back();
    if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.resize(v.size() - 2);
    char* end = nullptr;
    const double n = std::strtod(v.c_str(), &end);
    // The whole value must be a number: "24px" has lost its unit by now, while "24pt" stops the
    // parse early and is refused.
    if (v.empty() || end != v.c_str() + v.size() || !std::isfinite(n) || n <= 0 || n > 1000) return false;
    // Percentages refer to the style's size, not the enclosing tag's: with a base of 20, 50%
    // inside 150% is 10, not 15. Tiny results are raised to 1.
    sizes.push_back(std::max(1, static_cast<int>(std::lround(percent ? baseSize * n / 100.0 : n))));
    return true;
  }
  return false;
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, const TextStyle& style) {
  std::vector<TextRun> runs;
  std::vector<Color> colors{style.color};
  std::vector<int> sizes{style.fontSize};
  int bold = style.bold ? 1 : 0, italic = style.italic ? 1 : 0;
  auto emit = [&](std::string_view piece) {
    if (piece.empty()) return;
    Look look{colors.back(), bold > 0, italic > 0, sizes.back()};
    // Joins pieces that look the same, so a tag that changes nothing does not split a run.
    if (!runs.empty() && runs.back().color == look.color && runs.back().bold == look.bold &&
        runs.back().italic == look.italic && runs.back().fontSize == look.size) {
      runs.back().text += DecodeUtf8(piece);
      return;
    }
    runs.push_back(TextRun{DecodeUtf8(piece), look.color, look.bold, look.italic, look.size});
  };
  size_t i = 0, plainStart = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    const size_t close = text.find('>', i + 1);
    const size_t nextOpen = text.find('<', i + 1);
    // A '<' opens a tag only if '>' comes before the next '<'. In "a < b <b>c" the first one stays
    // text.
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      ++i;
      continue;
    }
    std::string_view tag = text.substr(i + 1, close - i - 1);
    // The tag is tried on copies, because the text before it must still be emitted in the old
    // look, and a refused tag must change nothing.
    std::vector<Color> c2 = colors;
    std::vector<int> s2 = sizes;
    int b2 = bold, i2 = italic;
    if (ApplyTag(tag, c2, b2, i2, s2, style.fontSize)) {
      emit(text.substr(plainStart, i - plainStart));
      colors = std::move(c2);
      sizes = std::move(s2);
      bold = b2;
      italic = i2;
      i = close + 1;
      plainStart = i;
    } else {
      // plainStart stays put, so a refused tag is later emitted as written.
      ++i;
    }
  }
  emit(text.substr(plainStart));
  return runs;
}

std::string RichText::Strip(std::string_view text) {
  std::u32string all;
  // Only tags that Parse accepts vanish; unknown ones remain in the result.
  for (const TextRun& r : Parse(text, TextStyle{})) all += r.text;
  return EncodeUtf8(all);
}

// ---------------------------------------------------------------- layout

namespace {

struct Ch {
  char32_t c;
  Color color;
  FaceId face;
  int size;
  float advance;
  float kern;  // with the character before, when it shares face and size
  Rect box;
  int index;  // among the characters that count (all but line breaks)
};

}  // namespace

TextLayout LayoutText(std::string_view text, const TextStyle& style, Rect area, FontMetrics& metrics) {
  TextLayout out;
  std::vector<TextRun> runs;
  if (style.richText) {
    runs = RichText::Parse(text, style);
  } else {
    runs.push_back(TextRun{DecodeUtf8(text), style.color, style.bold, style.italic, style.fontSize});
  }

  std::vector<Ch> chars;
  for (const TextRun& r : runs) {
    const FaceId face = Fonts::Face(style.font, r.bold, r.italic);
    const int size = std::max(1, r.fontSize);
    for (char32_t c : r.text) {
      // Dropping '\r' makes "\r\n" a single line break.
      if (c == U'\r') continue;
      if (c == U'\t') c = U' ';
      Ch ch{c, r.color, face, size, 0, 0, Rect(), out.characterCount};
      if (c != U'\n') {
        ++out.characterCount;
        const GlyphMetrics g = metrics.Glyph(face, size, c);
        ch.advance = g.advance;
        ch.box = g.box;
        // Runs that differ only in colour still kern across their border.
        if (!chars.empty() && chars.back().face == face && chars.back().size == size && chars.back().c != U'\n')
          ch.kern = metrics.Kerning(face, size, chars.back().c, c);
      }
      chars.push_back(ch);
    }
  }

  // Greedy line breaking at spaces; a word wider than the line breaks between characters.
  const float maxW = style.wordWrap ? area.width : 0;
  // Each pair is a half-open range into chars; the space or line break that ended a line belongs
  // to neither side.
  std::vector<std::pair<size_t, size_t>> lines;
  size_t start = 0, lastSpace = SIZE_MAX;
  float x = 0;
  for (size_t i = 0; i < chars.size();) {
    const Ch& ch = chars[i];
    if (ch.c == U'\n') {
      lines.emplace_back(start, i);
      start = i + 1;
      x = 0;
      lastSpace = SIZE_MAX;
      ++i;
      continue;
    }
    const float adv = ch.advance + (i > start ? ch.kern : 0);
    // Spaces never force a break, so they may hang over the edge. Needing i > start leaves at
    // least one character per line, without which a very narrow area would loop forever. The 0.01
    // absorbs rounding when a measured width comes back as the area.
    if (maxW > 0 && ch.c != U' ' && i > start && x + adv > maxW + 0.01f) {
      if (lastSpace != SIZE_MAX && lastSpace >= start) {
        lines.emplace_back(start, lastSpace);
        start = lastSpace + 1;
      } else {
        lines.emplace_back(start, i);
        start = i;
      }
      lastSpace = SIZE_MAX;
      x = 0;
      // Re-adds what moved to the new line; character i is then tested again. With advances of 6
      // and a width of 30, "abc def" overflows at "e", breaks at the space and restarts with x = 6
      // for "d".
      for (size_t k = start; k < i; ++k) x += chars[k].advance + (k > start ? chars[k].kern : 0);
      continue;
    }
    if (ch.c == U' ') lastSpace = i;
    x += adv;
    ++i;
  }
  // Added even for empty text, so front() and back() below have a line to read.
  lines.emplace_back(start, chars.size());

  struct LineInfo {
    float width, ascent, descent, height;
  };
  std::vector<LineInfo> info;
  const FaceId baseFace = Fonts::Face(style.font, style.bold, style.italic);
  const FaceMetrics baseFm = metrics.Face(baseFace, std::max(1, style.fontSize));
  for (auto [b, e] : lines) {
    LineInfo li{0, 0, 0, 0};
    size_t last = e;
    while (last > b && chars[last - 1].c == U' ') --last;  // trailing blanks take no room
    for (size_t k = b; k < last; ++k) li.width += chars[k].advance + (k > b ? chars[k].kern : 0);
    bool any = false;
    // Runs to e, not last: trailing blanks add no width but still count towards the line's height.
    for (size_t k = b; k < e; ++k) {
      const FaceMetrics fm = metrics.Face(chars[k].face, chars[k].size);
      li.ascent = std::max(li.ascent, fm.ascent);
      li.descent = std::max(li.descent, fm.descent);
      li.height = std::max(li.height, fm.lineHeight);
      any = true;
    }
    // An empty line takes its height from the style's own face and size.
    if (!any) li = {0, baseFm.ascent, baseFm.descent, baseFm.lineHeight};
    li.height *= style.lineSpacing;
    info.push_back(li);
  }

  // Line heights count only between baselines: two lines at 20 px with the fixed metrics and
  // spacing 1 take 16 + 4 + 23 = 43.
  float total = info.front().ascent + info.back().descent;
  for (size_t k = 1; k < info.size(); ++k) total += info[k].height;
  float widest = 0;
  for (const LineInfo& li : info) widest = std::max(widest, li.width);

  const int a = static_cast<int>(style.alignment);
  // Reads the alignment as a 3 x 3 grid, row by row from the top, so the enum's order matters: 5
  // gives row 1, column 2, which is middle right.
  const int vert = a / 3, horiz = a % 3;
  float top = area.yMax();
  if (vert == 1) top = area.center().y + total / 2;
  else if (vert == 2) top = area.yMin() + total;

  const int limit = style.maxVisibleCharacters;
  float baseline = top - info.front().ascent;
  for (size_t li = 0; li < lines.size(); ++li) {
    if (li > 0) baseline -= info[li].height;
    float pen = area.xMin();
    if (horiz == 1) pen = area.center().x - info[li].width / 2;
    else if (horiz == 2) pen = area.xMax() - info[li].width;
    const auto [b, e] = lines[li];
    for (size_t k = b; k < e; ++k) {
      const Ch& ch = chars[k];
      if (k > b) pen += ch.kern;
      // Hidden characters still move the pen, so raising the limit reveals text without shifting
      // it.
      const bool shown = limit < 0 || ch.index < limit;
      if (shown && ch.box.width > 0 && ch.box.height > 0) {
        // Only the drawn position is rounded to whole pixels; pen keeps its fraction, so errors do
        // not add up along the line.
        const Rect r(std::round(pen + ch.box.x), std::round(baseline + ch.box.y), ch.box.width, ch.box.height);
        out.glyphs.push_back(TextGlyph{r, ch.c, ch.color, ch.face, ch.size});
      }
      pen += ch.advance;
    }
  }
  out.size = Vector2(widest, total);
  out.lineCount = static_cast<int>(lines.size());
  return out;
}

Vector2 MeasureText(std::string_view text, const TextStyle& style, FontMetrics& metrics, float maxWidth) {
  TextStyle s = style;
  // Without a positive maxWidth nothing wraps. The zero-height area is harmless, as the size
  // depends only on the lines.
  s.wordWrap = maxWidth > 0 && style.wordWrap;
  s.alignment = TextAlignment::UpperLeft;
  return LayoutText(text, s, Rect(0, 0, maxWidth > 0 ? maxWidth : 0, 0), metrics).size;
}

}  // namespace eng

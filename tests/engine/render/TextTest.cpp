/*
 * Follows text from tagged UTF-8 to placed glyphs. Parsing splits a string into runs with their
 * own style, and layout turns those runs into wrapped, aligned glyph rectangles. The layout tests
 * use fixed metrics instead of a real font, so positions can be worked out by hand. The last test
 * checks how font names become faces and file paths.
 */
#include <gtest/gtest.h>

#include "engine/render/Text.hpp"

namespace eng::test {
namespace {

// The brackets expose where one run ends and the next begins, which joining the text alone would
// hide.
std::string Joined(const std::vector<TextRun>& runs) {
  std::string s;
  for (const TextRun& r : runs) s += "[" + EncodeUtf8(r.text) + "]";
  return s;
}

TEST(RenderRichText, TagsBecomeRunsAndNonTagsStayText) {
  struct Case {
    const char* in;
    const char* runs;
  };
  // A closing tag returns to the enclosing style, so "z" is a run of its own after the nested
  // colour. Unknown tags, bad values and stray closing tags stay as text, while a valid tag left
  // open applies to the end.
  const Case cases[] = {
      {"plain", "[plain]"},
      {"a <color=#FF0000>red</color> b", "[a ][red][ b]"},
      {"<color=red>x<color=#00FF0080>y</color>z</color>", "[x][y][z]"},
      {"<b>bold <i>both</i></b>", "[bold ][both]"},
      {"<size=48>big</size><size=50%>half</size>", "[big][half]"},
      {"<#00FF00>short</color>", "[short]"},
      {"<color=\"yellow\">q</color>", "[q]"},
      {"a < b > c", "[a < b > c]"},
      {"<unknown>x</unknown>", "[<unknown>x</unknown>]"},
      {"<color=#GG0000>x</color>", "[<color=#GG0000>x</color>]"},
      {"</color>stray</b>", "[</color>stray</b>]"},
      {"<color=#FF0000>open", "[open]"},
      {"<size=-3>x", "[<size=-3>x]"},
  };
  TextStyle style;
  // Percentage sizes are taken from this base: 150% of 20 gives the 30 expected below.
  style.fontSize = 20;
  for (const Case& c : cases) EXPECT_EQ(Joined(RichText::Parse(c.in, style)), c.runs) << c.in;

  const auto runs = RichText::Parse("w<color=#FF000080>r</color><b><size=150%>B</size></b>", style);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].color, Color::white());
  // The last two hex digits are alpha: 80 is 128 of 255.
  EXPECT_EQ(runs[1].color, Color(1, 0, 0, 128 / 255.0f));
  EXPECT_TRUE(runs[2].bold);
  EXPECT_EQ(runs[2].fontSize, 30);
  EXPECT_EQ(RichText::Strip("<b>Lv</b> <color=#FFD21F>12</color>"), "Lv 12");

  // A label faded to half keeps its tagged words at half too.
  style.color = Color(1, 1, 1, 0.5f);
  const auto faded = RichText::Parse("a<color=#FF0000>b</color>", style);
  ASSERT_EQ(faded.size(), 2u);
  // The tag gives no alpha and so counts as opaque; the style's 0.5 is still multiplied in.
  EXPECT_FLOAT_EQ(faded[1].color.a, 0.5f);
}

TEST(RenderRichText, Utf8RoundTripsAndBadBytesAreReplaced) {
  // The characters take one to four bytes each in UTF-8, so the round trip covers each length.
  const std::string s = "Score – ÄÖ 🚚";
  EXPECT_EQ(EncodeUtf8(DecodeUtf8(s)), s);
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(DecodeUtf8("a\xFF" "b"), std::u32string(U"a\uFFFDb"));
  // A three-byte sequence cut short gives one replacement for each of its two bytes.
  EXPECT_EQ(DecodeUtf8("\xE2\x82"), std::u32string(U"\uFFFD\uFFFD"));
}

class RenderTextLayout : public ::testing::Test {
 protected:
  FixedFontMetrics fm;  // advance 0.6 x size, line height 1.15 x size
  TextStyle Style(int size = 10) {
    TextStyle s;
    s.fontSize = size;
    return s;
  }
};

TEST_F(RenderTextLayout, WrapsAtSpacesAndCountsCharactersWithoutTags) {
  TextStyle s = Style();
  // Each character is 6 px; 40 px holds six of them.
  const TextLayout l = LayoutText("aaa <b>bbb</b> cccccccccc", s, Rect(0, 0, 40, 100), fm);
  EXPECT_EQ(l.characterCount, 18);
  EXPECT_EQ(l.lineCount, 4);  // "aaa", "bbb", then the long word split as "cccccc" + "cccc"
  // The two spaces are counted among the 18 characters but give no glyphs.
  ASSERT_EQ(l.glyphs.size(), 16u);
  EXPECT_EQ(l.glyphs[0].rect.y, l.glyphs[2].rect.y);
  EXPECT_LT(l.glyphs[3].rect.y, l.glyphs[0].rect.y);  // "b" is on the next line down
  EXPECT_NE(l.glyphs[3].face, l.glyphs[0].face);      // bold face
  // The widest line is "cccccc", 6 x 6 px.
  EXPECT_FLOAT_EQ(l.size.x, 36);

  // A width of 0 means no wrapping. The empty middle line counts as a line, but line breaks do not
  // count as characters.
  const TextLayout nl = LayoutText("ab\n\ncd", s, Rect(0, 0, 0, 0), fm);
  EXPECT_EQ(nl.lineCount, 3);
  EXPECT_EQ(nl.characterCount, 4);
}

TEST_F(RenderTextLayout, VisibleCountShowsTheFirstCharactersOnly) {
  TextStyle s = Style();
  s.maxVisibleCharacters = 5;
  // Spaces count but draw nothing; the tag does not count.
  const TextLayout l = LayoutText("ab <color=red>cdef</color>", s, Rect(0, 0, 500, 50), fm);
  // The count covers the whole text, whatever the visible limit, so it can serve as the end value
  // of a gradual reveal.
  EXPECT_EQ(l.characterCount, 7);
  ASSERT_EQ(l.glyphs.size(), 4u);  // a b c d
  EXPECT_EQ(l.glyphs[3].codepoint, U'd');
  EXPECT_EQ(l.glyphs[3].color, Color::red());
  // Zero hides everything; it does not mean "no limit".
  s.maxVisibleCharacters = 0;
  EXPECT_TRUE(LayoutText("abc", s, Rect(0, 0, 500, 50), fm).glyphs.empty());
}

TEST_F(RenderTextLayout, AlignmentPlacesTheBlockInTheArea) {
  // The area spans x 100 to 220 and y 200 to 260, with y upwards. Centred text starts at 100 +
  // (120 - 24) / 2 = 148, right-aligned text at 220 - 24 = 196, and a middle block has its top at
  // 230 + 5 = 235.
  const Rect area(100, 200, 120, 60);
  struct Case {
    TextAlignment a;
    float left;    // x of the first glyph's pen
    float top;     // top of the block
  };
  // "abcd" is 24 px wide; one line is 8 ascent + 2 descent = 10 px tall.
  const Case cases[] = {
      {TextAlignment::UpperLeft, 100, 260},   {TextAlignment::UpperCenter, 148, 260},
      {TextAlignment::MiddleRight, 196, 235}, {TextAlignment::LowerLeft, 100, 210},
  };
  for (const Case& c : cases) {
    TextStyle s = Style();
    s.alignment = c.a;
    const TextLayout l = LayoutText("abcd", s, area, fm);
    ASSERT_EQ(l.glyphs.size(), 4u);
    // The glyph's box starts half a pixel right of the pen at this size, and the result is rounded
    // to whole pixels: 100.5 becomes 101.
    EXPECT_FLOAT_EQ(l.glyphs[0].rect.x, std::round(c.left + 0.5f)) << static_cast<int>(c.a);
    EXPECT_FLOAT_EQ(l.glyphs[0].rect.y, std::round(c.top - 8)) << static_cast<int>(c.a);  // baseline
  }
  EXPECT_EQ(MeasureText("abcd", Style(), fm), Vector2(24, 10));
  // "ab cd" is 30 px wide, so a limit of 20 splits it into two lines of 12 px.
  EXPECT_EQ(MeasureText("ab cd", Style(), fm, 20), Vector2(12, 21.5f));  // wrapped: 10 + one more line of 11.5
}

TEST(RenderFonts, FacesResolveToDejaVuFilesAndUnsafeNamesFallBack) {
  const FaceId regular = Fonts::Face("DejaVuSans");
  EXPECT_EQ(Fonts::Face("DejaVuSans"), regular);
  EXPECT_EQ(Fonts::Path(Fonts::Face("DejaVuSans", true)), Fonts::Folder() + "/DejaVuSans-Bold.ttf");
  EXPECT_EQ(Fonts::Path(Fonts::Face("DejaVuSans", false, true)), Fonts::Folder() + "/DejaVuSans-Oblique.ttf");
  // An unknown family still yields a usable face, the regular default one.
  EXPECT_EQ(Fonts::Path(Fonts::Face("NoSuchFamily")), Fonts::Folder() + "/DejaVuSans.ttf");
  EXPECT_EQ(Fonts::Family(Fonts::Face("../../etc/passwd")), "DejaVuSans");
}

}  // namespace
}  // namespace eng::test

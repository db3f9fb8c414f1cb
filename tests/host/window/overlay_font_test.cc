#include "host/window/overlay_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

// The rectangles as a picture of '#' and '.', `width` x `height`; a
// rectangle out of it, or one drawn over another, is a '!' there.
std::vector<std::string> Drawn(const std::vector<PictureRect>& rects, int width, int height) {
  std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
  for (const PictureRect& rect : rects) {
    for (int y = rect.y; y < rect.y + rect.height; ++y)
      for (int x = rect.x; x < rect.x + rect.width; ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) return {"!"};
        char& pixel = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
        pixel = pixel == '.' ? '#' : '!';
      }
  }
  return rows;
}

// Glyphs side by side a cell apart, lines a cell apart, at (x, y).
TEST(OverlayFontTest, GlyphsGoCellByCellAndLineByLine) {
  std::vector<PictureRect> rects;
  AppendTextRects("1.\n:", 1, 0, 1, rects);
  const std::vector<std::string> expected = {
      "...#.........",  //
      "..##.........",  //
      "...#.........",  //
      "...#.........",  //
      "...#.........",  //
      "...#....##...",  //
      "..###...##...",  //
      ".............",  //
      ".............",  //
      ".............",  //
      ".............",  //
      ".............",  //
      ".............",  //
      "..##.........",  //
      "..##.........",  //
      ".............",  //
      "..##.........",  //
      "..##.........",  //
  };
  EXPECT_EQ(Drawn(rects, 13, 18), expected);
}

// Each font pixel `scale` x `scale`, so the text stays whole at any scale,
// and one rectangle per run of lit pixels in a row.
TEST(OverlayFontTest, AScaledGlyphIsTheSameGlyphInLargerPixels) {
  std::vector<PictureRect> once, thrice;
  AppendTextRects("m", 0, 0, 1, once);
  AppendTextRects("m", 0, 0, 3, thrice);
  ASSERT_EQ(thrice.size(), once.size());
  EXPECT_EQ(once.size(), 2u + 4 * 3);  // "##.#." then four rows of "#.#.#"
  for (size_t i = 0; i < once.size(); ++i) {
    EXPECT_EQ(thrice[i], (PictureRect{3 * once[i].x, 3 * once[i].y, 3 * once[i].width, 3 * once[i].height})) << i;
  }
}

TEST(OverlayFontTest, TheSizeReachesFromTheFirstGlyphToTheLastOnesCorner) {
  const struct {
    const char* text;
    int scale;
    PictureSize size;
  } cases[] = {
      {"", 2, {0, 0}},       {"a", 1, {5, 9}},
      {"ab", 2, {22, 18}},   {"abc\nd", 1, {17, 20}},  // the longest line; the second line a cell down
      {"a\n\n", 1, {5, 31}},
  };
  for (const auto& c : cases) EXPECT_EQ(TextSize(c.text, c.scale), c.size) << c.text;
}

TEST(OverlayFontTest, TheFontKnowsDigitsLowerCaseLettersAndTheClocksMarks) {
  for (char c : std::string("0123456789abcdefghijklmnopqrstuvwxyz:. ")) EXPECT_TRUE(HasGlyph(c)) << c;
  for (char c : std::string("A-_?\n")) EXPECT_FALSE(HasGlyph(c)) << static_cast<int>(c);
  std::vector<PictureRect> rects;
  AppendTextRects("A ?", 0, 0, 1, rects);
  EXPECT_TRUE(rects.empty());
}

}  // namespace
}  // namespace host

/*
 * Turns text into filled rectangles using a constant table of glyphs drawn as strings. TextSize
 * measures a text and AppendTextRects lays it out; both walk it the same way, one column per
 * character and a new line at '\n', so a box sized by the first fits the output of the second.
 * That holds for characters the font lacks too, since they take up a column in both. Nothing here
 * keeps state between calls.
 */
#include "host/window/overlay_font.h"

#include <algorithm>
#include <array>

namespace host {
namespace {

// Rows top down, '#' lit; rows left out are blank.
struct Glyph {
  char character;
  // A glyph that lists fewer than GlyphHeight rows leaves the rest as empty views, in which the
  // search for '#' finds nothing: 'a' lists 7 rows and so draws nothing in rows 7 and 8, while 'g'
  // uses both for its descender.
  std::array<std::string_view, GlyphHeight> rows;
};

// clang-format off
constexpr Glyph Glyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {':', {"", "", ".##..", ".##..", "", ".##..", ".##.."}},
    {'.', {"", "", "", "", "", ".##..", ".##.."}},
    {' ', {}},
    {'a', {"", "", ".###.", "....#", ".####", "#...#", ".####"}},
    {'b', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "####."}},
    {'c', {"", "", ".###.", "#....", "#....", "#...#", ".###."}},
    {'d', {"....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"}},
    {'e', {"", "", ".###.", "#...#", "#####", "#....", ".###."}},
    {'f', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."}},
    {'g', {"", "", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'i', {"..#..", "", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'j', {"...#.", "", "..##.", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'m', {"", "", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'n', {"", "", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'o', {"", "", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'p', {"", "", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}},
    {'q', {"", "", ".####", "#...#", "#...#", "#...#", ".####", "....#", "....#"}},
    {'r', {"", "", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'s', {"", "", ".####", "#....", ".###.", "....#", "####."}},
    {'t', {".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."}},
    {'u', {"", "", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'v', {"", "", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'w', {"", "", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
    {'x', {"", "", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
    {'y', {"", "", "#...#", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    {'z', {"", "", "#####", "...#.", "..#..", ".#...", "#####"}},
};
// clang-format on

const Glyph* GlyphOf(char c) {
  // A linear search through the table; the pointer returned stays valid, as the table is static.
  // The space has an entry with blank rows, so it is found like a letter and differs from an
  // unknown character, which gives null.
  for (const Glyph& glyph : Glyphs) {
    if (glyph.character == c) return &glyph;
  }
  return nullptr;
}

// One rectangle per run of lit pixels in each row of the glyph.
void AppendGlyphRects(const Glyph& glyph, int x, int y, int scale, std::vector<PictureRect>& rects) {
  for (int row = 0; row < GlyphHeight; ++row) {
    const std::string_view pixels = glyph.rows[static_cast<size_t>(row)];
    for (size_t start = pixels.find('#'); start != std::string_view::npos; start = pixels.find('#', start)) {
      // A run that reaches the right edge has no '.' after it, and find then returns npos, which
      // min cuts to the row's length. "##.#." gives runs 0 to 2 and 3 to 4, "#####" the single run
      // 0 to 5.
      const size_t end = std::min(pixels.find('.', start), pixels.size());
      rects.push_back(
          {x + static_cast<int>(start) * scale, y + row * scale, static_cast<int>(end - start) * scale, scale});
      start = end;
    }
  }
}

}  // namespace

bool HasGlyph(char c) { return GlyphOf(c) != nullptr; }

PictureSize TextSize(std::string_view text, int scale) {
  // The formula below would give an empty text the height of one line, 9 x scale, so it is
  // answered first.
  if (text.empty()) return {};
  int lines = 1, longest = 0, column = 0;
  for (const char c : text) {
    if (c == '\n') {
      ++lines;
      column = 0;
      continue;
    }
    longest = std::max(longest, ++column);
  }
  // The gap after the last column and below the last line is taken off, as nothing follows it.
  // "ab\nc" at scale 2 has 2 columns and 2 lines: (2 x 6 - 1) x 2 = 22 wide and (2 x 11 - 2) x 2 =
  // 40 high.
  return {(longest * CellWidth - (CellWidth - GlyphWidth)) * scale,
          (lines * CellHeight - (CellHeight - GlyphHeight)) * scale};
}

void AppendTextRects(std::string_view text, int x, int y, int scale, std::vector<PictureRect>& rects) {
  int column = 0, line = 0;
  for (const char c : text) {
    if (c == '\n') {
      ++line;
      column = 0;
      continue;
    }
    if (const Glyph* glyph = GlyphOf(c)) {
      AppendGlyphRects(*glyph, x + column * CellWidth * scale, y + line * CellHeight * scale, scale, rects);
    }
    // Advances for unknown characters as well, which keeps the rest of the line where TextSize
    // counted it.
    ++column;
  }
}

}  // namespace host

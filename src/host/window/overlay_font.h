// The window's own small bitmap font, for the text it draws over the
// picture: digits, lower-case letters, ':', '.' and the space. A glyph is
// 5 font pixels wide and 9 tall (7 down to the line, 2 below it for the
// descenders) in a cell of 6 x 11, so that letters and lines keep apart.
#pragma once

#include <string_view>
#include <vector>

#include "host/picture/picture_geometry.h"

namespace host {

constexpr int GlyphWidth = 5;
constexpr int GlyphHeight = 9;
constexpr int CellWidth = GlyphWidth + 1;
constexpr int CellHeight = GlyphHeight + 2;

// Whether the font knows `c`; the space is known and draws nothing.
bool HasGlyph(char c);

// The size of `text`, its lines parted by '\n', from the first glyph's top
// left to the last one's bottom right, at `scale` window pixels a font pixel.
PictureSize TextSize(std::string_view text, int scale);

// Appends the filled rectangles that draw `text` with its top left at (x, y),
// each run of lit font pixels in a row one rectangle. A character the font
// does not know stays blank.
void AppendTextRects(std::string_view text, int x, int y, int scale, std::vector<PictureRect>& rects);

}  // namespace host

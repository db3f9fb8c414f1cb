/*
 * Reduces a full-colour image to bytes that index the matcher's palette. Rows are walked in
 * alternating directions, and each pixel looks up the entry nearest to its own colour plus the
 * error left on it by pixels done before. What the chosen entry misses is scaled and handed to
 * pixels still to come, through two row buffers that swap roles on every row.
 */
#include "content/paint/dither.h"

namespace content {

std::vector<uint8_t> DitherImage(const ColourImage& image, const PaletteMatcher& matcher, DitherWrap wrap,
                                 float strength, const std::vector<uint8_t>* opaque) {
  const int w = image.width, h = image.height;
  // Even rows read the first half and write the second, odd rows the reverse.
  std::vector<OkLab> error(static_cast<size_t>(w) * 2);  // this row and the next
  std::vector<uint8_t> out(static_cast<size_t>(w) * h, 0);
  auto isOpaque = [&](int x, int y) { return opaque == nullptr || (*opaque)[static_cast<size_t>(y) * w + x] != 0; };
  auto spread = [&](OkLab* row, int x, const OkLab& e, float weight) {
    if (wrap == DitherWrap::Horizontal) {
      // Adding w first keeps the remainder from going negative: with w 320, column -1 becomes 319
      // and 320 becomes 0.
      x = (x + w) % w;
    } else if (x < 0 || x >= w) {
      return;
    }
    row[x].l += e.l * weight;
    row[x].a += e.a * weight;
    row[x].b += e.b * weight;
  };
  for (int y = 0; y < h; ++y) {
    OkLab* current = error.data() + (y & 1) * w;
    OkLab* next = error.data() + ((y + 1) & 1) * w;
    // This half still holds the errors of the row before, already used up, so it is emptied before
    // new ones are added.
    for (int x = 0; x < w; ++x) next[x] = {};
    const bool leftToRight = (y & 1) == 0;
    const int step = leftToRight ? 1 : -1;
    for (int i = 0; i < w; ++i) {
      const int x = leftToRight ? i : w - 1 - i;
      // The output stays 0 and the error that reached this pixel is dropped.
      if (!isOpaque(x, y)) continue;
      const OkLab want = ToOkLab(Clamp(image.At(x, y)));
      const OkLab carried = current[x];
      const OkLab target{want.l + carried.l, want.a + carried.a, want.b + carried.b};
      const int index = matcher.Nearest(target);
      out[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(index);
      const OkLab& got = matcher.Lab(index);
      const OkLab e{(target.l - got.l) * strength, (target.a - got.a) * strength, (target.b - got.b) * strength};
      // The weights add up to 16/16, so `strength` alone sets how much of the error lives on.
      // Sideways it goes in the walking direction, and x - step below is the pixel just behind.
      spread(current, x + step, e, 7.0f / 16);
      if (y + 1 < h) {
        spread(next, x - step, e, 3.0f / 16);
        spread(next, x, e, 5.0f / 16);
        spread(next, x + step, e, 1.0f / 16);
      }
    }
  }
  return out;
}

}  // namespace content

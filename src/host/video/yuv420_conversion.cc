#include "host/video/yuv420_conversion.h"

#include <algorithm>

namespace host {
namespace {

// All arithmetic is on 16-bit lanes, which vector units multiply fastest:
// a component c (8 bits) enters as c x 256, each weight w as w x 2^16, and
// their product's high half is c x w x 256, short of it by less than one.
// The sums are in 1/256 steps, rounded to whole steps at the end.
constexpr double Kr = 0.2126;  // BT.709's weights of red and blue in luma
constexpr double Kb = 0.0722;
constexpr double Kg = 1.0 - Kr - Kb;
constexpr double LumaScale = 219.0 / 255.0;  // studio range's steps for 255 of RGB
constexpr double ChromaScale = 224.0 / 255.0;

constexpr uint16_t Fixed(double weight) { return static_cast<uint16_t>(weight * 65536.0 + 0.5); }

constexpr uint16_t LumaRed = Fixed(Kr * LumaScale);
constexpr uint16_t LumaGreen = Fixed(Kg * LumaScale);
constexpr uint16_t LumaBlue = Fixed(Kb * LumaScale);
// Cb = 128 + (B - Y) x 0.5 / (1 - Kb), Cr = 128 + (R - Y) x 0.5 / (1 - Kr);
// each one's weights sum to nothing, so greys have chroma 128.
constexpr uint16_t CbBlue = Fixed(0.5 * ChromaScale);
constexpr uint16_t CbRed = Fixed(Kr / (2 * (1 - Kb)) * ChromaScale);
constexpr uint16_t CbGreen = CbBlue - CbRed;
constexpr uint16_t CrRed = Fixed(0.5 * ChromaScale);
constexpr uint16_t CrBlue = Fixed(Kb / (2 * (1 - Kr)) * ChromaScale);
constexpr uint16_t CrGreen = CrRed - CrBlue;

constexpr uint16_t LumaOffset = 16 * 256 + 128;  // black's level, and the final rounding
constexpr uint16_t ChromaOffset = 128 * 256 + 128;

inline uint16_t Times(uint16_t value, uint16_t weight) {
  return static_cast<uint16_t>(static_cast<uint32_t>(value) * weight >> 16);
}
// The sums may pass through 0 or 65536 on the way; the result lies in 16..240.
inline uint8_t Rounded(uint16_t sum) { return static_cast<uint8_t>(sum >> 8); }

constexpr uint16_t Red(uint32_t pixel) { return static_cast<uint16_t>(pixel >> 16 & 0xFF); }
constexpr uint16_t Green(uint32_t pixel) { return static_cast<uint16_t>(pixel >> 8 & 0xFF); }
constexpr uint16_t Blue(uint32_t pixel) { return static_cast<uint16_t>(pixel & 0xFF); }

void ConvertLumaRow(const uint32_t* row, int width, uint8_t* out) {
  for (int x = 0; x < width; ++x) {
    const uint32_t pixel = row[x];
    const auto sum = static_cast<uint16_t>(LumaOffset + Times(Red(pixel) << 8, LumaRed) +
                                           Times(Green(pixel) << 8, LumaGreen) + Times(Blue(pixel) << 8, LumaBlue));
    out[x] = Rounded(sum);
  }
}

// Chroma from canvas rows above, upper, lower and below: each pair of pixels
// weighted 1, 3, 3, 1, sixteen pixels in all, whose sums (at most 16 x 255)
// enter as sum x 16, the mean x 256.
void ConvertChromaRow(const uint32_t* above, const uint32_t* upper, const uint32_t* lower, const uint32_t* below,
                      int chromaWidth, uint8_t* cb, uint8_t* cr) {
  for (int x = 0; x < chromaWidth; ++x) {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    auto add = [&](const uint32_t* row, uint16_t weight) {
      const uint32_t left = row[2 * x];
      const uint32_t right = row[2 * x + 1];
      red = static_cast<uint16_t>(red + weight * (Red(left) + Red(right)));
      green = static_cast<uint16_t>(green + weight * (Green(left) + Green(right)));
      blue = static_cast<uint16_t>(blue + weight * (Blue(left) + Blue(right)));
    };
    add(above, 1);
    add(upper, 3);
    add(lower, 3);
    add(below, 1);
    red = static_cast<uint16_t>(red << 4);
    green = static_cast<uint16_t>(green << 4);
    blue = static_cast<uint16_t>(blue << 4);
    cb[x] =
        Rounded(static_cast<uint16_t>(ChromaOffset + Times(blue, CbBlue) - Times(red, CbRed) - Times(green, CbGreen)));
    cr[x] =
        Rounded(static_cast<uint16_t>(ChromaOffset + Times(red, CrRed) - Times(green, CrGreen) - Times(blue, CrBlue)));
  }
}

}  // namespace

void ConvertTo420(const uint32_t* canvas, ptrdiff_t pitch, int width, int height, const Yuv420Planes& planes,
                  int chromaRowBegin, int chromaRowEnd) {
  auto row = [&](int y) { return canvas + pitch * std::clamp(y, 0, height - 1); };
  for (int c = chromaRowBegin; c < chromaRowEnd; ++c) {
    const int upper = 2 * c;
    ConvertLumaRow(row(upper), width, planes.y + planes.yPitch * upper);
    ConvertLumaRow(row(upper + 1), width, planes.y + planes.yPitch * (upper + 1));
    ConvertChromaRow(row(upper - 1), row(upper), row(upper + 1), row(upper + 2), width / 2,
                     planes.cb + planes.cbPitch * c, planes.cr + planes.crPitch * c);
  }
}

}  // namespace host

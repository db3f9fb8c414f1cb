#include "host/picture/picture_scaler.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "image/png_writer.h"

namespace host {
namespace {

constexpr uint32_t Opaque = 0xFF000000u;  // and black
constexpr uint32_t WeightOne = 256;

// a + (b - a) x weight/256 in each 8-bit component, rounded; red and blue
// share one multiply, as do green and alpha (alpha stays 255).
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = WeightOne - weight;
  const uint32_t redBlue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight + 0x800080u) >> 8) & 0xFF00FFu;
  const uint32_t green = (((a & 0xFF00u) * keep + (b & 0xFF00u) * weight + 0x8000u) >> 8) & 0xFF00u;
  return Opaque | redBlue | green;
}

}  // namespace

void PackDacPalette(const uint8_t* dac, uint32_t (&colours)[256]) {
  uint8_t rgb[768];
  image::ExpandDacPalette(dac, rgb);
  for (int i = 0; i < 256; ++i) {
    const uint8_t* colour = rgb + 3 * i;
    colours[i] = Opaque | uint32_t{colour[0]} << 16 | uint32_t{colour[1]} << 8 | colour[2];
  }
}

// Sharp: canvas pixel i of `picture` samples the enlargement of `factor`
// x `source` pixels at its centre, (i + 1/2) x enlarged / picture - 1/2, and
// blends the two enlarged pixels around that point; both lie in one source
// pixel except where the point falls between two. Nearest: the source pixel
// under the centre, (i + 1/2) x source / picture.
void PictureScaler::MakeTaps(int source, int picture, int factor, Scaling scaling, std::vector<Tap>& taps) {
  taps.resize(static_cast<size_t>(picture));
  const int64_t twicePicture = 2LL * picture;
  const int64_t enlarged = static_cast<int64_t>(source) * factor;
  for (int i = 0; i < picture; ++i) {
    Tap& tap = taps[static_cast<size_t>(i)];
    if (scaling == Scaling::Nearest) {
      const auto under = static_cast<int32_t>((2LL * i + 1) * source / twicePicture);
      tap = {under, under, 0};
      continue;
    }
    const int64_t position = std::max<int64_t>(0, (2LL * i + 1) * enlarged - picture);
    int64_t left = position / twicePicture;
    int64_t fraction = position % twicePicture;
    if (left >= enlarged - 1) {
      left = enlarged - 1;
      fraction = 0;
    }
    uint32_t weight = static_cast<uint32_t>((fraction * WeightOne + picture) / twicePicture);
    const auto first = static_cast<int32_t>(left / factor);
    auto second = static_cast<int32_t>(std::min(left + 1, enlarged - 1) / factor);
    if (weight == WeightOne) {
      tap = {second, second, 0};
      continue;
    }
    if (weight == 0 || second == first) {
      second = first;
      weight = 0;
    }
    tap = {first, second, weight};
  }
}

void PictureScaler::Configure(int sourceWidth, int sourceHeight, int canvasWidth, int canvasHeight, Scaling scaling) {
  if (sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ && canvasWidth == canvasWidth_ &&
      canvasHeight == canvasHeight_ && scaling == scaling_) {
    return;
  }
  sourceWidth_ = sourceWidth;
  sourceHeight_ = sourceHeight;
  canvasWidth_ = canvasWidth;
  canvasHeight_ = canvasHeight;
  scaling_ = scaling;
  picture_ = FitFourByThree(canvasWidth, canvasHeight);
  // The enlargement is never stored, so no texture limit bounds it.
  const PictureSize factors = PrescaleFactors(sourceWidth, sourceHeight, picture_.width, picture_.height, INT_MAX);
  MakeTaps(sourceWidth, picture_.width, factors.width, scaling, columns_);
  MakeTaps(sourceHeight, picture_.height, factors.height, scaling, rows_);
}

void PictureScaler::ScalePictureRow(const uint8_t* pixels, const uint32_t (&colours)[256], uint32_t* out,
                                    const Tap& row) const {
  const uint8_t* upper = pixels + static_cast<ptrdiff_t>(row.first) * sourceWidth_;
  if (row.weight == 0) {
    for (const Tap& column : columns_) {
      const uint32_t left = colours[upper[column.first]];
      *out++ = column.weight == 0 ? left : Blend(left, colours[upper[column.second]], column.weight);
    }
    return;
  }
  const uint8_t* lower = pixels + static_cast<ptrdiff_t>(row.second) * sourceWidth_;
  auto sample = [&](int32_t x) { return Blend(colours[upper[x]], colours[lower[x]], row.weight); };
  for (const Tap& column : columns_) {
    const uint32_t left = sample(column.first);
    *out++ = column.weight == 0 ? left : Blend(left, sample(column.second), column.weight);
  }
}

void PictureScaler::ScaleRows(const uint8_t* pixels, const uint32_t (&colours)[256], uint32_t* canvas, ptrdiff_t pitch,
                              int rowBegin, int rowEnd) const {
  const size_t pictureBytes = static_cast<size_t>(picture_.width) * sizeof(uint32_t);
  const int rightBar = canvasWidth_ - picture_.x - picture_.width;
  for (int y = rowBegin; y < rowEnd; ++y) {
    uint32_t* out = canvas + pitch * y;
    const int pictureRow = y - picture_.y;
    if (pictureRow < 0 || pictureRow >= picture_.height) {
      std::fill_n(out, canvasWidth_, Opaque);
      continue;
    }
    std::fill_n(out, picture_.x, Opaque);
    std::fill_n(out + picture_.x + picture_.width, rightBar, Opaque);
    const Tap& row = rows_[static_cast<size_t>(pictureRow)];
    // Rows with the same source as the one above repeat it.
    if (y > rowBegin && pictureRow > 0 && rows_[static_cast<size_t>(pictureRow - 1)] == row) {
      std::memcpy(out + picture_.x, out - pitch + picture_.x, pictureBytes);
      continue;
    }
    ScalePictureRow(pixels, colours, out + picture_.x, row);
  }
}

}  // namespace host

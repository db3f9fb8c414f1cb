// PNG files through libpng: 8-bit indexed pictures with a 256-entry palette
// (the recorder's frames, the native screenshot) and 8-bit RGB pictures (the
// upscaled screenshot).
#pragma once

#include <cstdint>
#include <string>

namespace image {

// zlib levels: the recorder writes many frames and wants speed; a screenshot
// is written once and may take its time.
constexpr int FastCompression = 1;
constexpr int DefaultCompression = 6;

// Expands the DAC's 6-bit components to 8 bits, (v << 2) | (v >> 4), so that
// 0 stays 0 and 63 becomes 255. `dac` and `rgb` hold 768 bytes.
void ExpandDacPalette(const uint8_t* dac, uint8_t* rgb);

// `pixels`: width x height palette indices, row-major; `palette`: 256 x
// red, green, blue, 8-bit. On failure returns false and sets `error` to one
// line naming the file.
bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* palette, int compression, std::string& error);

// `rgb`: width x height x (red, green, blue), row-major.
bool WriteRgbPng(const std::string& path, const uint8_t* rgb, int width, int height,
                 int compression, std::string& error);

}  // namespace image

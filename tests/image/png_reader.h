// Reads PNG files back in tests with libpng's reader, without
// transformations, so what is checked is what the file stores.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace test_png {

struct DecodedPng {
  int width = 0;
  int height = 0;
  int colourType = -1;
  int bitDepth = 0;
  std::vector<png_color> palette;
  std::vector<uint8_t> rows;  // unpacked as stored
};

// Reads a PNG back with libpng's reader, without transformations. Every
// libpng call is in this frame, the file is opened and closed by the caller.
// A file still being written fails quietly; the caller sees an empty result.
[[noreturn]] inline void QuietPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
inline void QuietPngWarning(png_structp, png_const_charp) {}

inline bool DecodePng(FILE* file, DecodedPng& result) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietPngError, QuietPngWarning);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  result.width = static_cast<int>(png_get_image_width(png, info));
  result.height = static_cast<int>(png_get_image_height(png, info));
  result.colourType = png_get_color_type(png, info);
  result.bitDepth = png_get_bit_depth(png, info);
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count) != 0) result.palette.assign(colours, colours + count);
  const size_t stride = png_get_rowbytes(png, info);
  result.rows.resize(stride * result.height);
  for (int y = 0; y < result.height; ++y) png_read_row(png, result.rows.data() + stride * y, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

inline DecodedPng ReadPng(const std::string& path) {
  DecodedPng result;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return result;
  if (!DecodePng(file, result)) result = DecodedPng{};
  std::fclose(file);
  return result;
}

}  // namespace test_png

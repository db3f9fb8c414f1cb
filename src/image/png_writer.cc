#include "image/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace image {
namespace {

struct PngError {
  char message[256] = {};
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngError*>(png_get_error_ptr(png));
  std::snprintf(error->message, sizeof error->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The open file and libpng's write and info structures, freed on every path.
class PngOutput {
 public:
  PngOutput(const std::string& path, PngError& error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) return;
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~PngOutput() {
    if (png_ != nullptr) png_destroy_write_struct(&png_, info_ != nullptr ? &info_ : nullptr);
    if (file_ != nullptr) std::fclose(file_);
  }
  PngOutput(const PngOutput&) = delete;
  PngOutput& operator=(const PngOutput&) = delete;

  bool Ready() const { return info_ != nullptr; }
  // Closes the file; false when the last buffered bytes could not be written.
  bool Close() {
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed;
  }

  FILE* file_ = nullptr;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

struct PictureLayout {
  const uint8_t* rows;
  int width;
  int height;
  int bytesPerPixel;
  const uint8_t* palette;  // null for RGB
  int compression;
};

// Every libpng call happens inside this frame, so libpng's longjmp on an
// error skips no destructor.
bool EncodePicture(PngOutput& output, const PictureLayout& layout) {
  png_structp png = output.png_;
  png_infop info = output.info_;
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, output.file_);
  png_set_compression_level(png, layout.compression);
  if (layout.palette != nullptr) {
    png_set_IHDR(png, info, layout.width, layout.height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i) {
      colours[i] = {layout.palette[3 * i], layout.palette[3 * i + 1], layout.palette[3 * i + 2]};
    }
    png_set_PLTE(png, info, colours, 256);
    // Filters rarely pay off on indexed pictures and cost time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  } else {
    png_set_IHDR(png, info, layout.width, layout.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  }
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(layout.width) * layout.bytesPerPixel;
  for (int y = 0; y < layout.height; ++y) png_write_row(png, layout.rows + stride * y);
  png_write_end(png, info);
  return true;
}

bool WritePicture(const std::string& path, const PictureLayout& layout, std::string& error) {
  PngError pngError;
  PngOutput output(path, pngError);
  if (output.file_ == nullptr) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  if (!output.Ready()) {
    error = "cannot write " + path + ": libpng could not start";
    return false;
  }
  if (!EncodePicture(output, layout)) {
    error = "cannot write " + path + ": " + pngError.message;
    return false;
  }
  if (std::ferror(output.file_) != 0 || !output.Close()) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

void ExpandDacPalette(const uint8_t* dac, uint8_t* rgb) {
  for (int i = 0; i < 768; ++i) {
    const uint8_t v = dac[i] & 0x3F;
    rgb[i] = static_cast<uint8_t>((v << 2) | (v >> 4));
  }
}

bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* palette, int compression, std::string& error) {
  return WritePicture(path, {pixels, width, height, 1, palette, compression}, error);
}

bool WriteRgbPng(const std::string& path, const uint8_t* rgb, int width, int height,
                 int compression, std::string& error) {
  return WritePicture(path, {rgb, width, height, 3, nullptr, compression}, error);
}

}  // namespace image

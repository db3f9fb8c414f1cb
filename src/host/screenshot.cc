/*
 * Finds a free pair of numbered names, then writes one indexed picture twice: at its own size with
 * its palette, and enlarged into RGB by repeating pixels. The palette is expanded once for both
 * files, and a failure of the first file ends the save before the enlargement is built.
 */
#include "host/screenshot.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "host/picture_geometry.h"
#include "host/png_writer.h"

namespace host {
namespace {

std::string NumberedName(int number, const char* suffix) {
  char name[48];
  std::snprintf(name, sizeof name, "screenshot-%04d%s.png", number, suffix);
  return name;
}

}  // namespace

ScreenshotNames NextScreenshotNames(const std::string& directory) {
  const std::filesystem::path dir(directory);
  for (int number = 1;; ++number) {
    ScreenshotNames names{NumberedName(number, ""), NumberedName(number, "-4x3")};
    std::error_code ignored;
    // One existing file of the pair is enough to skip the number, so both new files always share
    // one.
    if (!std::filesystem::exists(dir / names.native, ignored) &&
        !std::filesystem::exists(dir / names.upscaled, ignored)) {
      return names;
    }
  }
}

bool SaveScreenshot(const std::string& directory, const uint8_t* pixels, int width, int height,
                    const uint8_t* dacPalette, ScreenshotNames& names, std::string& error) {
  uint8_t palette[768];
  ExpandDacPalette(dacPalette, palette);
  names = NextScreenshotNames(directory);
  const std::filesystem::path dir(directory);
  if (!WriteIndexedPng((dir / names.native).string(), pixels, width, height, palette,
                       DefaultCompression, error)) {
    return false;
  }
  const PictureSize size = UpscaledScreenshotSize(width, height);
  // The divisions are meant to be exact, and neither side may be 0. For 320x200 enlarged to
  // 1600x1200 the factors are 5 across and 6 down.
  const int factorX = size.width / width;
  const int factorY = size.height / height;
  std::vector<uint8_t> rgb(static_cast<size_t>(size.width) * size.height * 3);
  for (int y = 0; y < size.height; ++y) {
    // With a factor of 6, output rows 0 to 5 all read source row 0, and row 6 starts on row 1.
    const uint8_t* source = pixels + static_cast<size_t>(y / factorY) * width;
    uint8_t* out = rgb.data() + static_cast<size_t>(y) * size.width * 3;
    for (int x = 0; x < size.width; ++x) {
      const uint8_t* colour = palette + 3 * source[x / factorX];
      *out++ = colour[0];
      *out++ = colour[1];
      *out++ = colour[2];
    }
  }
  return WriteRgbPng((dir / names.upscaled).string(), rgb.data(), size.width, size.height,
                     DefaultCompression, error);
}

}  // namespace host

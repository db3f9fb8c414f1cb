/*
 * Turns one indexed picture and its DAC palette into two PNG files that share a number.
 * SaveScreenshot makes the folder, picks the pair of names, writes the picture at its own size,
 * then scales the same pixels and writes them as RGB. The first step that fails ends the work with
 * false, so a native file can be left without its partner.
 */
#include "host/window/screenshot.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/user_folder.h"
#include "host/picture/picture_geometry.h"
#include "host/picture/picture_scaler.h"
#include "image/png_writer.h"

namespace host {
namespace {

std::string NumberedName(int number, const char* suffix) {
  char name[48];
  std::snprintf(name, sizeof name, "screenshot-%04d%s.png", number, suffix);
  return name;
}

}  // namespace

std::string ScreenshotFolder() {
  const std::filesystem::path pictures = UserFolder("XDG_PICTURES_DIR", "Pictures");
  if (pictures.empty()) return {};
  return (pictures / "tideglass").string();
}

ScreenshotNames NextScreenshotNames(const std::string& directory) {
  const std::filesystem::path dir(directory);
  for (int number = 1;; ++number) {
    ScreenshotNames names{NumberedName(number, ""), NumberedName(number, "-4x3")};
    std::error_code ignored;
    // Both names must be free, so a native file without its partner still uses up its number: with
    // only screenshot-0001.png there, the next pair is 0002. A query that fails counts as absent.
    if (!std::filesystem::exists(dir / names.native, ignored) &&
        !std::filesystem::exists(dir / names.upscaled, ignored)) {
      return names;
    }
  }
}

bool SaveScreenshot(const std::string& directory, const uint8_t* pixels, int width, int height,
                    const uint8_t* dacPalette, ScreenshotNames& names, std::string& error) {
  const std::filesystem::path dir(directory);
  std::error_code made;
  std::filesystem::create_directories(dir, made);
  // A folder that is already there sets no error, so the code is tested and not the call's result.
  if (made) {
    error = "cannot make the folder " + directory + ": " + made.message();
    return false;
  }
  uint8_t palette[768];
  image::ExpandDacPalette(dacPalette, palette);
  names = NextScreenshotNames(directory);
  if (!image::WriteIndexedPng((dir / names.native).string(), pixels, width, height, palette, image::DefaultCompression,
                              error)) {
    return false;
  }
  const PictureSize size = UpscaledScreenshotSize;
  PictureScaler scaler;
  scaler.Configure(width, height, size.width, size.height, Scaling::Sharp);
  uint32_t colours[256];
  PackDacPalette(dacPalette, colours);
  const size_t count = static_cast<size_t>(size.width) * size.height;
  std::vector<uint32_t> canvas(count);
  scaler.Scale(pixels, colours, canvas.data(), size.width);
  std::vector<uint8_t> rgb(count * 3);
  for (size_t i = 0; i < count; ++i) {
    // A canvas pixel holds red in bits 16 to 23, green below it and blue lowest: 0xFF8040 becomes
    // 255, 128, 64.
    rgb[3 * i] = static_cast<uint8_t>(canvas[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(canvas[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(canvas[i]);
  }
  return image::WriteRgbPng((dir / names.upscaled).string(), rgb.data(), size.width, size.height,
                            image::DefaultCompression, error);
}

}  // namespace host

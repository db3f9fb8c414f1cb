// Screenshots of the real-time show: the picture at its native size as an
// indexed PNG with the DAC palette, and the same picture at 4:3 as a
// 1600x1200 RGB PNG, whatever the mode (the sharp scaling: 320x200 is
// exactly five by six). They are numbered so that no earlier screenshot is
// overwritten, in a folder of the user's pictures.
#pragma once

#include <cstdint>
#include <string>

#include "host/picture/picture_geometry.h"

namespace host {

constexpr PictureSize UpscaledScreenshotSize{1600, 1200};

struct ScreenshotNames {
  std::string native;    // screenshot-NNNN.png
  std::string upscaled;  // screenshot-NNNN-4x3.png
};

// $XDG_PICTURES_DIR/tideglass, else ~/Pictures/tideglass; empty when neither
// the variable nor HOME is set.
std::string ScreenshotFolder();

// The first number from 1 whose two files are both absent in `directory`.
ScreenshotNames NextScreenshotNames(const std::string& directory);

// Writes both files into `directory`, making it first when it is missing;
// false with `error` set.
bool SaveScreenshot(const std::string& directory, const uint8_t* pixels, int width, int height,
                    const uint8_t* dacPalette, ScreenshotNames& names, std::string& error);

}  // namespace host

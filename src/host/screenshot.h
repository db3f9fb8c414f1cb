// Screenshots of the real-time show: the picture at its native size as an
// indexed PNG with the DAC palette, and the same picture enlarged to 4:3 by
// whole factors (320x200 becomes 1600x1200) as an RGB PNG. They are numbered
// so that no earlier screenshot is overwritten.
#pragma once

#include <cstdint>
#include <string>

namespace host {

struct ScreenshotNames {
  std::string native;    // screenshot-NNNN.png
  std::string upscaled;  // screenshot-NNNN-4x3.png
};

// The first number from 1 whose two files are both absent in `directory`.
ScreenshotNames NextScreenshotNames(const std::string& directory);

// Writes both files into `directory`; false with `error` set.
bool SaveScreenshot(const std::string& directory, const uint8_t* pixels, int width, int height,
                    const uint8_t* dacPalette, ScreenshotNames& names, std::string& error);

}  // namespace host

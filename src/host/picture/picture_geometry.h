// Where the scan-out goes on screen. Every mode fills a 4:3 picture, as on a
// monitor of the time (320x200, 360x240, 360x360 and 640x480 alike), placed
// in the middle of an output of any shape with black bars beside or above.
#pragma once

namespace host {

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

struct PictureSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The largest 4:3 rectangle inside an output of the given size, centred.
PictureRect FitFourByThree(int outputWidth, int outputHeight);

// The window's first size: the largest 4:3 that fits 80% of the desktop.
PictureSize DefaultWindowSize(int desktopWidth, int desktopHeight);

// The sharp scaling's first stage: whole factors for a nearest-neighbour
// enlargement of the source, the smallest that make it at least as large as
// the picture on screen in each direction (at least 1), so that the linear
// stage that follows only shrinks and blurs no more than one screen pixel
// at each source pixel's edge. `maxSide` bounds each side of the result.
PictureSize PrescaleFactors(int sourceWidth, int sourceHeight, int pictureWidth, int pictureHeight, int maxSide);

}  // namespace host

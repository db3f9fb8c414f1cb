/*
 * Fits 4:3 pictures into outputs in whole pixels; DefaultWindowSize builds on FitFourByThree, and
 * PrescaleFactors picks the sharp scaling's enlargement.
 */
#include "host/picture/picture_geometry.h"

#include <algorithm>

namespace host {
namespace {

// Rounds up for a >= 0 and b > 0: 640 over 360 gives 999 / 360 = 2.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

PictureRect FitFourByThree(int outputWidth, int outputHeight) {
  PictureRect rect;
  // Compare 4:3 against the output's shape in 64 bits: outputs of any size.
  if (static_cast<long long>(outputWidth) * 3 >= static_cast<long long>(outputHeight) * 4) {
    // 1920x1080 comes here (5760 >= 4320) and gives 1440x1080 at x = 240.
    rect.height = outputHeight;
    rect.width = static_cast<int>(static_cast<long long>(outputHeight) * 4 / 3);
  } else {
    rect.width = outputWidth;
    rect.height = static_cast<int>(static_cast<long long>(outputWidth) * 3 / 4);
  }
  rect.x = (outputWidth - rect.width) / 2;
  rect.y = (outputHeight - rect.height) / 2;
  return rect;
}

PictureSize DefaultWindowSize(int desktopWidth, int desktopHeight) {
  const PictureRect rect = FitFourByThree(desktopWidth * 4 / 5, desktopHeight * 4 / 5);
  return {std::max(rect.width, 4), std::max(rect.height, 3)};
}

PictureSize PrescaleFactors(int sourceWidth, int sourceHeight, int pictureWidth, int pictureHeight, int maxSide) {
  auto factor = [maxSide](int source, int picture) {
    const int wanted = std::max(1, CeilDiv(picture, source));
    // The division rounds down, so source x factor stays within maxSide unless the source alone
    // exceeds it. `source` must not be 0.
    return std::max(1, std::min(wanted, maxSide / source));
  };
  return {factor(sourceWidth, pictureWidth), factor(sourceHeight, pictureHeight)};
}

}  // namespace host

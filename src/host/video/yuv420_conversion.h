// The canvas (0xAARRGGBB words) as H.264's 4:2:0 pictures in BT.709's
// studio range, filtered as the video's pictures always were: Y from each
// pixel; Cb and Cr from each pair of pixels side by side, and vertically
// from the four rows around the chroma row's centre weighted 1, 3, 3, 1
// (the edge row standing in for rows beyond the picture). Each output is
// rounded once from exact integer sums.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

struct Yuv420Planes {
  uint8_t* y;
  uint8_t* cb;
  uint8_t* cr;
  ptrdiff_t yPitch;  // bytes from one row to the next
  ptrdiff_t cbPitch;
  ptrdiff_t crPitch;
};

// Converts chroma rows [chromaRowBegin, chromaRowEnd) of a canvas of even
// width and height: luma rows 2 x begin to 2 x end, reading canvas rows one
// beyond them. Row ranges may be converted by several threads at once.
void ConvertTo420(const uint32_t* canvas, ptrdiff_t pitch, int width, int height, const Yuv420Planes& planes,
                  int chromaRowBegin, int chromaRowEnd);

}  // namespace host

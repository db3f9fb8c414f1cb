/*
 * Compares ConvertTo420 with libswscale on generated pictures. Each picture is painted into a BGR0
 * canvas frame, converted once by each of the two, and the results are compared plane by plane. A
 * difference of one step is accepted, more is not. The frames come from NewFrame, and their rows
 * may be padded, so pixels are reached through linesize.
 */
#include "host/video/yuv420_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "host/video/av_handles.h"

namespace host {
namespace {

// Colours at the ends of every component's range, and the greys between.
constexpr uint32_t EdgeColours[] = {0xFF000000u, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF00FFFFu,
                                    0xFFFF00FFu, 0xFFFFFF00u, 0xFF010101u, 0xFF7F7F7Fu, 0xFF808080u, 0xFFFEFEFEu};
constexpr int ColourCount = sizeof EdgeColours / sizeof EdgeColours[0];

// A named test picture whose pixels are computed from their position, so none has to be stored.
struct Picture {
  const char* name;
  int width;
  int height;
  std::function<uint32_t(int x, int y)> pixel;
};

// Depends on the position alone, so a failure can be repeated.
uint32_t Noise(int x, int y) {
  uint32_t state = static_cast<uint32_t>(x * 7919 + y * 104729 + 17);
  state = state * 1103515245u + 12345u;
  // The low 8 bits of such a generator repeat after few steps, so the upper 24 become the colour.
  return 0xFF000000u | (state >> 8 & 0xFFFFFFu);
}

// Widths and heights are all even, because a chroma sample covers two by two pixels. The width of
// 38 is no multiple of 4, so its rows do not end on a block of 4, 8 or 16 pixels.
const Picture Pictures[] = {
    {"colours in a scatter", 24, 18, [](int x, int y) { return EdgeColours[(x * 5 + y * 3 + x * y) % ColourCount]; }},
    {"one colour a row", 8, 2 * ColourCount, [](int, int y) { return EdgeColours[y % ColourCount]; }},
    {"one colour a column", 2 * ColourCount, 6, [](int x, int) { return EdgeColours[x % ColourCount]; }},
    {"rows of single pixels", 16, 10, [](int x, int y) { return EdgeColours[(y * 7 + x / 8) % ColourCount]; }},
    {"a checkerboard of primaries", 12, 12, [](int x, int y) { return EdgeColours[2 + (x + y) % 3]; }},
    {"noise", 38, 22, Noise},
};

FrameHandle NewFrame(AVPixelFormat format, int width, int height) {
  FrameHandle frame(av_frame_alloc());
  frame->format = format;
  frame->width = width;
  frame->height = height;
  // ASSERT_GE would need a function returning void, hence EXPECT_GE. Alignment 0 lets libavutil
  // choose the row padding.
  EXPECT_GE(av_frame_get_buffer(frame.get(), 0), 0);
  return frame;
}

// The converter the video encoder used before it had its own.
void ConvertWithSwscale(const AVFrame* canvas, AVFrame* picture) {
  SwsHandle converter(sws_getContext(canvas->width, canvas->height, AV_PIX_FMT_BGR0, canvas->width, canvas->height,
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  // BT.709 on both sides, from full range (1) to limited range (0). Brightness 0 and contrast and
  // saturation of 1 << 16, which is 1.0 in 16.16 fixed point, leave the picture otherwise
  // unchanged.
  sws_setColorspaceDetails(converter.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
  sws_scale(converter.get(), canvas->data, canvas->linesize, 0, canvas->height, picture->data, picture->linesize);
}

// The largest difference of the two pictures on one plane.
int LargestDifference(const AVFrame* a, const AVFrame* b, int plane, int width, int height) {
  int largest = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The bytes are promoted to int, so the difference can be negative and needs abs. Padding
      // past the width is not compared.
      const int difference = a->data[plane][y * a->linesize[plane] + x] - b->data[plane][y * b->linesize[plane] + x];
      largest = std::max(largest, std::abs(difference));
    }
  }
  return largest;
}

// Within one step of swscale on every plane: both round the same exact
// filtering, each its own way.
TEST(Yuv420ConversionTest, MatchesSwscaleWithinOneStep) {
  for (const Picture& picture : Pictures) {
    SCOPED_TRACE(picture.name);
    FrameHandle canvas = NewFrame(AV_PIX_FMT_BGR0, picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(canvas->data[0] + y * canvas->linesize[0]);
      for (int x = 0; x < picture.width; ++x) row[x] = picture.pixel(x, y);
    }
    FrameHandle expected = NewFrame(AV_PIX_FMT_YUV420P, picture.width, picture.height);
    ConvertWithSwscale(canvas.get(), expected.get());
    FrameHandle converted = NewFrame(AV_PIX_FMT_YUV420P, picture.width, picture.height);
    const Yuv420Planes planes{converted->data[0],     converted->data[1],     converted->data[2],
                              converted->linesize[0], converted->linesize[1], converted->linesize[2]};
    // The canvas pitch is wanted in pixels, so the byte count is divided by 4. The last two
    // arguments cover all chroma rows: 0 to 9 for a height of 18.
    ConvertTo420(reinterpret_cast<const uint32_t*>(canvas->data[0]), canvas->linesize[0] / 4, picture.width,
                 picture.height, planes, 0, picture.height / 2);
    EXPECT_LE(LargestDifference(converted.get(), expected.get(), 0, picture.width, picture.height), 1) << "Y";
    EXPECT_LE(LargestDifference(converted.get(), expected.get(), 1, picture.width / 2, picture.height / 2), 1) << "Cb";
    EXPECT_LE(LargestDifference(converted.get(), expected.get(), 2, picture.width / 2, picture.height / 2), 1) << "Cr";
  }
}

}  // namespace
}  // namespace host

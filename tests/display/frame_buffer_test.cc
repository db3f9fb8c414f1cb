/*
 * Follows the back buffer from creation through presentation to release. Creation and release
 * change the shared globals BackBuffer, RowTable and ClipWindow together, so each test releases
 * the buffer it made before it ends. Presenting a frame also needs mode 13h to be set beforehand.
 */
#include "display/frame_buffer.h"

#include <gtest/gtest.h>

#include "display/video_mode.h"
#include "platform/machine.h"

namespace {

TEST(FrameBufferTest, CreationClearsTheBufferAndSetsTheTableAndWindow) {
  ASSERT_EQ(CreateBackBuffer(), 1);
  ASSERT_NE(BackBuffer, nullptr);
  for (int32_t i = 0; i < FrameBytes; ++i) ASSERT_EQ(BackBuffer[i], 0) << i;
  EXPECT_EQ(RowTable[0], BackBuffer);
  // The last row starts at 199 * 320 = 63,680.
  EXPECT_EQ(RowTable[199], BackBuffer + 63680);
  EXPECT_EQ(ScreenBase, 0xA0000u);
  const ClipRectangle& w = ClipWindow;
  EXPECT_EQ((std::array<int32_t, 6>{w.left, w.right, w.top, w.bottom, w.width, w.height}),
            (std::array<int32_t, 6>{0, 319, 0, 199, 320, 200}));
  ReleaseBackBuffer();
}

TEST(FrameBufferTest, ReleaseEmptiesTheTableAndShrinksTheWindow) {
  ASSERT_EQ(CreateBackBuffer(), 1);
  ReleaseBackBuffer();
  EXPECT_EQ(BackBuffer, nullptr);
  for (uint8_t* row : RowTable) EXPECT_EQ(row, nullptr);
  const ClipRectangle& w = ClipWindow;
  EXPECT_EQ((std::array<int32_t, 6>{w.left, w.right, w.top, w.bottom, w.width, w.height}),
            (std::array<int32_t, 6>{0, 0, 0, 0, 1, 1}));
}

// In mode 13h byte i of the window lands in plane i & 3 at offset i & ~3.
TEST(FrameBufferTest, PresentCopiesTheWholeFrameAndNothingBeyond) {
  // The reset matters for the second loop, which expects zeros in the window after the frame,
  // bytes 64,000 to 65,535.
  platform::ResetMachine();
  SetVideoMode(GraphicsMode13h);
  ASSERT_EQ(CreateBackBuffer(), 1);
  for (int32_t i = 0; i < FrameBytes; ++i) BackBuffer[i] = static_cast<uint8_t>(i * 7 + 1);
  PresentFrame();
  for (int32_t i = 0; i < FrameBytes; ++i) {
    // Byte 5, for example, is read from plane 1 at offset 4.
    ASSERT_EQ(platform::VideoPlane(i & 3)[i & ~3], static_cast<uint8_t>(i * 7 + 1)) << i;
  }
  for (int32_t i = FrameBytes; i < 0x10000; ++i) {
    ASSERT_EQ(platform::VideoPlane(i & 3)[i & ~3], 0) << i;
  }
  ReleaseBackBuffer();
}

}  // namespace

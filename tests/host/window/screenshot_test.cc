/*
 * Saves screenshots to a temporary folder and reads the PNG files back, to check the picture with
 * its palette, the larger 4:3 copy, the numbering of the names and what happens when the folder is
 * missing or cannot be made. The tests go through SaveScreenshot, which fills in the names it used
 * or an error text. As numbering depends on what the folder already holds, each test starts with
 * an empty one.
 */
#include "host/window/screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "image/png_reader.h"

namespace host {
namespace {

// The process number in the folder's name keeps test processes that run at the same time out of
// each other's files. SetUp clears the folder first, since a run that was cut short may have left
// pictures that would shift the numbers.
class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("screenshot_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
};

TEST_F(ScreenshotTest, NativeIndexedAndUpscaledPicturesOfTheSameFrame) {
  const int width = 320, height = 200;
  std::vector<uint8_t> pixels(width * height);
  for (int y = 0; y < height; ++y) {
    // The index changes along both axes, so swapped, shifted or repeated rows and columns do not
    // go unnoticed.
    for (int x = 0; x < width; ++x) pixels[y * width + x] = static_cast<uint8_t>(x ^ (y * 3));
  }
  uint8_t dac[768];
  // 256 colours of three levels each, masked to the 0 to 63 that a VGA DAC holds.
  for (int i = 0; i < 768; ++i) dac[i] = static_cast<uint8_t>((i * 5) & 63);

  ScreenshotNames names;
  std::string error;
  ASSERT_TRUE(SaveScreenshot(dir_.string(), pixels.data(), width, height, dac, names, error)) << error;
  EXPECT_EQ(names.native, "screenshot-0001.png");
  EXPECT_EQ(names.upscaled, "screenshot-0001-4x3.png");

  const test_png::DecodedPng native = test_png::ReadPng((dir_ / names.native).string());
  EXPECT_EQ(native.colourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(native.width, width);
  EXPECT_EQ(native.height, height);
  EXPECT_EQ(native.rows, pixels);
  ASSERT_EQ(native.palette.size(), 256u);
  // Widens 6 bits to 8 by repeating the top two bits at the bottom, so that 63 becomes 255 and not
  // 252; 32 becomes 130.
  auto expand = [](uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); };
  // Green of colour 7 is at 3 * 7 + 1 = 22.
  EXPECT_EQ(native.palette[7].green, expand(dac[22]));

  // 320x200 at 4:3: five screen pixels across and six down for each.
  const test_png::DecodedPng upscaled = test_png::ReadPng((dir_ / names.upscaled).string());
  EXPECT_EQ(upscaled.colourType, PNG_COLOR_TYPE_RGB);
  ASSERT_EQ(upscaled.width, 1600);
  ASSERT_EQ(upscaled.height, 1200);
  bool allMatch = true;
  // Steps of 7 and 3 share no factor with the blocks' 6 rows and 5 columns, so the samples fall on
  // every position within a block. The loops stop at the first wrong pixel to keep a failure
  // short.
  for (int y = 0; y < 1200 && allMatch; y += 7) {
    for (int x = 0; x < 1600 && allMatch; x += 3) {
      // Screen pixel (12, 14), for one, must have the colour of picture pixel (2, 2).
      const uint8_t index = pixels[(y / 6) * width + x / 5];
      for (int c = 0; c < 3; ++c) {
        if (upscaled.rows[(y * 1600 + x) * 3 + c] != expand(dac[3 * index + c])) {
          allMatch = false;
          ADD_FAILURE() << "pixel " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(ScreenshotTest, NumbersSkipEveryNameInUse) {
  // Either file of a pair in use takes its number.
  std::ofstream(dir_ / "screenshot-0001.png") << "x";
  std::ofstream(dir_ / "screenshot-0002-4x3.png") << "x";
  // Asking for the next names does not reserve them: the first save below still gets 0003, and
  // only the file it writes moves the second one on to 0004.
  EXPECT_EQ(NextScreenshotNames(dir_.string()).native, "screenshot-0003.png");

  uint8_t pixel = 0;
  uint8_t dac[768] = {};
  ScreenshotNames names;
  std::string error;
  ASSERT_TRUE(SaveScreenshot(dir_.string(), &pixel, 1, 1, dac, names, error)) << error;
  EXPECT_EQ(names.native, "screenshot-0003.png");
  ASSERT_TRUE(SaveScreenshot(dir_.string(), &pixel, 1, 1, dac, names, error)) << error;
  EXPECT_EQ(names.native, "screenshot-0004.png");
  EXPECT_EQ(std::filesystem::file_size(dir_ / "screenshot-0001.png"), 1u);  // untouched
}

TEST_F(ScreenshotTest, AMissingFolderIsMadeOnFirstUse) {
  // Two levels are missing here, so making just the last folder would fail.
  const std::filesystem::path folder = dir_ / "pictures" / "tideglass";
  uint8_t pixel = 0;
  uint8_t dac[768] = {};
  ScreenshotNames names;
  std::string error;
  ASSERT_TRUE(SaveScreenshot(folder.string(), &pixel, 1, 1, dac, names, error)) << error;
  EXPECT_TRUE(std::filesystem::exists(folder / "screenshot-0001.png"));
  EXPECT_TRUE(std::filesystem::exists(folder / "screenshot-0001-4x3.png"));
}

TEST_F(ScreenshotTest, AFolderThatCannotBeMadeIsReported) {
  // A plain file where a parent folder is needed makes creation fail for every user, which taking
  // away write permission would not do for root.
  std::ofstream(dir_ / "file") << "x";
  uint8_t pixel = 0;
  uint8_t dac[768] = {};
  ScreenshotNames names;
  std::string error;
  EXPECT_FALSE(SaveScreenshot((dir_ / "file" / "gone").string(), &pixel, 1, 1, dac, names, error));
  EXPECT_NE(error.find("gone"), std::string::npos) << error;
}

// Every mode's picture becomes 1600x1200: a picture of four coloured
// quarters keeps each colour in its own quarter of the 4:3 copy.
TEST_F(ScreenshotTest, TheFourByThreeCopyIs1600x1200ForEveryMode) {
  // The quarters use colours 1 to 4. Colour 0 stays black, so a pixel that was never filled
  // matches no quarter.
  uint8_t dac[768] = {};
  const uint8_t quarterColours[4][3] = {{63, 0, 0}, {0, 63, 0}, {0, 0, 63}, {63, 63, 0}};
  for (int q = 0; q < 4; ++q)
    for (int c = 0; c < 3; ++c) dac[3 * (q + 1) + c] = quarterColours[q][c];
  for (const PictureSize mode :
       {PictureSize{320, 200}, PictureSize{360, 240}, PictureSize{360, 360}, PictureSize{640, 480}}) {
    std::vector<uint8_t> pixels(static_cast<size_t>(mode.width) * mode.height);
    // In 360x240, pixel (200, 130) is in the right and lower halves: 1 + 1 + 2 * 1 = 4, the last
    // colour.
    for (int y = 0; y < mode.height; ++y)
      for (int x = 0; x < mode.width; ++x)
        pixels[y * mode.width + x] = static_cast<uint8_t>(1 + (x * 2 / mode.width) + 2 * (y * 2 / mode.height));
    // A folder for each mode, such as 320200 for 320x200, keeps the modes' pictures apart.
    const std::filesystem::path folder = dir_ / std::to_string(mode.width * 1000 + mode.height);
    ScreenshotNames names;
    std::string error;
    ASSERT_TRUE(SaveScreenshot(folder.string(), pixels.data(), mode.width, mode.height, dac, names, error)) << error;
    const test_png::DecodedPng upscaled = test_png::ReadPng((folder / names.upscaled).string());
    ASSERT_EQ(upscaled.width, 1600) << mode.width << "x" << mode.height;
    ASSERT_EQ(upscaled.height, 1200) << mode.width << "x" << mode.height;
    // The middle of each quarter, 400 and 300 pixels in from its corner.
    for (int q = 0; q < 4; ++q) {
      // Quarter 3 is read at (1200, 900). So far from the borders, a scale that is no whole
      // number, such as 360 to 1600, cannot bring in a neighbour's colour.
      const int x = 400 + 800 * (q % 2), y = 300 + 600 * (q / 2);
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(upscaled.rows[(static_cast<size_t>(y) * 1600 + x) * 3 + c], quarterColours[q][c] ? 255 : 0)
            << mode.width << "x" << mode.height << ", quarter " << q;
      }
    }
  }
}

}  // namespace
}  // namespace host

/*
 * Checks the PNG writers by round trip: patterned pixels are written to a file, read back through
 * libpng by ReadPng, and compared in size, colour type, palette and bytes. A second group runs one
 * PngEncoder over a series of pictures and compares its files with those of an encoder built for
 * that picture alone. Failure paths must return false and name the file in the error text. The
 * last test covers the palette expansion, which needs no file.
 */
#include "image/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "image/png_reader.h"

namespace image {
namespace {

using test_png::DecodedPng;
using test_png::ReadPng;

// The process id in the directory name keeps test processes that run at the same time apart. Tests
// within one process reuse the name one after another, which works because TearDown removes the
// whole directory.
class PngWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("png_writer_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string PathOf(const char* name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

TEST_F(PngWriterTest, IndexedPictureReadsBackWithAllIndicesAndTheFullPalette) {
  // 7 x 3 (odd width, so no row padding hides a stride error), every index
  // distinct from its neighbours, a palette whose every entry differs.
  const int width = 7, height = 3;
  std::vector<uint8_t> pixels(width * height);
  // Starts at index 255, so the highest palette entry is in use, then wraps: 36, 73, 110. Since 37
  // is odd, none of the 21 pixels repeats a value.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 + 255);
  uint8_t palette[768];
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 7);

  std::string error;
  ASSERT_TRUE(WriteIndexedPng(PathOf("a.png"), pixels.data(), width, height, palette, FastCompression, error)) << error;
  const DecodedPng png = ReadPng(PathOf("a.png"));
  EXPECT_EQ(png.width, width);
  EXPECT_EQ(png.height, height);
  EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.bitDepth, 8);
  // Has to be an ASSERT: a failed read yields an empty palette, and the loop below would index
  // past its end.
  ASSERT_EQ(png.palette.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(png.palette[i].red, palette[3 * i]);
    EXPECT_EQ(png.palette[i].green, palette[3 * i + 1]);
    EXPECT_EQ(png.palette[i].blue, palette[3 * i + 2]);
  }
  // At 8 bits per index a stored row is 7 bytes, so the decoded rows are the 21 input bytes
  // without any padding.
  EXPECT_EQ(png.rows, pixels);
}

TEST_F(PngWriterTest, RgbPictureReadsBackByteForByte) {
  const int width = 5, height = 4;
  std::vector<uint8_t> rgb(width * height * 3);
  // Wraps past 255 from byte 24 on (264 becomes 8), so the 15-byte rows differ from each other.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 11);
  std::string error;
  ASSERT_TRUE(WriteRgbPng(PathOf("b.png"), rgb.data(), width, height, DefaultCompression, error)) << error;
  const DecodedPng png = ReadPng(PathOf("b.png"));
  EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(png.bitDepth, 8);
  EXPECT_EQ(png.width, width);
  EXPECT_EQ(png.height, height);
  EXPECT_EQ(png.rows, rgb);
}

// Returns the raw bytes, or an empty vector when the file cannot be opened.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// An encoder keeps its buffers and its last deflated rows from one picture to
// the next. Whatever came before (a larger picture, an RGB one, the same
// rows, rows that differ only in their first or last byte), each file must
// read back as its picture and be, byte for byte, what a fresh encoder writes.
TEST_F(PngWriterTest, AnEncoderReusedForOtherPicturesWritesWhatAFreshOneWrites) {
  struct Picture {
    const char* name;
    int width, height;
    bool indexed;
    int changedByte;  // flipped in the common pattern; -1 for none
  };
  // The order matters, because each entry is judged against what the encoder kept from the one
  // before. "again" repeats "frame" exactly, "last" differs from it only in byte 63999 (320 x 200
  // - 1), and "first" restores that byte while changing byte 0.
  const Picture pictures[] = {
      {"big", 640, 480, true, -1},   {"small", 3, 2, true, -1},     {"rgb", 33, 17, false, -1},
      {"frame", 320, 200, true, -1}, {"again", 320, 200, true, -1}, {"last", 320, 200, true, 63999},
      {"first", 320, 200, true, 0},  {"tiny", 1, 1, false, -1},
  };
  uint8_t palette[768];
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(255 - i);
  for (const int compression : {FastCompression, DefaultCompression}) {
    PngEncoder encoder(compression);
    for (const Picture& p : pictures) {
      SCOPED_TRACE(p.name);
      std::vector<uint8_t> bytes(static_cast<size_t>(p.width) * p.height * (p.indexed ? 1 : 3));
      // Depends on i alone, so pictures of equal size start from identical bytes.
      for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i * i) >> 3);
      if (p.changedByte >= 0) bytes[p.changedByte] ^= 0x5A;
      const auto write = [&](PngEncoder& with, const std::string& path) {
        std::string error;
        const bool written = p.indexed ? with.WriteIndexed(path, bytes.data(), p.width, p.height, palette, error)
                                       : with.WriteRgb(path, bytes.data(), p.width, p.height, error);
        EXPECT_TRUE(written) << error;
      };
      write(encoder, PathOf("reused.png"));
      PngEncoder fresh(compression);
      write(fresh, PathOf("fresh.png"));
      const DecodedPng png = ReadPng(PathOf("reused.png"));
      EXPECT_EQ(png.width, p.width);
      EXPECT_EQ(png.height, p.height);
      EXPECT_EQ(png.colourType, p.indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB);
      EXPECT_TRUE(png.rows == bytes);
      EXPECT_TRUE(FileBytes(PathOf("reused.png")) == FileBytes(PathOf("fresh.png")));
    }
  }
}

TEST_F(PngWriterTest, UncreatableFileIsOneLineNamingIt) {
  uint8_t pixel = 0;
  uint8_t palette[768] = {};
  std::string error;
  // SetUp does not create the "missing" directory, so the file cannot be created there.
  const std::string path = PathOf("missing/c.png");
  EXPECT_FALSE(WriteIndexedPng(path, &pixel, 1, 1, palette, FastCompression, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST_F(PngWriterTest, FullDiskIsReportedNotSilentlyTruncated) {
  // On Linux this device opens normally and then fails writes with "no space left", so the error
  // arises after the file has been opened.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  std::vector<uint8_t> pixels(320 * 200, 5);
  uint8_t palette[768] = {};
  std::string error;
  EXPECT_FALSE(WriteIndexedPng("/dev/full", pixels.data(), 320, 200, palette, FastCompression, error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}

TEST(ExpandDacPaletteTest, SixBitValuesSpreadOverTheFullEightBitRange) {
  struct Case {
    uint8_t dac;
    uint8_t expanded;
  };
  // (v << 2) | (v >> 4): the top two bits repeat into the bottom two.
  const Case cases[] = {{0, 0}, {1, 4}, {15, 60}, {16, 65}, {32, 130}, {48, 195}, {63, 255}};
  for (const Case& c : cases) {
    uint8_t dac[768] = {};
    uint8_t rgb[768] = {};
    // Setting only the first and last of the 768 bytes shows that the conversion covers the whole
    // palette, and rgb[1] that neighbours stay apart. For 48 the result is 192 | 3 = 195.
    dac[0] = c.dac;
    dac[767] = c.dac;
    ExpandDacPalette(dac, rgb);
    EXPECT_EQ(rgb[0], c.expanded) << "dac " << int(c.dac);
    EXPECT_EQ(rgb[767], c.expanded) << "dac " << int(c.dac);
    EXPECT_EQ(rgb[1], 0);
  }
}

}  // namespace
}  // namespace image

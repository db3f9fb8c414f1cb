/*
 * Checks the text FormatFrameLine builds from a FrameRecord, which is one JSON object ending in a
 * newline. Two tests compare a whole line, so key order, spacing and nulls are pinned to the
 * character. The rest cut or search out one part, such as the scene number, the palette digits or
 * the time, and check it over several values.
 */
#include "host/record/frame_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace host {
namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// hasTime, t and image are left as the record's defaults here, and the expected line shows that as
// null for both t and image. The 768 zero bytes become 1536 digits.
TEST(FrameLogTest, LineHasExactlyTheKeysInOrderWithNullsForMissingTimeAndImage) {
  uint8_t palette[768] = {};
  FrameRecord record;
  record.frame = 0;
  record.time = 0.0;
  record.tick = 0;
  record.sceneIndex = 0;
  record.bound = 0;
  record.mode = "text";
  record.width = 640;
  record.height = 400;
  record.palette = palette;
  std::string line;
  FormatFrameLine(record, line);
  EXPECT_EQ(line,
            "{\"frame\":0,\"time\":0.0,\"tick\":0,\"sceneIndex\":0,\"bound\":0,\"scene\":0,\"t\":null,"
            "\"mode\":\"text\",\"width\":640,\"height\":400,\"palette\":\"" +
                Repeat("00", 768) + "\",\"image\":null}\n");
}

TEST(FrameLogTest, ValuesOfARunningSceneAndThePaletteAsLowercaseHex) {
  uint8_t palette[768] = {};
  // Bytes at both ends of the palette catch a shift or a cut: three at the start and one at index
  // 767 leave 764 zero bytes between. 0x0A needs its leading zero to come out as 0a.
  palette[0] = 0x3F;
  palette[1] = 0x0A;
  palette[2] = 0x10;
  palette[767] = 0x2B;
  FrameRecord record;
  record.frame = 1234567;
  record.time = 0.5;
  record.tick = 7;
  record.sceneIndex = 10012;
  record.bound = 13;
  record.hasTime = true;
  record.t = -300;
  record.mode = "planar4";
  record.width = 360;
  record.height = 240;
  record.palette = palette;
  record.image = "frame-1234567.png";
  std::string line;
  FormatFrameLine(record, line);
  EXPECT_EQ(line,
            "{\"frame\":1234567,\"time\":0.5,\"tick\":7,\"sceneIndex\":10012,\"bound\":13,\"scene\":13,"
            "\"t\":-300,\"mode\":\"planar4\",\"width\":360,\"height\":240,\"palette\":\"3f0a10" +
                Repeat("00", 764) + "2b\",\"image\":\"frame-1234567.png\"}\n");

  // t of 0 is a time, not a missing one.
  record.t = 0;
  FormatFrameLine(record, line);
  // The earlier line held -300 for t, so this text can only come from the second call. The comma
  // in the search stops a longer number from matching.
  EXPECT_NE(line.find("\"t\":0,"), std::string::npos);
}

// The scene as a viewer counts it, beside the bound it runs under: the
// show steps over bound 16, so the scenes after bound 15 are one less.
TEST(FrameLogTest, SceneIsTheNumberOfTheBoundsScene) {
  uint8_t palette[768] = {};
  const struct {
    int32_t bound;
    // Both numbers with their commas, so that scene 1 is not found inside scene 15.
    const char* pair;
  } cases[] = {
      {0, "\"bound\":0,\"scene\":0,"},    {1, "\"bound\":1,\"scene\":1,"},    {15, "\"bound\":15,\"scene\":15,"},
      {17, "\"bound\":17,\"scene\":16,"}, {19, "\"bound\":19,\"scene\":18,"},
  };
  for (const auto& c : cases) {
    FrameRecord record;
    record.bound = c.bound;
    record.mode = "13h";
    record.palette = palette;
    std::string line;
    FormatFrameLine(record, line);
    // The message shows only the start of the line, since the palette alone takes 1536 characters.
    EXPECT_NE(line.find(c.pair), std::string::npos) << line.substr(0, 80);
  }
}

// Every byte value, three times over in different places: two lowercase
// digits each, high digit first.
TEST(FrameLogTest, PaletteBytesOfEveryValueAsTwoHexDigits) {
  uint8_t palette[768];
  // 17 is odd, so i * 17 modulo 256 takes every byte value once in each block of 256. Adding i /
  // 256 shifts each block by one: entries 0, 256 and 512 hold 0, 1 and 2.
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 17 + i / 256);
  std::string expected;
  for (const uint8_t byte : palette) {
    // Two digits and the terminating null that snprintf writes.
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    expected += digits;
  }
  FrameRecord record;
  record.mode = "13h";
  record.palette = palette;
  std::string line;
  FormatFrameLine(record, line);
  // 11 is the length of the key with its quotes, the colon and the quote that opens the value.
  const size_t at = line.find("\"palette\":\"") + 11;
  EXPECT_EQ(line.substr(at, 2 * 768), expected);
  // The next key must follow right after 1536 digits, which shows the palette is neither longer
  // nor shorter.
  EXPECT_EQ(line.substr(at + 2 * 768, 10), "\",\"image\":");
}

TEST(FrameLogTest, TimeReadsBackAsTheSameDouble) {
  uint8_t palette[768] = {};
  // 1/70 has no exact binary form, 3.0 has no fraction to print, and 1e-7 is small enough to
  // invite an exponent.
  for (const double time : {1.0 / 70.0, 12345.0 / 70.0, 3.0, 1e-7}) {
    FrameRecord record;
    record.time = time;
    record.mode = "13h";
    record.palette = palette;
    std::string line;
    FormatFrameLine(record, line);
    const size_t at = line.find("\"time\":") + 7;
    const size_t end = line.find(',', at);
    const std::string text = line.substr(at, end - at);
    // Exact equality is intended: too few printed digits would read back as a neighbouring double.
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), time) << text;
    // A plain 3 would read back equal too, so this also demands a point or an exponent.
    EXPECT_NE(text.find_first_of(".e"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace host

// The scan-out: the indexed picture and palette a monitor would show, of the
// size the registers select.
#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"

namespace {

constexpr uint32_t Window = platform::VideoWindowAddress;

class ScanOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    pixels.assign(platform::ScanOutBufferBytes, 0);
  }
  static void SetMode(uint32_t eax, uint32_t ebx = 0) {
    platform::Registers registers;
    registers.eax = eax;
    registers.ebx = ebx;
    platform::VideoInterrupt(registers);
  }
  platform::ScanOutFrame Scan() {
    platform::ScanOutFrame frame;
    platform::ScanOut(pixels.data(), frame);
    return frame;
  }
  std::vector<uint8_t> pixels;
};

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 320);
  return bytes;
}

TEST_F(ScanOutTest, Mode13hShowsTheRowMajorFrameWrittenAtTheWindow) {
  SetMode(0x13);
  const std::vector<uint8_t> frameBytes = Pattern(64000);
  platform::MoveVideoDwords(Window, reinterpret_cast<const uint32_t*>(frameBytes.data()), 16000);
  platform::OutPort8(0x3C8, 3);
  for (uint8_t v : {10, 20, 30}) platform::OutPort8(0x3C9, v);

  const platform::ScanOutFrame frame = Scan();
  EXPECT_EQ(platform::ScanOutModeName(frame.mode), "13h");
  EXPECT_EQ(frame.width, 320);
  EXPECT_EQ(frame.height, 200);
  EXPECT_TRUE(std::equal(frameBytes.begin(), frameBytes.end(), pixels.begin()));
  EXPECT_EQ(frame.palette[9], 10);
  EXPECT_EQ(frame.palette[10], 20);
  EXPECT_EQ(frame.palette[11], 30);
}

// Mode 13h as the monitor reads it, pixel by pixel: byte i = start x 4 +
// y x offset x 8 + x, modulo 64 KB, in plane i & 3 at i & ~3. Start addresses
// near the end of the planes make rows wrap to their beginning mid-row.
TEST_F(ScanOutTest, Mode13hFollowsTheStartAddressAcrossTheEndOfThePlanes) {
  SetMode(0x13);
  platform::OutPort16(0x3C4, 0x0604);  // chain-4 off to fill each plane with its own noise
  for (uint8_t plane = 0; plane < 4; ++plane) {
    std::vector<uint8_t> noise = Pattern(platform::PlaneBytes);
    for (uint8_t& v : noise) v = static_cast<uint8_t>(v * 3 + plane);
    platform::OutPort16(0x3C4, static_cast<uint16_t>((1u << (8 + plane)) | 0x02));
    platform::WriteVideoMemory(Window, noise.data(), platform::PlaneBytes);
  }
  platform::OutPort16(0x3C4, 0x0E04);
  for (const uint16_t start : {0x0000, 0x0001, 0x3F00, 0x3FEB, 0x3FFF}) {
    SCOPED_TRACE(start);
    platform::OutPort16(0x3D4, static_cast<uint16_t>(0x0C | (start & 0xFF00)));
    platform::OutPort16(0x3D4, static_cast<uint16_t>(0x0D | (start << 8)));
    const platform::ScanOutFrame frame = Scan();
    ASSERT_EQ(platform::ScanOutModeName(frame.mode), "13h");
    const uint32_t rowBytes = platform::CrtcRegister(0x13) * 8u;
    int wrong = 0;
    for (int32_t y = 0; y < frame.height; ++y) {
      for (int32_t x = 0; x < frame.width; ++x) {
        const uint32_t i = (start * 4u + y * rowBytes + x) & 0xFFFF;
        wrong += pixels[y * frame.width + x] != platform::VideoPlane(i & 3)[i & ~3u];
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(ScanOutTest, UnchainedStartAddressMovesTheShownPictureByWholeRows) {
  SetMode(0x13);
  platform::OutPort16(0x3C4, 0x0604);  // chain-4 off: 320x200 unchained
  platform::OutPort16(0x3D4, 0x0014);  // byte addressing
  platform::OutPort16(0x3C4, 0x0102);  // plane 0 only
  const uint8_t marker = 0x99;
  platform::WriteVideoMemory(Window + 80 + 2, &marker, 1);  // plane 0, row 1 (80 bytes), column 2 -> x = 8
  EXPECT_EQ(platform::ScanOutModeName(Scan().mode), "planar0");
  EXPECT_EQ(pixels[320 + 8], 0x99);

  platform::OutPort16(0x3D4, 0x500D);  // start address 80: row 1 at the top
  Scan();
  EXPECT_EQ(pixels[8], 0x99);
  EXPECT_EQ(pixels[320 + 8], 0x00);
}

TEST_F(ScanOutTest, AnUnchainedSizeOfNoPlanarModeShowsAsPlainPlanar) {
  SetMode(0x13);
  platform::OutPort16(0x3C4, 0x0604);  // chain-4 off: 320x200 unchained
  platform::OutPort16(0x3D4, 0x7F12);  // vertical display end 383: 192 double-scanned rows
  const platform::ScanOutFrame frame = Scan();
  EXPECT_EQ(platform::ScanOutModeName(frame.mode), "planar");
  EXPECT_EQ(frame.width, 320);
  EXPECT_EQ(frame.height, 192);
}

TEST_F(ScanOutTest, Vesa101ShowsTheVbeFrame) {
  SetMode(0x4F02, 0x101);
  const std::vector<uint8_t> bytes = Pattern(65536);
  platform::WriteVideoMemory(Window, bytes.data(), 65536);
  const platform::ScanOutFrame frame = Scan();
  EXPECT_EQ(platform::ScanOutModeName(frame.mode), "vesa101");
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 480);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), pixels.begin()));
  EXPECT_EQ(pixels[65536], 0);
}

// A host that writes no picture describes the frame from the registers alone;
// that must name the mode, size and palette the scan-out itself would give.
TEST_F(ScanOutTest, DescriptionMatchesTheScanOutInEveryMemoryLayout) {
  struct Case {
    const char* name;
    void (*enter)();
  };
  const Case cases[] = {
      {"text at power-on", [] {}},
      {"mode 13h", [] { SetMode(0x13); }},
      {"unchained 320x200",
       [] {
         SetMode(0x13);
         platform::OutPort16(0x3C4, 0x0604);
       }},
      {"VESA 101h", [] { SetMode(0x4F02, 0x101); }},
  };
  for (const Case& c : cases) {
    platform::ResetMachine();
    c.enter();
    platform::OutPort8(0x3C8, 200);
    for (uint8_t v : {1, 2, 63}) platform::OutPort8(0x3C9, v);
    platform::ScanOutFrame described;
    platform::DescribeScanOut(described);
    const platform::ScanOutFrame scanned = Scan();
    EXPECT_EQ(described.mode, scanned.mode) << c.name;
    EXPECT_EQ(described.width, scanned.width) << c.name;
    EXPECT_EQ(described.height, scanned.height) << c.name;
    EXPECT_EQ(described.palette, scanned.palette) << c.name;
  }
}

}  // namespace

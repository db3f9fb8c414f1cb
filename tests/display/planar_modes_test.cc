// The planar mode switch, plane selection and picture upload, seen through
// the virtual PC's registers, planes, port trace and scan-out.
#include "display/planar_modes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine.h"

namespace {

// The virtual PC is shared by all tests, so it is reset on both sides of each one; registers,
// planes and counters would carry over otherwise.
class PlanarModesTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override { platform::ResetMachine(); }
};

std::vector<uint8_t> Picture(int32_t width, int32_t height) {
  std::vector<uint8_t> picture(static_cast<size_t>(width * height));
  // The period 251 is odd, so the four planes get different bytes, and the second term shifts the
  // pattern every 1000 bytes. Byte 1000 is 247 + 1 = 248.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i % 251 + i / 1000);
  return picture;
}

TEST_F(PlanarModesTest, Mode4SetsTheOffsetTo45AndTheStartAddressTo0) {
  EnterPlanarMode(4);
  // The offset register counts in two-byte steps: 360 pixels over four planes are 90 bytes a row,
  // hence 45.
  EXPECT_EQ(platform::CrtcRegister(0x13), 45);
  EXPECT_EQ(platform::CrtcRegister(0x0C), 0);
  EXPECT_EQ(platform::CrtcRegister(0x0D), 0);
  EXPECT_EQ(platform::MiscOutputRegister(), 0xE7);
  // Chain-4 is off, so the planes are addressed one by one.
  EXPECT_EQ(platform::SequencerRegister(4), 0x06);
  EXPECT_EQ(platform::SequencerRegister(2), 0x0F);
  EXPECT_EQ(platform::CrtcRegister(0x01), 0x59);  // protection was lifted before the pairs
  EXPECT_EQ(CurrentPlanarScreen.mode, 4);
  EXPECT_EQ(CurrentPlanarScreen.width, 360);
  EXPECT_EQ(CurrentPlanarScreen.height, 240);
  EXPECT_EQ(CurrentPlanarScreen.bytesPerPlane, 21600);
}

TEST_F(PlanarModesTest, Mode0KeepsTheMiscRegisterOfMode13hAndUses40) {
  platform::OutPort8(0x3C2, 0xE7);  // whatever was there: the BIOS mode set brings 63h
  EnterPlanarMode(0);
  EXPECT_EQ(platform::MiscOutputRegister(), 0x63);
  // 320 pixels over four planes are 80 bytes a row, or 40 steps of two.
  EXPECT_EQ(platform::CrtcRegister(0x13), 40);
}

TEST_F(PlanarModesTest, TheSwitchWritesThePortsInItsOrder) {
  platform::SetPortTrace(true);
  EnterPlanarMode(4);
  const std::vector<platform::PortWrite> trace = platform::TakePortTrace();
  // The sequencer is held in reset, value 1, while the miscellaneous output register changes the
  // clock, and is released with 3 afterwards. Bit 7 of CRTC register 11h is then cleared, since it
  // write-protects registers 0 to 7.
  std::vector<platform::PortWrite> expected = {
      {0x3C4, 0x04}, {0x3C5, 0x06}, {0x3C4, 0x00}, {0x3C5, 0x01}, {0x3C2, 0xE7},
      {0x3C4, 0x00}, {0x3C5, 0x03}, {0x3D4, 0x11}, {0x3D5, 0x0E},  // 8Eh without bit 7
  };
  // Index and value of each CRTC register. 11h gets 0xAC, which sets the protection bit again, so
  // it has to come after registers 0 to 7.
  const uint8_t pairs[16][2] = {{0x00, 0x6B}, {0x01, 0x59}, {0x02, 0x5A}, {0x03, 0x8E}, {0x04, 0x5E}, {0x05, 0x8A},
                                {0x06, 0x0D}, {0x07, 0x3E}, {0x09, 0x41}, {0x10, 0xEA}, {0x11, 0xAC}, {0x12, 0xDF},
                                {0x14, 0x00}, {0x15, 0xE7}, {0x16, 0x06}, {0x17, 0xE3}};
  for (const auto& pair : pairs) {
    expected.push_back({0x3D4, pair[0]});
    expected.push_back({0x3D5, pair[1]});
  }
  // The plane mask is the last sequencer index written, so index 2 stays selected and SelectPlane
  // needs the data port alone.
  const std::vector<platform::PortWrite> tail = {{0x3C4, 0x02}, {0x3C5, 0x0F}, {0x3D4, 0x13}, {0x3D5, 45},
                                                 {0x3D4, 0x0C}, {0x3D5, 0x00}, {0x3D4, 0x0D}, {0x3D5, 0x00}};
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(platform::Counters().videoInterruptCalls, 1u);
}

TEST_F(PlanarModesTest, EnteringAModeClearsEveryPlane) {
  EnterPlanarMode(5);
  platform::FillVideoMemory(platform::VideoWindowAddress, 0xEE, platform::VideoWindowSize);  // all four planes
  // Shows that the fill reached the end of the last plane; otherwise the zeros found later would
  // prove little.
  ASSERT_EQ(platform::VideoPlane(3)[0xFFFF], 0xEE);
  EnterPlanarMode(4);
  for (int plane = 0; plane < 4; ++plane) {
    const uint8_t* bytes = platform::VideoPlane(plane);
    int nonZero = 0;
    // Counts the bytes that are not zero, so a plane that was not cleared gives one failure
    // instead of thousands.
    for (int i = 0; i < platform::PlaneBytes; ++i) nonZero += bytes[i] != 0;
    EXPECT_EQ(nonZero, 0) << "plane " << plane;
  }
}

TEST_F(PlanarModesTest, SelectPlaneWritesOnlyTheSequencerDataPort) {
  EnterPlanarMode(4);
  platform::SetPortTrace(true);
  // The argument is a mask, not a plane number: 4 selects plane 2. It relies on the index that
  // EnterPlanarMode left behind.
  SelectPlane(4);
  EXPECT_EQ(platform::TakePortTrace(), (std::vector<platform::PortWrite>{{0x3C5, 0x04}}));
  EXPECT_EQ(platform::SequencerRegister(2), 0x04);
}

TEST_F(PlanarModesTest, UploadPutsEveryFourthPictureByteIntoEachPlaneInOrder) {
  EnterPlanarMode(4);
  const std::vector<uint8_t> picture = Picture(360, 240);
  platform::SetPortTrace(true);
  UploadPlanarPicture(picture.data(), 360, 240);
  EXPECT_EQ(platform::TakePortTrace(),
            (std::vector<platform::PortWrite>{{0x3C5, 1}, {0x3C5, 2}, {0x3C5, 4}, {0x3C5, 8}}));
  for (int plane = 0; plane < 4; ++plane) {
    const uint8_t* bytes = platform::VideoPlane(plane);
    // Plane p holds bytes p, p + 4, p + 8 and so on: byte 1 of plane 2 is picture byte 6.
    for (int i = 0; i < 21600; ++i) ASSERT_EQ(bytes[i], picture[4 * i + plane]) << plane << " " << i;
    // The first byte past the picture still has the zero from the mode switch, so the upload did
    // not run over.
    EXPECT_EQ(bytes[21600], 0) << plane;
  }
  // The last byte of plane 0 comes from 4 * 21599 = 86396, and that of plane 3 from 86399, the end
  // of the picture.
  EXPECT_EQ(platform::VideoPlane(0)[21599], picture[86396]);
  EXPECT_EQ(platform::VideoPlane(3)[21599], picture[86399]);
}

TEST_F(PlanarModesTest, EachModeScansOutAtItsTableSizeShowingTheUploadedPicture) {
  struct Case {
    int32_t width, height;
  };
  // The position in this list is the mode number.
  const Case sizes[PlanarModeCount] = {{320, 200}, {320, 240}, {320, 400}, {360, 200}, {360, 240}, {360, 360}};
  std::vector<uint8_t> pixels(platform::ScanOutBufferBytes);
  for (int32_t mode = 0; mode < PlanarModeCount; ++mode) {
    SCOPED_TRACE(mode);
    const Case size = sizes[mode];
    EXPECT_EQ(PlanarModeTable[mode].width, size.width);
    EXPECT_EQ(PlanarModeTable[mode].height, size.height);
    EXPECT_EQ(PlanarModeTable[mode].bytesPerPlane, size.width * size.height / 4);
    const std::vector<uint8_t> picture = Picture(size.width, size.height);
    // The machine is not reset between modes, so each switch must also undo what the previous mode
    // left.
    EnterPlanarMode(mode);
    UploadPlanarPicture(picture.data(), size.width, size.height);
    platform::ScanOutFrame frame;
    platform::ScanOut(pixels.data(), frame);
    EXPECT_EQ(platform::ScanOutModeName(frame.mode), "planar" + std::to_string(mode));
    EXPECT_EQ(frame.width, size.width);
    EXPECT_EQ(frame.height, size.height);
    // The scan-out has its rows packed without gaps, so it can be compared with the picture in one
    // run.
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), pixels.begin()));
  }
}

TEST_F(PlanarModesTest, AModeNumberOutsideTheTableChangesNothing) {
  // 6 is the first number past the table and -1 the last before it.
  EnterPlanarMode(6);
  EnterPlanarMode(-1);
  EXPECT_EQ(platform::Counters().videoInterruptCalls, 0u);
  EXPECT_EQ(platform::SequencerRegister(4), 0x02);  // still text mode
}

}  // namespace

// Interrupt 10h: the BIOS mode set, the default palette, and the VBE
// services for mode 101h with their settings.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "common/little_endian.h"
#include "platform/machine.h"

namespace {

// The tests poke bytes through this one address in every mode; the mode and bank set beforehand
// decide which video memory they reach.
constexpr uint32_t Window = platform::VideoWindowAddress;

// Returns AX alone, so a test that needs another output register must build its own Registers. For
// the VBE services AX is the status: AL = 4Fh says the call is known, AH = 0 success and AH = 1
// failure, giving 0x004F and 0x014F.
uint16_t CallVideo(uint32_t eax, uint32_t ebx = 0, uint32_t edx = 0) {
  platform::Registers registers;
  registers.eax = eax;
  registers.ebx = ebx;
  registers.edx = edx;
  platform::VideoInterrupt(registers);
  return static_cast<uint16_t>(registers.eax);
}

// Three bytes per entry in the order red, green, blue. The index must be 0..255, since nothing
// checks it: 255 reads bytes 765 to 767, the last of the array.
std::array<uint8_t, 3> Colour(const std::array<uint8_t, 768>& palette, int index) {
  return {palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2]};
}

class VideoBiosTest : public ::testing::Test {
 protected:
  // The machine is global state. Tests that expect exact counter values, such as two VBE calls,
  // depend on starting from a fresh reset.
  void SetUp() override { platform::ResetMachine(); }
};

TEST_F(VideoBiosTest, Mode13hLoadsItsRegistersClearsThePlanesAndResetsTheDac) {
  // The first mode set lets the fill below reach the planes. Planes and palette are then dirtied,
  // so that the second mode set has something to clear.
  CallVideo(0x13);
  const uint8_t fill = 0x5A;
  platform::FillVideoMemory(Window, fill, platform::VideoWindowSize);
  // One index write is enough: the DAC moves on to the next colour by itself after each three data
  // writes, so 768 writes cover all 256 entries.
  platform::OutPort8(0x3C8, 0);
  for (int i = 0; i < 768; ++i) platform::OutPort8(0x3C9, 0x3F);

  CallVideo(0x13);
  EXPECT_EQ(platform::MiscOutputRegister(), 0x63);
  const uint8_t sequencer[5] = {0x03, 0x01, 0x0F, 0x00, 0x0E};
  for (uint8_t i = 0; i < 5; ++i) EXPECT_EQ(platform::SequencerRegister(i), sequencer[i]) << int(i);
  const uint8_t crtc[25] = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF};
  for (uint8_t i = 0; i < 25; ++i) EXPECT_EQ(platform::CrtcRegister(i), crtc[i]) << int(i);
  for (int plane = 0; plane < 4; ++plane) {
    const uint8_t* bytes = platform::VideoPlane(plane);
    int nonZero = 0;
    // Adds 1 for each byte that is not zero, so a failure reports one count per plane instead of a
    // line for every byte.
    for (int i = 0; i < platform::PlaneBytes; ++i) nonZero += bytes[i] != 0;
    EXPECT_EQ(nonZero, 0) << "plane " << plane;
  }
  EXPECT_EQ(Colour(platform::DacPalette(), 15), (std::array<uint8_t, 3>{63, 63, 63}));
  // Colour 1 proves the reload: after the writes above it held 63, 63, 63. Colour 15 is white in
  // both states.
  EXPECT_EQ(Colour(platform::DacPalette(), 1), (std::array<uint8_t, 3>{0, 0, 42}));
}

TEST_F(VideoBiosTest, DefaultPaletteHasEgaColoursGreysAndHueRamps) {
  CallVideo(0x13);
  const auto palette = platform::DacPalette();
  struct Case {
    int index;
    std::array<uint8_t, 3> rgb;
  };
  // The picks sit on the seams of the table. From 32 on, nine ramps of 24 hues follow each other,
  // each starting at a blue: 32, 56, 80, then the darker 104, 128, 152, and the darkest 176, 200,
  // 224. They end at 32 + 9 * 24 = 248, where the black entries begin.
  const Case cases[] = {
      {0, {0, 0, 0}},      {4, {42, 0, 0}},     {6, {42, 21, 0}},   {7, {42, 42, 42}},  {8, {21, 21, 21}},
      {9, {21, 21, 63}},   {14, {63, 63, 21}},  {15, {63, 63, 63}}, {16, {0, 0, 0}},    {17, {5, 5, 5}},
      {23, {24, 24, 24}},  {31, {63, 63, 63}},  {32, {0, 0, 63}},   {33, {16, 0, 63}},  {34, {31, 0, 63}},
      {35, {47, 0, 63}},   {36, {63, 0, 63}},   {39, {63, 0, 16}},  {40, {63, 0, 0}},   {44, {63, 63, 0}},
      {48, {0, 63, 0}},    {52, {0, 63, 63}},   {55, {0, 16, 63}},  {56, {31, 31, 63}}, {57, {39, 31, 63}},
      {80, {45, 45, 63}},  {81, {49, 45, 63}},  {104, {0, 0, 28}},  {105, {7, 0, 28}},  {128, {14, 14, 28}},
      {129, {17, 14, 28}}, {152, {20, 20, 28}}, {176, {0, 0, 16}},  {200, {8, 8, 16}},  {224, {11, 11, 16}},
      {225, {12, 11, 16}}, {247, {11, 12, 16}}, {248, {0, 0, 0}},   {255, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Colour(palette, c.index), c.rgb) << "colour " << c.index;
}

TEST_F(VideoBiosTest, TextModeShowsBlackAndKeepsTheVbeFrame) {
  ASSERT_EQ(CallVideo(0x4F02, 0x101), 0x004F);
  const uint8_t byte = 0x77;
  // No bank has been selected since the mode set, so the byte lands at offset 5 of the frame.
  platform::WriteVideoMemory(Window + 5, &byte, 1);
  CallVideo(0x03);
  EXPECT_FALSE(platform::VbeModeActive());
  EXPECT_EQ(platform::VbeFrame()[5], 0x77);
  // Filled with a value other than 0, so that the black pixels checked below must have been
  // written by ScanOut.
  std::vector<uint8_t> pixels(platform::ScanOutBufferBytes, 0xEE);
  platform::ScanOutFrame frame;
  platform::ScanOut(pixels.data(), frame);
  EXPECT_EQ(platform::ScanOutModeName(frame.mode), "text");
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 400);
  // ASSERT stops at the first wrong pixel; EXPECT could print up to 256,000 failures.
  for (int i = 0; i < 640 * 400; ++i) ASSERT_EQ(pixels[i], 0) << i;
  for (uint8_t component : frame.palette) ASSERT_EQ(component, 0);
}

TEST_F(VideoBiosTest, VbeSetModeAcceptsOnly101h) {
  EXPECT_EQ(CallVideo(0x4F02, 0x100), 0x014F);
  EXPECT_FALSE(platform::VbeModeActive());
  EXPECT_EQ(CallVideo(0x4F02, 0x101), 0x004F);
  EXPECT_TRUE(platform::VbeModeActive());
  const platform::MachineCounters counters = platform::Counters();
  // The refused call for mode 100h counts as well as the accepted one.
  EXPECT_EQ(counters.vbeCalls, 2u);
  EXPECT_EQ(counters.videoInterruptCalls, 2u);
}

TEST_F(VideoBiosTest, WindowPositionTimesGranularityIsWhatTheWindowShows) {
  platform::SetVbeSettings({true, 4});
  ASSERT_EQ(CallVideo(0x4F02, 0x101), 0x004F);
  EXPECT_EQ(CallVideo(0x4F05, 0x0000, 16), 0x004F);  // window A at 16 x 4 KB
  EXPECT_EQ(CallVideo(0x4F05, 0x0001, 3), 0x004F);   // window B tracked on its own
  EXPECT_EQ(platform::VbeWindowPosition(0), 16);
  EXPECT_EQ(platform::VbeWindowPosition(1), 3);
  const uint8_t byte = 0x42;
  // The window starts at 16 * 4 KB = 65536, so this byte belongs at 65538. Window B's position of
  // 3 must not shift it.
  platform::WriteVideoMemory(Window + 2, &byte, 1);
  EXPECT_EQ(platform::VbeFrame()[65536 + 2], 0x42);

  platform::Registers read;
  read.eax = 0x4F05;
  read.ebx = 0x0100;  // BH = 1: read window A
  platform::VideoInterrupt(read);
  EXPECT_EQ(read.edx & 0xFFFF, 16u);
}

TEST_F(VideoBiosTest, ReportedGranularityZeroStillMovesTheWindowIn64KbSteps) {
  platform::SetVbeSettings({true, 0});
  ASSERT_EQ(CallVideo(0x4F02, 0x101), 0x004F);
  // Position 2 has to mean 2 * 64 KB = 131072. Multiplying by the reported 0 would leave the
  // window at the start of the frame.
  CallVideo(0x4F05, 0x0000, 2);
  const uint8_t byte = 0x42;
  platform::WriteVideoMemory(Window, &byte, 1);
  EXPECT_EQ(platform::VbeFrame()[2 * 65536], 0x42);
}

// Keeps the whole of EAX, so comparing it with 0x004F also requires the upper half to be zero. The
// block is a copy that outlives the DOS memory it came from.
struct ModeInfoCall {
  uint32_t eax;
  std::array<uint8_t, 256> block;
};

ModeInfoCall QueryModeInformation(uint16_t mode) {
  // Sizes are in paragraphs of 16 bytes: 16 of them hold the 256-byte block. A segment times 16 is
  // its linear address.
  const uint16_t segment = platform::AllocateDosMemory(16);
  // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
  EXPECT_NE(segment, 0);
  uint8_t* buffer = platform::ConventionalMemory(segment * 16u);
  // The marker shows which bytes the service leaves alone; the check of byte 255 for 0 relies on
  // it.
  std::memset(buffer, 0xCC, 256);
  platform::RealModeRegisters registers;
  registers.eax = 0x4F01;
  registers.ecx = mode;
  registers.es = registers.ds = registers.fs = registers.gs = segment;
  // True means that the interrupt was served, even for a refused mode: that result is in EAX.
  EXPECT_TRUE(platform::SimulateRealModeInterrupt(0x10, registers));
  ModeInfoCall call{registers.eax, {}};
  std::memcpy(call.block.data(), buffer, 256);
  platform::FreeDosMemory(segment);
  return call;
}

TEST_F(VideoBiosTest, ModeInformationOf101hThroughDpmiIsTheVbe12Block) {
  platform::SetVbeSettings({true, 4});
  const ModeInfoCall call = QueryModeInformation(0x101);
  EXPECT_EQ(call.eax, 0x004Fu);
  const uint8_t* b = call.block.data();
  EXPECT_EQ(ReadLe16(b + 0) & 0x19, 0x19);  // supported, colour, graphics
  EXPECT_EQ(b[2] & 0x07, 0x07);             // window A present, readable, writable
  EXPECT_EQ(ReadLe16(b + 4), 4);            // granularity in KB
  EXPECT_EQ(ReadLe16(b + 6), 64);           // window size in KB
  EXPECT_EQ(ReadLe16(b + 8), 0xA000);
  // Bytes per row, then width and height in pixels. At one byte per pixel the first two are equal.
  EXPECT_EQ(ReadLe16(b + 16), 640);
  EXPECT_EQ(ReadLe16(b + 18), 640);
  EXPECT_EQ(ReadLe16(b + 20), 480);
  // One plane, 8 bits per pixel, and memory model 4, packed pixels.
  EXPECT_EQ(b[24], 1);
  EXPECT_EQ(b[25], 8);
  EXPECT_EQ(b[27], 4);
  EXPECT_EQ(b[255], 0);  // the whole block is written
  EXPECT_EQ(platform::Counters().vbeCalls, 1u);
}

TEST_F(VideoBiosTest, Refused101hFailsTheQueryAndTheModeSet) {
  platform::SetVbeSettings({false, 64});
  EXPECT_EQ(QueryModeInformation(0x101).eax, 0x014Fu);
  EXPECT_EQ(CallVideo(0x4F02, 0x101), 0x014F);
  EXPECT_FALSE(platform::VbeModeActive());
}

TEST_F(VideoBiosTest, OtherModesAndServicesAreCountedAsUnknown) {
  EXPECT_EQ(QueryModeInformation(0x103).eax, 0x014Fu);
  CallVideo(0x0012);  // mode 12h is not offered
  platform::RealModeRegisters registers;
  EXPECT_FALSE(platform::SimulateRealModeInterrupt(0x21, registers));
  // Three requests are refused above but the total is 2, so a change in which refusals count shows
  // up here.
  EXPECT_EQ(platform::Counters().unknownServices, 2u);
}

TEST_F(VideoBiosTest, DosMemoryBlocksDoNotOverlapAndAreReused) {
  const uint16_t first = platform::AllocateDosMemory(16);
  const uint16_t second = platform::AllocateDosMemory(16);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  // The segments may come in either order. A distance of 16 paragraphs is the 256 bytes of one
  // block.
  EXPECT_GE(second > first ? second - first : first - second, 16);
  platform::FreeDosMemory(first);
  // The second block is still held here, so the freed one must be found again beside it.
  EXPECT_EQ(platform::AllocateDosMemory(16), first);
  EXPECT_EQ(platform::AllocateDosMemory(0xFFFF), 0);  // more than conventional memory
  // 0xA0000 is 640 KB, the first address past conventional memory.
  EXPECT_EQ(platform::ConventionalMemory(0xA0000), nullptr);
}

}  // namespace

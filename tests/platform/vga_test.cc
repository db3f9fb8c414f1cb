// The VGA units as the show drives them: chain-4 and map-mask addressing,
// the DAC, the CRT controller's write protection and the port bus.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/crt_controller.h"
#include "platform/machine.h"

namespace {

using platform::InPort8;
using platform::OutPort16;
using platform::OutPort8;

constexpr uint32_t Window = platform::VideoWindowAddress;

class VgaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    SetMode(0x13);
  }
  static void SetMode(uint8_t mode) {
    platform::Registers registers;
    registers.eax = mode;
    platform::VideoInterrupt(registers);
  }
  static void WriteByte(uint32_t offset, uint8_t value) { platform::WriteVideoMemory(Window + offset, &value, 1); }
};

TEST_F(VgaTest, Chain4SendsEachByteToPlaneOfItsLowBitsAtTheAlignedOffset) {
  struct Case {
    uint32_t offset;
    int plane;
    uint32_t planeOffset;
  };
  const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0},     {3, 3, 0},
                        {4, 0, 4}, {7, 3, 4}, {321, 1, 320}, {0xFFFF, 3, 0xFFFC}};
  uint8_t value = 0x10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    WriteByte(c.offset, ++value);
    EXPECT_EQ(platform::VideoPlane(c.plane)[c.planeOffset], value);
  }
}

TEST_F(VgaTest, UnchainedWriteReachesEveryPlaneOfTheMapMaskAtTheSameOffset) {
  OutPort16(0x3C4, 0x0604);  // memory mode: chain-4 off
  OutPort16(0x3C4, 0x0502);  // map mask: planes 0 and 2
  WriteByte(10, 0xAB);
  EXPECT_EQ(platform::VideoPlane(0)[10], 0xAB);
  EXPECT_EQ(platform::VideoPlane(1)[10], 0x00);
  EXPECT_EQ(platform::VideoPlane(2)[10], 0xAB);
  EXPECT_EQ(platform::VideoPlane(3)[10], 0x00);
  EXPECT_EQ(platform::VideoPlane(0)[8], 0x00);  // no chain-4 folding of the offset
}

TEST_F(VgaTest, MoveVideoDwordsStoresEachDwordLowByteFirst) {
  const uint32_t dwords[2] = {0x44332211, 0x88776655};
  const uint8_t expected[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  for (uint32_t offset : {8u, 13u}) {  // aligned and not
    SCOPED_TRACE(offset);
    WriteByte(offset + 8, 0x5A);  // the byte after the block stays
    platform::MoveVideoDwords(Window + offset, dwords, 2);
    for (uint32_t i = 0; i < 8; ++i) {
      const uint32_t at = offset + i;
      EXPECT_EQ(platform::VideoPlane(at & 3)[at & ~3u], expected[i]) << i;
    }
    EXPECT_EQ(platform::VideoPlane((offset + 8) & 3)[(offset + 8) & ~3u], 0x5A);
  }
  // In chain-4 the other bytes of a plane dword belong to nobody's pixel; they stay.
  EXPECT_EQ(platform::VideoPlane(0)[9], 0x00);
}

// Planes 0-3 filled with distinct noise through the map mask, chain-4 back on.
void FillPlanesWithNoise() {
  std::vector<uint8_t> noise(platform::PlaneBytes);
  OutPort16(0x3C4, 0x0604);
  for (uint8_t plane = 0; plane < 4; ++plane) {
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 131 + i / 251 + plane * 77);
    OutPort16(0x3C4, static_cast<uint16_t>((1u << (8 + plane)) | 0x02));
    platform::WriteVideoMemory(Window, noise.data(), platform::PlaneBytes);
  }
  OutPort16(0x3C4, 0x0E04);
}

std::vector<uint8_t> AllPlanes() {
  std::vector<uint8_t> bytes;
  for (int plane = 0; plane < 4; ++plane) {
    bytes.insert(bytes.end(), platform::VideoPlane(plane), platform::VideoPlane(plane) + platform::PlaneBytes);
  }
  return bytes;
}

// The frame copy takes a path of its own in chain-4; whatever the block's
// place and length, it leaves all four planes as the same bytes sent one at
// a time through the general routing do, the bytes no pixel owns included.
TEST_F(VgaTest, Chain4DwordBlocksLeaveThePlanesAsByteWritesDo) {
  struct Case {
    uint32_t offset;
    uint32_t dwords;
  };
  const Case cases[] = {{0, 16000}, {0, 1}, {4, 3}, {6, 5}, {0xFFF0, 8}, {0xFFFC, 1}};
  std::vector<uint32_t> dwords(16000);
  for (size_t i = 0; i < dwords.size(); ++i) dwords[i] = static_cast<uint32_t>(i * 2654435761u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    FillPlanesWithNoise();
    platform::MoveVideoDwords(Window + c.offset, dwords.data(), c.dwords);
    const std::vector<uint8_t> moved = AllPlanes();
    FillPlanesWithNoise();
    platform::WriteVideoMemory(Window + c.offset, dwords.data(), c.dwords * 4);
    EXPECT_TRUE(AllPlanes() == moved) << c.dwords << " dwords";
  }
}

// A step of the sequences below: a chain-4 dword block, a byte, a byte
// through the map mask with chain-4 off, a mode set or a look at the screen.
struct VideoStep {
  enum class Kind { Block, Byte, UnchainedByte, SetMode13h, ScanOut } kind;
  uint32_t offset = 0;
  uint32_t dwords = 0;  // Block
  uint32_t seed = 0;    // Block: its dwords; Byte: its value
};

// Runs the steps with blocks sent as dwords (whose routing may wait) or as
// the same bytes one at a time; returns every scan-out and then the planes.
std::vector<std::vector<uint8_t>> RunSteps(const std::vector<VideoStep>& steps, bool blocksAsDwords) {
  using Kind = VideoStep::Kind;
  platform::ResetMachine();
  platform::Registers registers;
  registers.eax = 0x13;
  platform::VideoInterrupt(registers);
  FillPlanesWithNoise();
  std::vector<std::vector<uint8_t>> seen;
  std::vector<uint8_t> pixels(platform::ScanOutBufferBytes);
  platform::ScanOutFrame frame;
  for (const VideoStep& step : steps) {
    const uint8_t value = static_cast<uint8_t>(step.seed);
    switch (step.kind) {
      case Kind::Block: {
        std::vector<uint32_t> dwords(step.dwords);
        for (size_t i = 0; i < dwords.size(); ++i) dwords[i] = static_cast<uint32_t>((i + step.seed) * 2654435761u);
        if (blocksAsDwords) {
          platform::MoveVideoDwords(Window + step.offset, dwords.data(), step.dwords);
        } else {
          platform::WriteVideoMemory(Window + step.offset, dwords.data(), step.dwords * 4);
        }
        break;
      }
      case Kind::Byte: platform::WriteVideoMemory(Window + step.offset, &value, 1); break;
      case Kind::UnchainedByte:
        OutPort16(0x3C4, 0x0604);
        OutPort16(0x3C4, 0x0A02);  // planes 1 and 3
        platform::WriteVideoMemory(Window + step.offset, &value, 1);
        OutPort16(0x3C4, 0x0E04);
        OutPort16(0x3C4, 0x0F02);
        break;
      case Kind::SetMode13h: platform::VideoInterrupt(registers); break;
      case Kind::ScanOut:
        platform::ScanOut(pixels.data(), frame);
        seen.push_back(pixels);
        break;
    }
  }
  seen.push_back(AllPlanes());
  return seen;
}

// The frame copy's routing into the planes may wait for whatever comes next;
// every later write, mode set and scan-out still finds the planes as if each
// block had been routed when it was sent.
TEST_F(VgaTest, AWaitingFrameCopyIsSeenInTheOrderOfTheWrites) {
  using Kind = VideoStep::Kind;
  const VideoStep frameA{Kind::Block, 0, 16000, 1};
  const VideoStep frameB{Kind::Block, 0, 16000, 2};
  const VideoStep smallBlock{Kind::Block, 4, 3, 3};
  const VideoStep scanOut{Kind::ScanOut};
  const std::vector<VideoStep> sequences[] = {
      {frameA, frameB},                                   // a frame replaces a waiting one
      {frameA, {Kind::Byte, 5, 0, 0x77}},                 // a byte lands on the frame
      {frameA, smallBlock},                               // a block inside the waiting frame
      {smallBlock, frameA},                               // a frame over a waiting block
      {{Kind::Block, 8, 4, 4}, {Kind::Block, 12, 4, 5}},  // neither covers the other
      {frameA, {Kind::UnchainedByte, 6, 0, 0x99}},        // a write through the map mask
      {frameA, {Kind::SetMode13h}},                       // a mode set clears the planes
      {frameA, scanOut, frameB, scanOut, smallBlock, scanOut},
  };
  for (size_t i = 0; i < std::size(sequences); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(RunSteps(sequences[i], true) == RunSteps(sequences[i], false));
  }
}

TEST_F(VgaTest, WritesOutsideTheWindowAreCountedAndDropped) {
  const uint8_t bytes[4] = {1, 2, 3, 4};
  platform::WriteVideoMemory(Window + 0xFFFE, bytes, 4);  // two bytes fit
  EXPECT_EQ(platform::VideoPlane(2)[0xFFFC], 1);
  EXPECT_EQ(platform::VideoPlane(3)[0xFFFC], 2);
  EXPECT_EQ(platform::Counters().strayVideoWrites, 2u);
}

TEST_F(VgaTest, DacTakesRedGreenBlueThenMovesToTheNextColourKeepingSixBits) {
  OutPort8(0x3C8, 254);
  const uint8_t values[9] = {0xFF, 0x40, 0x3F, 1, 2, 3, 0x7F, 0x80, 0x41};
  for (uint8_t v : values) OutPort8(0x3C9, v);
  const auto palette = platform::DacPalette();
  const std::array<uint8_t, 3> colour254 = {palette[254 * 3], palette[254 * 3 + 1], palette[254 * 3 + 2]};
  const std::array<uint8_t, 3> colour255 = {palette[255 * 3], palette[255 * 3 + 1], palette[255 * 3 + 2]};
  const std::array<uint8_t, 3> colour0 = {palette[0], palette[1], palette[2]};
  EXPECT_EQ(colour254, (std::array<uint8_t, 3>{0x3F, 0x00, 0x3F}));
  EXPECT_EQ(colour255, (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(colour0, (std::array<uint8_t, 3>{0x3F, 0x00, 0x01}));  // the index wraps to 0
  EXPECT_EQ(InPort8(0x3C8), 1);
}

// A block of bytes to one port does what the same bytes written one by one
// do: the DAC's latch and index carry on from the writes before, a block for
// the sequencer's index lands its last byte, an unknown port counts each.
TEST_F(VgaTest, ABlockToAPortActsAsItsBytesWrittenOneByOne) {
  struct Case {
    uint16_t port;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {0x3C9, {0x41, 0x42, 0x43, 0x44, 0xC5}},
      {0x3C9, std::vector<uint8_t>(768, 0x2A)},
      {0x3C4, {1, 2, 4}},
      {0x123, {9, 8}},
  };
  struct State {
    std::array<uint8_t, 768> palette;
    uint8_t dacIndex, sequencerIndex;
    uint64_t unknownWrites;
    std::vector<platform::PortWrite> trace;
    bool operator==(const State&) const = default;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    State states[2];
    for (int blockWrite = 0; blockWrite < 2; ++blockWrite) {
      platform::ResetMachine();
      platform::SetPortTrace(true);
      OutPort8(0x3C8, 250);
      OutPort8(0x3C9, 7);  // a red already latched
      if (blockWrite != 0) {
        platform::OutPortBytes(c.port, c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
      } else {
        for (uint8_t value : c.bytes) OutPort8(c.port, value);
      }
      states[blockWrite] = {platform::DacPalette(), InPort8(0x3C8), InPort8(0x3C4),
                            platform::Counters().unknownPortWrites, platform::TakePortTrace()};
    }
    EXPECT_TRUE(states[1] == states[0]);
    EXPECT_EQ(states[1].trace.size(), c.bytes.size() + 2);
  }
}

TEST_F(VgaTest, DacStoresAColourOnlyWhenItsBlueArrives) {
  const auto before = platform::DacPalette();
  OutPort8(0x3C8, 5);
  OutPort8(0x3C9, 10);
  OutPort8(0x3C9, 20);
  EXPECT_EQ(platform::DacPalette(), before);
  OutPort8(0x3C8, 5);  // a new index starts over with red
  for (uint8_t v : {7, 8, 9}) OutPort8(0x3C9, v);
  const auto after = platform::DacPalette();
  EXPECT_EQ(after[15], 7);
  EXPECT_EQ(after[16], 8);
  EXPECT_EQ(after[17], 9);
}

TEST_F(VgaTest, CrtcRegistersZeroToSevenIgnoreWritesWhileProtected) {
  ASSERT_EQ(platform::CrtcRegister(0x11) & 0x80, 0x80);  // mode 13h leaves them protected
  OutPort16(0x3D4, 0x5901);
  OutPort16(0x3D4, 0x3E07);
  OutPort16(0x3D4, 0x2D13);
  EXPECT_EQ(platform::CrtcRegister(0x01), 0x4F);
  EXPECT_EQ(platform::CrtcRegister(0x07), 0x1F);
  EXPECT_EQ(platform::CrtcRegister(0x13), 0x2D);

  OutPort8(0x3D4, 0x11);
  OutPort8(0x3D5, InPort8(0x3D5) & 0x7F);
  OutPort16(0x3D4, 0x5901);
  OutPort16(0x3D4, 0x3E07);
  EXPECT_EQ(platform::CrtcRegister(0x01), 0x59);
  EXPECT_EQ(platform::CrtcRegister(0x07), 0x3E);
  OutPort8(0x3D4, 0x01);
  EXPECT_EQ(InPort8(0x3D5), 0x59);
}

TEST_F(VgaTest, SequencerAndCrtcReadBackTheirIndexAndRegisters) {
  OutPort16(0x3C4, 0x0A02);
  EXPECT_EQ(InPort8(0x3C4), 0x02);
  EXPECT_EQ(InPort8(0x3C5), 0x0A);
  OutPort8(0x3D4, 0x09);
  EXPECT_EQ(InPort8(0x3D4), 0x09);
  EXPECT_EQ(InPort8(0x3D5), 0x41);
  OutPort8(0x3C2, 0xE7);
  EXPECT_EQ(platform::MiscOutputRegister(), 0xE7);
}

TEST_F(VgaTest, PortsTheMachineDoesNotModelAreCountedAndReadAsFF) {
  EXPECT_EQ(InPort8(0x3CE), 0xFF);
  OutPort8(0x43, 0x36);
  OutPort16(0x3CE, 0x0005);  // two byte writes: 3CEh and 3CFh
  const platform::MachineCounters counters = platform::Counters();
  EXPECT_EQ(counters.unknownPortReads, 1u);
  EXPECT_EQ(counters.unknownPortWrites, 3u);
  EXPECT_EQ(counters.lastUnknownPort, 0x3CF);

  InPort8(0x3DA);
  InPort8(0x60);
  OutPort8(0x3C8, 0);
  OutPort8(0x20, 0x20);
  EXPECT_EQ(platform::Counters().unknownPortReads, 1u);
  EXPECT_EQ(platform::Counters().unknownPortWrites, 3u);
  EXPECT_EQ(platform::Counters().endOfInterrupts, 1u);
}

TEST_F(VgaTest, WithoutAClockTheRetraceBitAlternatesStartingWithRetrace) {
  EXPECT_EQ(InPort8(0x3DA) & 0x08, 0x08);
  EXPECT_EQ(InPort8(0x3DA) & 0x08, 0x00);
  EXPECT_EQ(InPort8(0x3DA) & 0x08, 0x08);
}

TEST(CrtcGeometry, HeightFollowsDisplayEndOverflowScanLinesAndDoubleScan) {
  struct Case {
    uint8_t displayEnd, overflow, maximumScanLine;
    int32_t height;
  };
  const Case cases[] = {
      {0x8F, 0x1F, 0x41, 200},                           // mode 13h: 400 lines, 2 per row
      {0xDF, 0x3E, 0x41, 240},                           // 480 lines, 2 per row
      {0x67, 0x1F, 0x40, 360},                           // 360 lines
      {0x8F, 0x1F, 0x40, 400}, {0x8F, 0x1F, 0x80, 200},  // double scan halves
      {0x8F, 0x1F, 0xC1, 100},                           // 2 per row and double scan
      {0x00, 0x40, 0x00, 513},                           // bit 6 of the overflow is bit 9
      {0xFF, 0x00, 0x00, 256},
  };
  for (const Case& c : cases) {
    platform::CrtcRegisters crtc;
    crtc.verticalDisplayEnd = c.displayEnd;
    crtc.overflow = c.overflow;
    crtc.maximumScanLine = c.maximumScanLine;
    EXPECT_EQ(platform::DisplayHeight(crtc), c.height) << int(c.displayEnd) << " " << int(c.overflow);
  }
}

}  // namespace

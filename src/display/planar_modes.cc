#include "display/planar_modes.h"

#include <algorithm>

#include "display/video_mode.h"
#include "platform/pc.h"

namespace {

using platform::CrtcDataPort;
using platform::CrtcIndexPort;
using platform::MiscOutputWritePort;
using platform::SequencerDataPort;
using platform::SequencerIndexPort;

constexpr uint8_t SequencerReset = 0x00;
constexpr uint8_t SequencerMapMask = 0x02;
constexpr uint8_t SequencerMemoryMode = 0x04;

// The CRT controller registers the modes write.
constexpr uint8_t CrtcHorizontalTotal = 0x00;       // character clocks a line, minus 5
constexpr uint8_t CrtcHorizontalDisplayEnd = 0x01;  // character clocks shown, minus 1
constexpr uint8_t CrtcHorizontalBlankingStart = 0x02;
constexpr uint8_t CrtcHorizontalBlankingEnd = 0x03;
constexpr uint8_t CrtcHorizontalRetraceStart = 0x04;
constexpr uint8_t CrtcHorizontalRetraceEnd = 0x05;
constexpr uint8_t CrtcVerticalTotal = 0x06;    // scan lines a frame, minus 2: low 8 bits
constexpr uint8_t CrtcOverflow = 0x07;         // bits 8 and 9 of the vertical counts
constexpr uint8_t CrtcMaximumScanLine = 0x09;  // bits 0-4: scan lines a row, minus 1;
                                               // bit 6: bit 9 of the vertical blanking start
constexpr uint8_t CrtcStartAddressHigh = 0x0C;
constexpr uint8_t CrtcStartAddressLow = 0x0D;
constexpr uint8_t CrtcVerticalRetraceStart = 0x10;
constexpr uint8_t CrtcVerticalRetraceEnd = 0x11;  // bits 0-3: its end; bit 7: protects 00h-07h
constexpr uint8_t CrtcVerticalDisplayEnd = 0x12;  // last scan line shown: low 8 bits
constexpr uint8_t CrtcOffset = 0x13;              // row length in words
constexpr uint8_t CrtcUnderlineLocation = 0x14;   // 00h: doubleword addressing off
constexpr uint8_t CrtcVerticalBlankingStart = 0x15;
constexpr uint8_t CrtcVerticalBlankingEnd = 0x16;
constexpr uint8_t CrtcModeControl = 0x17;  // E3h: byte addressing, sync on

// Misc output values: colour ports at 3Dxh, video memory on, both syncs
// negative (the 480-line setting), and the dot clock that sets the width.
constexpr uint8_t MiscKeepMode13h = 0x00;  // not written
constexpr uint8_t Misc25MHz = 0xE3;        // 320 pixels a line
constexpr uint8_t Misc28MHz = 0xE7;        // 360 pixels a line

// Index in the low byte, value in the high byte: one OUT sets a register.
void WriteIndexed(uint16_t indexPort, uint8_t index, uint8_t value) {
  platform::OutPort16(indexPort, static_cast<uint16_t>(index | value << 8));
}

// Clears bit 7 of register 11h, which write-protects registers 0 to 7.
void UnprotectCrtc() {
  platform::OutPort8(CrtcIndexPort, CrtcVerticalRetraceEnd);
  const uint8_t value = platform::InPort8(CrtcDataPort);
  platform::OutPort8(CrtcDataPort, value & 0x7F);
}

}  // namespace

// Each mode starts from mode 13h (200 rows of two scan lines, 400 shown, at
// 320 pixels) with byte addressing for the unchained planes, and changes what
// its size needs: a 360-pixel line (90 character clocks of 112 at 28 MHz),
// 480 scan lines in a frame of 525, rows of one scan line instead of two.
// clang-format off
const PlanarModeEntry PlanarModeTable[PlanarModeCount] = {
    // 320x200
    {MiscKeepMode13h, 2, {{CrtcUnderlineLocation, 0x00}, {CrtcModeControl, 0xE3}}, 320, 200, 16000},
    // 320x240: 480 lines in rows of two
    {Misc25MHz, 10,
     {{CrtcVerticalTotal, 0x0D}, {CrtcOverflow, 0x3E}, {CrtcMaximumScanLine, 0x41},
      {CrtcVerticalRetraceStart, 0xEA}, {CrtcVerticalRetraceEnd, 0xAC}, {CrtcVerticalDisplayEnd, 0xDF},
      {CrtcUnderlineLocation, 0x00}, {CrtcVerticalBlankingStart, 0xE7}, {CrtcVerticalBlankingEnd, 0x06},
      {CrtcModeControl, 0xE3}},
     320, 240, 19200},
    // 320x400: mode 13h's 400 lines, one a row
    {Misc25MHz, 3, {{CrtcMaximumScanLine, 0x40}, {CrtcUnderlineLocation, 0x00}, {CrtcModeControl, 0xE3}},
     320, 400, 32000},
    // 360x200: the wide line
    {Misc28MHz, 8,
     {{CrtcHorizontalTotal, 0x6B}, {CrtcHorizontalDisplayEnd, 0x59}, {CrtcHorizontalBlankingStart, 0x5A},
      {CrtcHorizontalBlankingEnd, 0x8E}, {CrtcHorizontalRetraceStart, 0x5E}, {CrtcHorizontalRetraceEnd, 0x8A},
      {CrtcUnderlineLocation, 0x00}, {CrtcModeControl, 0xE3}},
     360, 200, 18000},
    // 360x240: the wide line, 480 lines in rows of two
    {Misc28MHz, 16,
     {{CrtcHorizontalTotal, 0x6B}, {CrtcHorizontalDisplayEnd, 0x59}, {CrtcHorizontalBlankingStart, 0x5A},
      {CrtcHorizontalBlankingEnd, 0x8E}, {CrtcHorizontalRetraceStart, 0x5E}, {CrtcHorizontalRetraceEnd, 0x8A},
      {CrtcVerticalTotal, 0x0D}, {CrtcOverflow, 0x3E}, {CrtcMaximumScanLine, 0x41},
      {CrtcVerticalRetraceStart, 0xEA}, {CrtcVerticalRetraceEnd, 0xAC}, {CrtcVerticalDisplayEnd, 0xDF},
      {CrtcUnderlineLocation, 0x00}, {CrtcVerticalBlankingStart, 0xE7}, {CrtcVerticalBlankingEnd, 0x06},
      {CrtcModeControl, 0xE3}},
     360, 240, 21600},
    // 360x360: the wide line, 360 of mode 13h's 400-line frame shown, one a
    // row, and a row of 45 words
    {Misc28MHz, 15,
     {{CrtcHorizontalTotal, 0x6B}, {CrtcHorizontalDisplayEnd, 0x59}, {CrtcHorizontalBlankingStart, 0x5A},
      {CrtcHorizontalBlankingEnd, 0x8E}, {CrtcHorizontalRetraceStart, 0x5E}, {CrtcHorizontalRetraceEnd, 0x8A},
      {CrtcMaximumScanLine, 0x40}, {CrtcVerticalRetraceStart, 0x88}, {CrtcVerticalRetraceEnd, 0x85},
      {CrtcVerticalDisplayEnd, 0x67}, {CrtcOffset, 0x2D}, {CrtcUnderlineLocation, 0x00},
      {CrtcVerticalBlankingStart, 0x6D}, {CrtcVerticalBlankingEnd, 0xBA}, {CrtcModeControl, 0xE3}},
     360, 360, 32400},
};
// clang-format on

PlanarScreen CurrentPlanarScreen = {0, 0, 0, 0};

void EnterPlanarMode(int32_t mode) {
  if (mode < 0 || mode >= PlanarModeCount) return;
  const PlanarModeEntry& entry = PlanarModeTable[mode];
  CurrentPlanarScreen.mode = mode;
  SetVideoMode(GraphicsMode13h);
  WriteIndexed(SequencerIndexPort, SequencerMemoryMode, 0x06);  // chain-4 off
  WriteIndexed(SequencerIndexPort, SequencerReset, 0x01);       // synchronous reset
  if (entry.misc != 0) platform::OutPort8(MiscOutputWritePort, entry.misc);
  WriteIndexed(SequencerIndexPort, SequencerReset, 0x03);  // restart
  UnprotectCrtc();
  for (int32_t i = 0; i < entry.count; ++i) WriteIndexed(CrtcIndexPort, entry.pairs[i][0], entry.pairs[i][1]);
  CurrentPlanarScreen.width = entry.width;
  CurrentPlanarScreen.height = entry.height;
  CurrentPlanarScreen.bytesPerPlane = entry.bytesPerPlane;
  WriteIndexed(SequencerIndexPort, SequencerMapMask, 0x0F);
  platform::FillVideoMemory(platform::VideoWindowAddress, 0, platform::VideoWindowSize);
  WriteIndexed(CrtcIndexPort, CrtcOffset, static_cast<uint8_t>(entry.width / 8));
  WriteIndexed(CrtcIndexPort, CrtcStartAddressHigh, 0);
  WriteIndexed(CrtcIndexPort, CrtcStartAddressLow, 0);
}

void SelectPlane(uint8_t mask) { platform::OutPort8(SequencerDataPort, mask); }

void UploadPlanarPicture(const uint8_t* picture, int32_t width, int32_t height) {
  constexpr int32_t ChunkBytes = 4096;
  uint8_t chunk[ChunkBytes];
  const int32_t planeBytes = width * height / 4;
  for (int32_t plane = 0; plane < 4; ++plane) {
    SelectPlane(static_cast<uint8_t>(1 << plane));
    for (int32_t first = 0; first < planeBytes; first += ChunkBytes) {
      const int32_t count = std::min(ChunkBytes, planeBytes - first);
      for (int32_t i = 0; i < count; ++i) chunk[i] = picture[4 * (first + i) + plane];
      platform::WriteVideoMemory(platform::VideoWindowAddress + static_cast<uint32_t>(first), chunk,
                                 static_cast<uint32_t>(count));
    }
  }
}

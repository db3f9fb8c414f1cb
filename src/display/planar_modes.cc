#include "display/planar_modes.h"

#include <algorithm>

#include "display/video_mode.h"
#include "platform/pc.h"

namespace {

constexpr uint16_t MiscOutputPort = 0x3C2;
constexpr uint16_t SequencerIndexPort = 0x3C4;
constexpr uint16_t SequencerDataPort = 0x3C5;
constexpr uint16_t CrtcIndexPort = 0x3D4;
constexpr uint16_t CrtcDataPort = 0x3D5;

constexpr uint8_t SequencerReset = 0x00;
constexpr uint8_t SequencerMapMask = 0x02;
constexpr uint8_t SequencerMemoryMode = 0x04;
constexpr uint8_t CrtcStartAddressHigh = 0x0C;
constexpr uint8_t CrtcStartAddressLow = 0x0D;
constexpr uint8_t CrtcVerticalRetraceEnd = 0x11;
constexpr uint8_t CrtcOffset = 0x13;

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

const PlanarModeEntry PlanarModeTable[PlanarModeCount] = {
    {0x00, 2, {{0x14, 0x00}, {0x17, 0xE3}}, 320, 200, 16000},
    {0xE3, 10,
     {{0x06, 0x0D}, {0x07, 0x3E}, {0x09, 0x41}, {0x10, 0xEA}, {0x11, 0xAC},
      {0x12, 0xDF}, {0x14, 0x00}, {0x15, 0xE7}, {0x16, 0x06}, {0x17, 0xE3}},
     320, 240, 19200},
    {0xE3, 3, {{0x09, 0x40}, {0x14, 0x00}, {0x17, 0xE3}}, 320, 400, 32000},
    {0xE7, 8,
     {{0x00, 0x6B}, {0x01, 0x59}, {0x02, 0x5A}, {0x03, 0x8E}, {0x04, 0x5E}, {0x05, 0x8A},
      {0x14, 0x00}, {0x17, 0xE3}},
     360, 200, 18000},
    {0xE7, 16,
     {{0x00, 0x6B}, {0x01, 0x59}, {0x02, 0x5A}, {0x03, 0x8E}, {0x04, 0x5E}, {0x05, 0x8A},
      {0x06, 0x0D}, {0x07, 0x3E}, {0x09, 0x41}, {0x10, 0xEA}, {0x11, 0xAC}, {0x12, 0xDF},
      {0x14, 0x00}, {0x15, 0xE7}, {0x16, 0x06}, {0x17, 0xE3}},
     360, 240, 21600},
    {0xE7, 15,
     {{0x00, 0x6B}, {0x01, 0x59}, {0x02, 0x5A}, {0x03, 0x8E}, {0x04, 0x5E}, {0x05, 0x8A},
      {0x09, 0x40}, {0x10, 0x88}, {0x11, 0x85}, {0x12, 0x67}, {0x13, 0x2D}, {0x14, 0x00},
      {0x15, 0x6D}, {0x16, 0xBA}, {0x17, 0xE3}},
     360, 360, 32400},
};

PlanarScreen CurrentPlanarScreen = {0, 0, 0, 0};

void EnterPlanarMode(int32_t mode) {
  if (mode < 0 || mode >= PlanarModeCount) return;
  const PlanarModeEntry& entry = PlanarModeTable[mode];
  CurrentPlanarScreen.mode = mode;
  SetVideoMode(GraphicsMode13h);
  WriteIndexed(SequencerIndexPort, SequencerMemoryMode, 0x06);  // chain-4 off
  WriteIndexed(SequencerIndexPort, SequencerReset, 0x01);       // synchronous reset
  if (entry.misc != 0) platform::OutPort8(MiscOutputPort, entry.misc);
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

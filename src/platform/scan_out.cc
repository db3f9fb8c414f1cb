/*
 * Turns the current video memory and registers into a picture of one palette index per pixel, with
 * a frame record giving its size, mode and palette. ScanOutMachine settles held chain-4 writes,
 * has the frame described and then runs the routine for the active memory layout. Description and
 * drawing test VBE, text and chain-4 in the same order, and must keep doing so, or the pixels
 * would not match the described size. The layout routines take memory as const and cannot settle
 * it, so whoever calls a planar one directly has to settle the planes first. Rows are packed at
 * exactly `width` bytes.
 */
#include "platform/scan_out.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/machine_state.h"

namespace platform {
namespace {

constexpr int32_t TextWidth = 640;
constexpr int32_t TextHeight = 400;
constexpr int32_t VbeWidth = 640;
constexpr int32_t VbeHeight = 480;

// In the order of ScanOutMode.
constexpr std::string_view ModeNames[] = {"13h",     "planar0", "planar1", "planar2", "planar3",
                                          "planar4", "planar5", "planar",  "vesa101", "text"};
// Text must stay the last mode. The check catches a missing name but not a wrong order.
static_assert(std::size(ModeNames) == static_cast<size_t>(ScanOutMode::Text) + 1);

struct UnchainedSize {
  int32_t width, height;
  ScanOutMode mode;
};

// The tweaked unchained modes as a monitor sees them, by size.
constexpr UnchainedSize UnchainedSizes[] = {
    {320, 200, ScanOutMode::Planar0}, {320, 240, ScanOutMode::Planar1}, {320, 400, ScanOutMode::Planar2},
    {360, 200, ScanOutMode::Planar3}, {360, 240, ScanOutMode::Planar4}, {360, 360, ScanOutMode::Planar5},
};

// `groups` runs of four pixels from plane offsets at, at + 4, ...: pixel
// 4g + p is the low byte of plane p's dword at at + 4g, so each output dword
// gathers the low bytes of the four planes' dwords.
void GatherChain4(const VideoMemory& memory, uint32_t at, int32_t groups, uint8_t* out) {
  // The wanted pixel is the first byte of each plane dword in memory, which is the low byte only
  // on a little-endian host; others take the bytewise loop, with the same result.
  if constexpr (std::endian::native == std::endian::little) {
    const uint8_t* const planes[4] = {memory.planes[0] + at, memory.planes[1] + at, memory.planes[2] + at,
                                      memory.planes[3] + at};
    for (int32_t g = 0; g < groups; ++g) {
      uint32_t pixels = 0;
      for (uint32_t plane = 0; plane < 4; ++plane) {
        uint32_t word;
        std::memcpy(&word, planes[plane] + 4 * g, 4);
        // Plane p supplies byte p: low bytes 11h, 22h, 33h, 44h from planes 0 to 3 make 44332211h,
        // stored as 11 22 33 44 from left to right.
        pixels |= (word & 0xFFu) << (8 * plane);
      }
      std::memcpy(out + 4 * g, &pixels, 4);
    }
  } else {
    for (int32_t g = 0; g < groups; ++g) {
      for (int plane = 0; plane < 4; ++plane) out[4 * g + plane] = memory.planes[plane][at + 4 * g];
    }
  }
}

}  // namespace

void ScanOutChain4(const VideoMemory& memory, const CrtcRegisters& crtc, int32_t width, int32_t height,
                   uint8_t* pixels) {
  const uint32_t start = StartAddress(crtc) * 4u;
  // Mode 13h loads offset 28h (40), which gives 320 bytes per row.
  const uint32_t rowBytes = crtc.offset * 8u;
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t rowStart = start + static_cast<uint32_t>(y) * rowBytes;
    uint8_t* row = pixels + y * width;
    int32_t x = 0;
    // An aligned row start puts pixel x in plane x & 3, which GatherChain4 relies on.
    if ((rowStart & 3) == 0) {
      // Four pixels per address, in at most two runs: up to the end of the
      // planes and on from their start.
      const uint32_t first = rowStart & 0xFFFF;
      const int32_t groups = width / 4;
      // With first = FFF0h and a width of 320, 16 bytes remain, so 4 of the 80 groups come from
      // there and 76 from offset 0. Without the split, the gather would run past the end of each
      // plane.
      const int32_t beforeWrap = std::min<int32_t>(groups, static_cast<int32_t>((PlaneBytes - first) / 4));
      GatherChain4(memory, first, beforeWrap, row);
      GatherChain4(memory, 0, groups - beforeWrap, row + 4 * beforeWrap);
      x = 4 * groups;
    }
    // Takes the width % 4 pixels left after the groups, wrapping each one separately.
    for (; x < width; ++x) {
      const uint32_t i = (rowStart + static_cast<uint32_t>(x)) & 0xFFFF;
      row[x] = memory.planes[i & 3][i & ~3u];
    }
  }
}

void ScanOutUnchained(const VideoMemory& memory, const CrtcRegisters& crtc, int32_t width, int32_t height,
                      uint8_t* pixels) {
  const uint32_t start = StartAddress(crtc);
  // An offset of 40 gives 80 addresses per row, and four planes make that 320 pixels. A larger
  // offset leaves memory to the right of the picture that is not shown.
  const uint32_t rowBytes = crtc.offset * 2u;
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t rowStart = start + static_cast<uint32_t>(y) * rowBytes;
    uint8_t* row = pixels + y * width;
    for (int32_t x = 0; x < width; ++x) {
      row[x] = memory.planes[x & 3][(rowStart + static_cast<uint32_t>(x) / 4) & 0xFFFF];
    }
  }
}

void ScanOutVbeFrame(const VideoMemory& memory, uint8_t* pixels) {
  // Shows the first 307,200 bytes of the 512 KB frame; what is written beyond them stays
  // invisible.
  std::memcpy(pixels, memory.vbeFrame, VbeWidth * VbeHeight);
}

std::string_view ScanOutModeName(ScanOutMode mode) { return ModeNames[static_cast<size_t>(mode)]; }

ScanOutMode UnchainedMode(int32_t width, int32_t height) {
  for (const UnchainedSize& size : UnchainedSizes) {
    if (size.width == width && size.height == height) return size.mode;
  }
  return ScanOutMode::OtherPlanar;
}

void DescribeScanOutMachine(const Machine& machine, ScanOutFrame& frame) {
  if (machine.vbe.modeActive) {
    frame = {VbeWidth, VbeHeight, ScanOutMode::Vesa101, machine.dac.palette, machine.dac.biosPalette};
    return;
  }
  if (!machine.graphics.graphicsMode) {
    // Text mode carries an empty palette, and ScanOutMachine draws it as all zeros: the characters
    // are not rendered.
    frame = {TextWidth, TextHeight, ScanOutMode::Text, {}, false};
    return;
  }
  frame.palette = machine.dac.palette;
  frame.biosPalette = machine.dac.biosPalette;
  // Clamped to the largest picture supported, so a buffer of ScanOutMaxWidth by ScanOutMaxHeight
  // bytes holds any CRTC setting. The mode lookup below sees the clamped size.
  frame.width = std::min(DisplayWidth(machine.crtc), ScanOutMaxWidth);
  frame.height = std::min(DisplayHeight(machine.crtc), ScanOutMaxHeight);
  frame.mode = Chain4(machine.sequencer) ? ScanOutMode::Mode13h : UnchainedMode(frame.width, frame.height);
}

void ScanOutMachine(Machine& machine, uint8_t* pixels, ScanOutFrame& frame) {
  // Has to precede the drawing, or a mode 13h frame still held back would be missing from the
  // picture.
  SettlePlanes(machine.memory);
  DescribeScanOutMachine(machine, frame);
  if (machine.vbe.modeActive) {
    ScanOutVbeFrame(machine.memory, pixels);
  } else if (!machine.graphics.graphicsMode) {
    std::memset(pixels, 0, TextWidth * TextHeight);
  } else if (Chain4(machine.sequencer)) {
    ScanOutChain4(machine.memory, machine.crtc, frame.width, frame.height, pixels);
  } else {
    ScanOutUnchained(machine.memory, machine.crtc, frame.width, frame.height, pixels);
  }
}

}  // namespace platform

// Video memory: the four 64 KB planes of the VGA and the VBE frame, and how a
// CPU write into the 64 KB window at A0000h reaches them.
#pragma once

#include <cstdint>

namespace platform {

constexpr int32_t PlaneBytes = 0x10000;
constexpr uint32_t VbeFrameBytes = 512 * 1024;

struct VideoMemory {
  uint8_t planes[4][PlaneBytes];
  uint8_t vbeFrame[VbeFrameBytes];
};

// Where window writes go, fixed for the duration of one block write.
struct WindowRoute {
  enum class Kind { Chain4, Planes, VbeFrame } kind;
  uint8_t mapMask;     // Planes: the planes written
  uint32_t vbeOffset;  // VbeFrame: the frame byte the window starts at
};

// Writes bytes at window offsets offset, offset + 1, ... (offset + count <=
// PlaneBytes). Chain-4: byte i goes to plane i & 3 at plane offset i & ~3, as
// in mode 13h. Planes: byte i goes to offset i of every plane in the map
// mask. VBE: byte i goes to frame byte vbeOffset + i (beyond the frame: lost).
void WriteWindow(VideoMemory& memory, const WindowRoute& route, uint32_t offset, const uint8_t* source,
                 uint32_t count);
// The same for dwords, each stored low byte first.
void WriteWindowDwords(VideoMemory& memory, const WindowRoute& route, uint32_t offset, const uint32_t* source,
                       uint32_t byteCount);
void FillWindow(VideoMemory& memory, const WindowRoute& route, uint32_t offset, uint8_t value, uint32_t count);

void ClearPlanes(VideoMemory& memory);
void ClearVbeFrame(VideoMemory& memory);

}  // namespace platform

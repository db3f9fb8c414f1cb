// Video memory: the four 64 KB planes of the VGA and the VBE frame, and how a
// CPU write into the 64 KB window at A0000h reaches them.
//
// A chain-4 block of dwords (the frame copy of mode 13h) is held back rather
// than routed at once: routing spreads 64,000 bytes over the 256 KB of the
// planes, and a frame that nothing looks at before the next copy replaces it
// then costs one plain copy. Whatever reads the planes settles them first
// (SettlePlanes); every other write settles them before it lands, so the
// planes always end as if each write had been routed when it was made.
#pragma once

#include <cstdint>

namespace platform {

constexpr int32_t PlaneBytes = 0x10000;
constexpr uint32_t VbeFrameBytes = 512 * 1024;

// The chain-4 dwords not yet routed: byteCount bytes for window offsets
// offset, offset + 1, ... (none while byteCount is 0).
struct HeldChain4Block {
  uint32_t offset = 0;
  uint32_t byteCount = 0;
  uint32_t dwords[PlaneBytes / 4];
};

struct VideoMemory {
  uint8_t planes[4][PlaneBytes];  // current only after SettlePlanes
  uint8_t vbeFrame[VbeFrameBytes];
  HeldChain4Block held;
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
void WriteWindow(VideoMemory& memory, const WindowRoute& route, uint32_t offset, const uint8_t* source, uint32_t count);
// The same for dwords, each stored low byte first.
void WriteWindowDwords(VideoMemory& memory, const WindowRoute& route, uint32_t offset, const uint32_t* source,
                       uint32_t byteCount);
void FillWindow(VideoMemory& memory, const WindowRoute& route, uint32_t offset, uint8_t value, uint32_t count);

void ClearPlanes(VideoMemory& memory);
// Routes the held chain-4 block, if any, into the planes.
void SettlePlanes(VideoMemory& memory);
void ClearVbeFrame(VideoMemory& memory);

}  // namespace platform

// Scan-out: the picture the monitor shows from the current state of video
// memory and the registers, one function per memory layout.
#pragma once

#include <cstdint>

#include "platform/crt_controller.h"
#include "platform/machine.h"
#include "platform/video_memory.h"

namespace platform {

struct Machine;

// Mode 13h: chain-4 with doubleword addressing; pixel (x, y) is CPU byte
// i = start x 4 + y x offset x 8 + x (modulo 64 KB), in plane i & 3 at i & ~3.
// Doubleword addressing is assumed, not read from 14h and 17h: the show
// chains the planes only in mode 13h, whose addressing it never changes.
void ScanOutChain4(const VideoMemory& memory, const CrtcRegisters& crtc, int32_t width, int32_t height,
                   uint8_t* pixels);
// Unchained: pixel (x, y) in plane x & 3 at (start + y x offset x 2 + x / 4) modulo 64 KB.
// Byte addressing is assumed, as every planar mode sets it (14h = 00h, 17h = E3h).
void ScanOutUnchained(const VideoMemory& memory, const CrtcRegisters& crtc, int32_t width, int32_t height,
                      uint8_t* pixels);
// VBE mode 101h: 640 bytes per line from the start of the frame.
void ScanOutVbeFrame(const VideoMemory& memory, uint8_t* pixels);

// An unchained mode by its size: Planar0 ... Planar5, or OtherPlanar.
ScanOutMode UnchainedMode(int32_t width, int32_t height);

// The mode, size and palette of the picture ScanOutMachine would give, without its pixels.
void DescribeScanOutMachine(const Machine& machine, ScanOutFrame& frame);
// The picture itself; the planes are settled first.
void ScanOutMachine(Machine& machine, uint8_t* pixels, ScanOutFrame& frame);

}  // namespace platform
